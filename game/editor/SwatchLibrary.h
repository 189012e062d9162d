// The picker's library of saved colours: swatches under `content`, saved in the key-value store
// as "Swatch0", "Swatch1"... (JSON records, contiguous from 0, at most 1001 read back). A long
// press on a swatch switches delete mode, in which a tap deletes a swatch and a press anywhere
// outside the swatches goes back to normal; every switch, and quitting, saves the library.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "game/editor/ColorPicker.h"
#include "game/editor/Swatch.h"

namespace Tarvex::Visual::UI {

// Shared by every library of an engine: a swatch follows the mode whichever library switched it.
struct SwatchModeEvents {
    eng::Event<> OnDeleteMode;
    eng::Event<> OnNormalMode;
    static SwatchModeEvents& Get();
};

class SwatchLibrary : public eng::Component {
    ENG_COMPONENT(SwatchLibrary, eng::Component)
public:
    static constexpr const char* swatchKey = "Swatch";
    static constexpr int kMaxSaved = 1000;  // the last position read back
    eng::Handle<ColorPicker> colorPicker;
    eng::Handle<eng::GameObject> content;
    std::string swatchPrefab;
    eng::Handle<eng::Button> addButton;
    bool deleteMode = false;
    std::vector<eng::Handle<Swatch>> swatches;

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override { SaveSwatches(); }

    void RefreshSavedSwatches();
    // Adds the swatch saved as text; a text that is not a colour record is reported and skipped.
    bool RefreshSavedSwatch(const std::string& text, const std::string& key);
    void AddButton();
    Swatch* AddSwatch(const HSVARef& record);
    void SwitchMode();
    // Whether any of the hit objects (or an object above one) carries a swatch.
    static bool CheckForSwatches(const std::vector<eng::GameObject*>& hits);
    void SaveSwatches();
    void Forget(Swatch* swatch);  // a deleted swatch leaves the list

    static void Reflect(eng::TypeBuilder<SwatchLibrary>& t) {
        t.Field("colorPicker", &SwatchLibrary::colorPicker)
            .Field("content", &SwatchLibrary::content)
            .Field("swatchPrefab", &SwatchLibrary::swatchPrefab)
            .Field("addButton", &SwatchLibrary::addButton)
            .Method("AddButton", &SwatchLibrary::AddButton)
            .Method("SwitchMode", &SwatchLibrary::SwitchMode);
    }

private:
    std::vector<eng::GameObject*> hits;
};

}  // namespace Tarvex::Visual::UI
