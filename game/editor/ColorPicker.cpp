/*
 * Holds the current colour and passes changes on through two events: one for each new colour, one
 * when the edit ends. Start wires the confirm button and looks for a canvas if none was assigned.
 */
#include "game/editor/ColorPicker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tarvex::Visual::UI {

void ColorPicker::ChangeColor(const HSVARef& record) {
    if (!record || record == hsva) return;
    hsva = record;
    OnChangedColor.Invoke(hsva);
}

void ColorPicker::EndChange() { OnEndChanged.Invoke(hsva); }

eng::Handle<eng::Canvas> ColorPicker::FindCanvas(eng::GameObject* from) {
    for (eng::GameObject* o = from; o && o->transform.Parent(); o = o->transform.Parent())
        if (auto* c = o->GetComponent<eng::Canvas>()) return eng::Handle<eng::Canvas>(c);
    return {};
}

void ColorPicker::Confirm() {
    // The end is announced before the panel hides, so listeners run while it is still active. The
    // record is empty if no colour was ever set.
    EndChange();
    gameObject->SetActive(false);
}

void ColorPicker::Start() {
    // The listener keeps a handle and looks it up at click time, so a click after the picker is
    // gone does nothing.
    eng::Handle<ColorPicker> self(this);
    if (eng::GameObject* go = confirmButton.Get())
        if (auto* b = go->GetComponent<eng::Button>()) b->onClick.AddListener([self] {
                if (ColorPicker* p = self.Get()) p->Confirm();
            });
    if (graphicRaycaster) return;
    eng::Log::Error("Can't find the graphic raycaster");
    graphicRaycaster = FindCanvas(gameObject);
    if (!graphicRaycaster) eng::Log::Error("Can't find the graphic raycaster");
}

}  // namespace Tarvex::Visual::UI
