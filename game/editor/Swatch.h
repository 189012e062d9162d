// One saved colour of the swatch library. A tap gives its colour to the picker (or, in delete
// mode, deletes it); a press held over a second toggles the library's delete mode. Its record
// is saved under "Swatch" + its position.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/editor/HSVA.h"

namespace Tarvex::Visual::UI {

class SwatchLibrary;

class Swatch : public eng::Component, public eng::PointerHandler {
    ENG_COMPONENT(Swatch, eng::Component)
public:
    static constexpr const char* swatchKey = "Swatch";
    HSVARef hsva;
    eng::Handle<eng::Image> image;
    eng::Handle<eng::GameObject> deletedImage;
    int index = -1;  // no position yet
    eng::Handle<SwatchLibrary> swatchLibrary;
    bool mouseDown = false;
    double startTime = 0;

    static std::string KeyFor(int position) { return swatchKey + std::to_string(position); }

    void SetUpSwatch(SwatchLibrary* library, const HSVARef& record);
    void SetIndex(int position);
    void ChangeColor();
    void ShowDeletedImage();
    void HideDeletedImage();

    unsigned HandledPointerEvents() const override { return eng::kPointerDown | eng::kPointerUp; }
    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<Swatch>& t) {
        t.Field("image", &Swatch::image).Field("deletedImage", &Swatch::deletedImage);
    }

private:
    void StopListening();
    int deleteToken = 0, normalToken = 0;
};

}  // namespace Tarvex::Visual::UI
