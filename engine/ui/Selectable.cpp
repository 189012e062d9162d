/*
 * Applies clicks, drags and calls from code to buttons, toggles and sliders. The pointer paths
 * check IsInteractable, while the toggle and slider setters do not. SetIsOn and SetValue return
 * early on an unchanged value, then leave storing and redrawing to their WithoutNotify forms
 * before telling listeners.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasGroup.h"

namespace eng {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && EffectiveGroupState(gameObject).interactable;
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    RefreshGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic.Get(); g && g->IsEnabled() != isOn) g->SetEnabled(isOn);
}

float Slider::Constrain(float v) const {
    // Ordering the ends allows a reversed slider, such as 10 to 0; std::clamp needs its low bound
    // first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::nearbyint(v) : v;  // halves to even
}

float Slider::NormalizedValue() const {
    // Equal ends would divide by zero. A reversed range works: 7 on a slider from 10 to 0 gives -3
    // / -10 = 0.3.
    return maxValue == minValue ? 0.0f : std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
    v = Constrain(v);
    // Compared after constraining, so dragging on past the end does not notify again.
    if (v == value) return;
    SetValueWithoutNotify(v);
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Constrain(v);
    RefreshVisuals();
}

void Slider::RefreshVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::SetFromPointer(Vec2 screen) {
    // The handle travels across its parent's rectangle; without a handle, across the slider.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get(); h && h->transform().Parent()) area = h->transform().Parent()->GetComponent<RectTransform>();
    if (!area) area = gameObject->GetComponent<RectTransform>();
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screen, local)) return;
    const UiRect r = area->Rect();
    if (r.size.x <= 0) return;
    // local.x is measured from the pivot, so the left edge is subtracted: in an area 200 wide with
    // pivot 0.5, local.x 50 gives (50 + 100) / 200 = 0.75.
    SetNormalizedValue(std::clamp((local.x - r.min.x) / r.size.x, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace eng
