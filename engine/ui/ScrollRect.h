// A scroll view: dragging anywhere over it moves content inside viewport along the enabled
// axes, clamped so the content never leaves a gap. normalizedPosition is where the view is
// (x 0: left edge shown, 1: right edge; y 0: bottom shown, 1: top); assigning the field moves
// the content on the next frame, SetNormalizedPosition at once. Put a RectMask2D on the
// viewport so rows scrolled out of it stop taking touches and drawing.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class ScrollRect : public Component, public PointerHandler {
    ENG_COMPONENT(ScrollRect, Component)
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // none: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    Vec2 normalizedPosition{0, 1};
    UiEvent<Vec2> onValueChanged;

    Vec2 GetNormalizedPosition();
    void SetNormalizedPosition(Vec2 n);
    float VerticalNormalizedPosition() { return GetNormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({GetNormalizedPosition().x, y}); }

    unsigned HandledPointerEvents() const override { return kPointerDrag; }
    void OnDrag(const PointerEventData& e) override;
    void Start() override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<ScrollRect>& t) {
        t.Field("content", &ScrollRect::content)
            .Field("viewport", &ScrollRect::viewport)
            .Field("horizontal", &ScrollRect::horizontal)
            .Field("vertical", &ScrollRect::vertical)
            .Field("normalizedPosition", &ScrollRect::normalizedPosition);
    }

private:
    bool Bounds(UiRect& view, UiRect& contentBounds);
    void MoveContent(Vec2 screenDelta);
    Vec2 applied{-1, -1};
};

// Clips its children to its rectangle: what lies outside takes no touches and is not drawn.
class RectMask2D : public Component {
    ENG_COMPONENT(RectMask2D, Component)
};

}  // namespace eng
