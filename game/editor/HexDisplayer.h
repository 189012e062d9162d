// The picker's hexadecimal box. While it does not have the keyboard focus it shows the current
// colour as "#RRGGBBFF" (the opaque colour, so always ending in FF); while focused, a typed
// "#RRGGBB" or "#RRGGBBAA" becomes the current colour, its alpha kept.
#pragma once
#include "engine/ui/InputField.h"
#include "game/editor/ColorWitness.h"

namespace Tarvex::Visual::UI {

class HexDisplayer : public ColorWitness {
    ENG_COMPONENT(HexDisplayer, ColorWitness)
public:
    eng::Handle<eng::InputField> inputField;
    bool isSelected = false;

    void Start() override;
    void UpdateHSVA(const HSVARef& record) override;
    void UpdateInputField();
    void ChangeInputFieldValue();
    void Selected() { isSelected = true; }
    void Deselected() { isSelected = false; }

    static void Reflect(eng::TypeBuilder<HexDisplayer>& t) { t.Field("inputField", &HexDisplayer::inputField); }
};

}  // namespace Tarvex::Visual::UI
