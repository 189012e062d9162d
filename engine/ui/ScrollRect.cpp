/*
 * Scrolls by shifting the content's anchoredPosition, with view and content compared as screen
 * bounds. OnDrag and SetNormalizedPosition work out a screen delta from those bounds, and
 * MoveContent converts it to the parent's units. The applied field remembers the last position
 * acted on, so LateUpdate moves the content only after an outside assignment.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace eng {

bool ScrollRect::Bounds(UiRect& view, UiRect& contentBounds) {
    RectTransform* c = content.Get();
    if (!c) return false;
    RectTransform* v = viewport.Get();
    view = v ? v->ScreenRect() : UiFrameOf(gameObject).ScreenBounds();
    contentBounds = c->ScreenRect();
    return true;
}

Vec2 ScrollRect::GetNormalizedPosition() {
    UiRect view, cb;
    if (!Bounds(view, cb)) return normalizedPosition;
    Vec2 n;
    for (int a = 0; a < 2; ++a) {
        const float hidden = cb.size[a] - view.size[a];
        // With content 300 high and a view 100 high, 200 is hidden; a content bottom 50 below the
        // view's gives 0.25. When nothing is hidden the stored value stands, which avoids dividing
        // by zero.
        n[a] = hidden > 1e-4f ? std::clamp((view.min[a] - cb.min[a]) / hidden, 0.0f, 1.0f) : normalizedPosition[a];
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    UiRect view, cb;
    // Recorded before the bounds check, so missing content does not make LateUpdate try again
    // every frame.
    normalizedPosition = applied = n;
    if (!Bounds(view, cb)) return;
    Vec2 delta(0, 0);
    for (int a = 0; a < 2; ++a) {
        const float hidden = cb.size[a] - view.size[a];
        if (hidden > 0) delta[a] = view.min[a] - std::clamp(n[a], 0.0f, 1.0f) * hidden - cb.min[a];
    }
    MoveContent(delta);
}

void ScrollRect::MoveContent(Vec2 screenDelta) {
    RectTransform* c = content.Get();
    GameObject* parent = c ? c->transform().Parent() : nullptr;
    if (!parent) return;
    // Screen pixels to the units of the content's parent (where anchoredPosition lives).
    UiMatrix inv;
    if (!UiFrameOf(parent).toScreen.Inverse(inv)) return;
    c->anchoredPosition += inv.ApplyVector(screenDelta);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    UiRect view, cb;
    if (!IsActiveAndEnabled() || !Bounds(view, cb)) return;
    Vec2 delta(0, 0);
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        const float hidden = cb.size[a] - view.size[a];
        if (!axes[a] || hidden <= 0) continue;
        // The content's low edge may lie from hidden below the view's low edge up to level with
        // it; beyond either end a gap would open.
        const float target = std::clamp(cb.min[a] + e.delta[a], view.min[a] - hidden, view.min[a]);
        delta[a] = target - cb.min[a];
    }
    if (delta == Vec2(0, 0)) return;
    MoveContent(delta);
    // Both are set together, or LateUpdate would take the drag for an outside assignment.
    normalizedPosition = applied = GetNormalizedPosition();
    onValueChanged.Invoke(normalizedPosition);
}

void ScrollRect::Start() { SetNormalizedPosition(normalizedPosition); }

void ScrollRect::LateUpdate() {
    if (normalizedPosition != applied) SetNormalizedPosition(normalizedPosition);
}

}  // namespace eng
