/*
 * Ties a text box to the picker's colour in both directions. Records arriving through UpdateHSVA
 * are written to the box, and text typed into it goes to the picker as a new record. The
 * isSelected flag decides which direction is open, so the box is not rewritten under the user's
 * typing.
 */
#include "game/editor/HexDisplayer.h"

namespace Tarvex::Visual::UI {

void HexDisplayer::Start() {
    eng::InputField* f = inputField.Get();
    if (!f) return;
    eng::Handle<HexDisplayer> self(this);
    f->onSelect.AddListener([self](const std::string&) {
        if (HexDisplayer* h = self.Get()) h->Selected();
    });
    f->onValueChanged.AddListener([self](const std::string&) {
        if (HexDisplayer* h = self.Get()) h->ChangeInputFieldValue();
    });
    f->onDeselect.AddListener([self](const std::string&) {
        if (HexDisplayer* h = self.Get()) {
            // The flag must fall first, since UpdateInputField returns while it is set.
            h->Deselected();
            h->UpdateInputField();
        }
    });
}

void HexDisplayer::UpdateHSVA(const HSVARef& record) {
    if (!record) return;
    hsva = record;
    UpdateInputField();
}

void HexDisplayer::UpdateInputField() {
    eng::InputField* f = inputField.Get();
    if (!f || isSelected) return;
    const std::string text = ToHtmlRGBA(hsva->HSVAToColor());
    if (f->text != text) f->SetTextWithoutNotify(text);
}

void HexDisplayer::ChangeInputFieldValue() {
    eng::InputField* f = inputField.Get();
    ColorPicker* picker = colorPicker.Get();
    if (!f || !picker || !isSelected) return;
    const auto parsed = ParseHtmlColor(f->text);
    if (!parsed) return;
    // One step in a single channel differs by about 0.000015, far above this limit, so only
    // rounding noise is ignored.
    if (ColorDistance2(*parsed, hsva->HSVAToColor()) < 1e-10f) return;
    picker->ChangeColor(MakeHSVA(HSVA(*parsed)));
}

}  // namespace Tarvex::Visual::UI
