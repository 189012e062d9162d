// The layout rectangle of a UI object. Its anchors pick two points of the parent's rectangle
// (0..1 on each axis), the pivot is the point of the rectangle itself (0..1) that sits at the
// anchors' reference point plus anchoredPosition, and sizeDelta is how much bigger the
// rectangle is than the distance between the anchors. The object's Transform supplies the
// local scale and the rotation about Z (counter-clockwise), and its local position always holds
// the pivot's offset from the parent's pivot: moving the Transform (a tween) moves the
// rectangle, and the next layout reads that back into anchoredPosition.
//
// Sizes and positions are in the canvas's reference pixels; ScreenRect is in screen pixels
// (origin bottom-left). Objects under a canvas without a RectTransform stretch over their
// parent's rectangle. Layout is computed on demand, so a query right after a change sees it.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

class Canvas;

class RectTransform : public Component {
    ENG_COMPONENT(RectTransform, Component)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    UiFrame Frame();             // local rectangle and its map to the screen
    UiRect Rect() { return Frame().rect; }  // local rectangle around the pivot, reference pixels
    Vec2 Size() { return Rect().size; }
    UiRect ScreenRect() { return Frame().ScreenBounds(); }
    Vec2 ScreenCentre();         // where a click on this rectangle lands
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(Vec2 (&out)[4]);
    // Sizes the rectangle along one axis (0: x, 1: y) keeping its anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    static void Reflect(TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
    }

    // Layout internals: reconciles anchoredPosition with the Transform's local position and
    // returns the pivot's position in the parent's local space.
    Vec2 PlacePivot(Vec2 anchorReference);

private:
    bool placed = false;
    Vec2 placedPosition{0, 0};  // local position the last layout wrote
    Vec2 placedAnchored{0, 0};  // anchoredPosition it was computed from
};

// The topmost canvas above or at go, or nullptr.
Canvas* UiRootCanvas(GameObject* go);
// The frame of a canvas root (or, for a tree with no canvas, of its root as a full screen).
UiFrame UiRootFrame(GameObject* root, int screenW, int screenH);
// The frame of go inside its parent's frame.
UiFrame UiChildFrame(GameObject* go, const UiFrame& parent);
// The frame of any object of a UI tree, walking up to its root.
UiFrame UiFrameOf(GameObject* go);

struct RectTransformUtility {
    // The screen point in the rectangle's local space (origin at the pivot); false when the
    // rectangle is scaled to nothing.
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vec2 screen, Vec2& local);
    static bool RectangleContainsScreenPoint(RectTransform* rect, Vec2 screen);
};

}  // namespace eng
