/*
 * Connects widgets to a picker's events. A witness follows colour changes from OnEnable to
 * OnDisable, while a ColorButton overrides both as empty and listens only to the end of an edit,
 * from its click until that edit ends. Tokens and the picker they belong to are stored together,
 * and 0 means no subscription.
 */
#include "game/editor/ColorWitness.h"

#include "engine/core/GameObject.h"

namespace Tarvex::Visual::UI {

void ColorWitness::OnEnable() {
    // Dropping any earlier subscription first means a repeated enable cannot deliver each colour
    // twice.
    Unsubscribe();
    ColorPicker* picker = colorPicker.Get();
    if (!picker) return;
    eng::Handle<ColorWitness> self(this);
    token = picker->OnChangedColor.Subscribe([self](const HSVARef& r) {
        if (ColorWitness* w = self.Get()) w->UpdateHSVA(r);
    });
    // Remembered separately, so Unsubscribe reaches the right picker even if colorPicker is
    // reassigned meanwhile.
    subscribedTo = colorPicker;
}

void ColorWitness::OnDisable() { Unsubscribe(); }

void ColorWitness::Unsubscribe() {
    if (ColorPicker* p = subscribedTo.Get(); p && token) p->OnChangedColor.Unsubscribe(token);
    token = 0;
    subscribedTo = {};
}

void ColorDisplayer::UpdateHSVA(const HSVARef& record) {
    if (!record) return;
    hsva = record;
    if (eng::Image* img = image.Get()) img->color = record->HSVAToColor();
}

void LastColor::UpdateHSVA(const HSVARef& record) {
    // The first real colour latches; an empty record does not use up the chance.
    if (alreadySetup || !record) return;
    alreadySetup = true;
    kept = record;
    hsva = record;
    if (eng::Image* img = image.Get()) img->color = record->HSVAToColor();
}

void LastColor::Start() {
    eng::Handle<LastColor> self(this);
    if (eng::Button* b = button.Get()) b->onClick.AddListener([self] {
            if (LastColor* l = self.Get()) l->OnClick();
        });
}

void LastColor::OnClick() {
    ColorPicker* picker = colorPicker.Get();
    if (!picker) return;
    if (!kept) kept = MakeHSVA(HSVA(0, 1, 1, 1));
    picker->ChangeColor(kept);
}

void ColorButton::Start() {
    eng::Handle<ColorButton> self(this);
    if (eng::Button* b = button.Get()) b->onClick.AddListener([self] {
            if (ColorButton* c = self.Get()) c->OnClick();
        });
}

void ColorButton::OnClick() {
    ColorPicker* picker = colorPicker.Get();
    if (!picker) return;
    // A second click before the edit ends replaces the pending subscription instead of adding one.
    StopListening();
    eng::Handle<ColorButton> self(this);
    endToken = picker->OnEndChanged.Subscribe([self](const HSVARef& r) {
        if (ColorButton* c = self.Get()) c->UpdateHSVA(r);
    });
    listeningTo = colorPicker;
    picker->gameObject->SetActive(true);
}

void ColorButton::UpdateHSVA(const HSVARef& record) {
    // Stops listening even for an empty record, so an edit confirmed without a colour also ends
    // the wait, with nothing painted or announced.
    StopListening();
    if (!record) return;
    ColorDisplayer::UpdateHSVA(record);
    onColorChosen.Invoke(record);
}

void ColorButton::StopListening() {
    if (ColorPicker* p = listeningTo.Get(); p && endToken) p->OnEndChanged.Unsubscribe(endToken);
    endToken = 0;
    listeningTo = {};
}

}  // namespace Tarvex::Visual::UI
