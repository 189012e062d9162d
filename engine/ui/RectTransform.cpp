/*
 * Computes the rectangle and screen mapping of a UI object from its chain of parents. UiFrameOf
 * finds the topmost canvas, FrameBelow climbs to it, and UiChildFrame resolves one level at a time
 * on the way back down. These queries also write: PlacePivot updates the Transform and
 * anchoredPosition, and a canvas root gets its own Transform and RectTransform set. Frames are not
 * cached, so each query walks the whole chain again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace eng {

Vec2 RectTransform::PlacePivot(Vec2 anchorReference) {
    const Vec3 lp = transform().GetLocalPosition();
    // Someone moved the Transform since the last layout and left anchoredPosition alone: the
    // Transform wins. A fresh anchoredPosition wins over a moved Transform.
    const bool transformMoved = lp.x != placedPosition.x || lp.y != placedPosition.y;
    const bool anchoredChanged = anchoredPosition != placedAnchored;
    // With the reference at x 50 and anchoredPosition.x 10, layout writes 60; a tween to 75 then
    // makes anchoredPosition.x 25. Before the first layout there is nothing to compare with, so
    // anchoredPosition decides.
    if (placed && transformMoved && !anchoredChanged) anchoredPosition = Vec2(lp) - anchorReference;
    const Vec2 p = anchorReference + anchoredPosition;
    transform().SetLocalPosition({p.x, p.y, lp.z});
    placed = true;
    placedPosition = p;
    placedAnchored = anchoredPosition;
    return p;
}

UiFrame RectTransform::Frame() { return UiFrameOf(gameObject); }

Vec2 RectTransform::ScreenCentre() {
    const UiFrame f = Frame();
    return f.toScreen.Apply(f.rect.Centre());
}

void RectTransform::GetScreenCorners(Vec2 (&out)[4]) {
    const UiFrame f = Frame();
    const Vec2 lo = f.rect.min, hi = f.rect.Max();
    out[0] = f.toScreen.Apply(lo);
    out[1] = f.toScreen.Apply({lo.x, hi.y});
    out[2] = f.toScreen.Apply(hi);
    out[3] = f.toScreen.Apply({hi.x, lo.y});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    GameObject* parent = transform().Parent();
    const float parentSize = parent ? UiFrameOf(parent).rect.size[axis] : 0.0f;
    // Inverts the size formula in UiChildFrame: with a parent 400 wide and anchors at 0.25 and
    // 0.75, a size of 300 needs a sizeDelta of 100.
    sizeDelta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * parentSize;
}

Canvas* UiRootCanvas(GameObject* go) {
    Canvas* top = nullptr;
    // The loop does not stop at the first canvas, so with nested canvases the outermost is the one
    // kept.
    for (GameObject* o = go; o; o = o->transform.Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) top = c;
    return top;
}

UiFrame UiRootFrame(GameObject* root, int screenW, int screenH) {
    const Vec2 screen(static_cast<float>(screenW), static_cast<float>(screenH));
    float scale = 1.0f;
    Canvas* canvas = root->GetComponent<Canvas>();
    if (canvas) scale = canvas->ScaleFactor(screenW, screenH);
    UiFrame f;
    // The root rectangle is centred on its origin: a 1920x1080 screen at scale 2 gives 960x540
    // with min (-480, -270), and toScreen puts the origin at pixel (960, 540).
    f.rect.size = screen / scale;
    f.rect.min = -f.rect.size * 0.5f;
    f.toScreen = UiMatrix::Trs(screen * 0.5f, 0.0f, {scale, scale});
    if (canvas) {
        // The canvas drives its own Transform, so world positions under it are screen pixels.
        root->transform.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
        root->transform.SetRotation(Quat(1, 0, 0, 0));
        root->transform.SetLocalScale({scale, scale, 1.0f});
        if (auto* rt = root->GetComponent<RectTransform>()) {
            rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
            rt->sizeDelta = f.rect.size;
        }
    }
    return f;
}

UiFrame UiChildFrame(GameObject* go, const UiFrame& parent) {
    Vec2 aMin(0, 0), aMax(1, 1), pivot(0.5f, 0.5f), sizeDelta(0, 0);
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (rt) {
        aMin = rt->anchorMin;
        aMax = rt->anchorMax;
        pivot = rt->pivot;
        sizeDelta = rt->sizeDelta;
    }
    const Vec2 pSize = parent.rect.size;
    const Vec2 anchorLo = parent.rect.min + aMin * pSize, anchorHi = parent.rect.min + aMax * pSize;
    // For a parent 200 wide, anchors 0 and 1 with sizeDelta -20 give a width of 180. The reference
    // point lies between the anchors at the pivot's fraction.
    const Vec2 size = (aMax - aMin) * pSize + sizeDelta;
    const Vec2 reference = anchorLo + (anchorHi - anchorLo) * pivot;
    // Without a RectTransform the local position is simply an offset from the parent rectangle's
    // centre.
    const Vec2 local = rt ? rt->PlacePivot(reference) : reference + Vec2(go->transform.GetLocalPosition());

    const Transform& t = go->transform;
    // The angle is read off the rotated x axis, since the 2D frame can hold only a turn about Z.
    const Vec3 right = t.GetLocalRotation() * kRight;
    const float degrees = std::atan2(right.y, right.x) * kRad2Deg;
    const Vec3 s = t.GetLocalScale();
    UiFrame f;
    // Local space has its origin at the pivot: a width of 180 with pivot 0.5 runs from -90 to 90.
    f.rect = {-size * pivot, size};
    f.toScreen = parent.toScreen * UiMatrix::Trs(local, degrees, {s.x, s.y});
    return f;
}

namespace {
UiFrame FrameBelow(GameObject* go, GameObject* root, int w, int h) {
    // A null root matches no object, so without a canvas the climb ends at the object that has no
    // parent.
    if (go == root || !go->transform.Parent()) return UiRootFrame(go, w, h);
    return UiChildFrame(go, FrameBelow(go->transform.Parent(), root, w, h));
}
}  // namespace

UiFrame UiFrameOf(GameObject* go) {
    const Application& app = go->GetWorld().GetEngine().app;
    Canvas* canvas = UiRootCanvas(go);
    return FrameBelow(go, canvas ? canvas->gameObject : nullptr, app.screenWidth, app.screenHeight);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vec2 screen, Vec2& local) {
    if (!rect) return false;
    UiMatrix inv;
    // A rectangle scaled to zero has no inverse; local is then left untouched.
    if (!rect->Frame().toScreen.Inverse(inv)) return false;
    local = inv.Apply(screen);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vec2 screen) {
    return rect && rect->Frame().ContainsScreenPoint(screen);
}

}  // namespace eng
