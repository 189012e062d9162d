// The colour picker panel's heart: one current colour (an HSVA record) announced to every
// widget that shows or edits it (wheel, sliders, hexadecimal box, last colour, displays,
// swatches). It holds no colour until the first change. graphicRaycaster names the canvas whose
// UI the swatch library hit-tests.
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/editor/HSVA.h"

namespace Tarvex::Visual::UI {

class ColorPicker : public eng::Component {
    ENG_COMPONENT(ColorPicker, eng::Component)
public:
    eng::Handle<eng::Canvas> graphicRaycaster;
    // The panel's confirm control: ends the edit (EndChange) and hides the panel.
    eng::Handle<eng::GameObject> confirmButton;
    HSVARef hsva;  // none until the first change

    eng::Event<const HSVARef&> OnChangedColor;
    eng::Event<const HSVARef&> OnEndChanged;

    // Makes the record current and announces it; the record already current changes nothing.
    void ChangeColor(const HSVARef& record);
    // Announces that an edit has ended (the confirm control).
    void EndChange();
    void Confirm();  // EndChange, then the panel hides
    // The first object above `from` (its own object included, the hierarchy's root not) that
    // carries a canvas, or an empty handle.
    static eng::Handle<eng::Canvas> FindCanvas(eng::GameObject* from);

    void Start() override;

    static void Reflect(eng::TypeBuilder<ColorPicker>& t) {
        t.Field("graphicRaycaster", &ColorPicker::graphicRaycaster)
            .Field("confirmButton", &ColorPicker::confirmButton)
            .Method("EndChange", &ColorPicker::EndChange);
    }
};

}  // namespace Tarvex::Visual::UI
