// Plane geometry of the UI: a 2D affine map from an element's local space (origin at its pivot,
// units of the canvas's reference pixels times the element's own scale) to screen pixels
// (origin bottom-left), and axis-aligned rectangles. An element's UiFrame is both: where its
// rectangle lies around its pivot and how that space maps to the screen.
#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace eng {

struct UiRect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};
    Vec2 Max() const { return min + size; }
    Vec2 Centre() const { return min + size * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    bool Overlaps(const UiRect& o) const {
        return min.x <= o.min.x + o.size.x && o.min.x <= min.x + size.x && min.y <= o.min.y + o.size.y &&
               o.min.y <= min.y + size.y;
    }
    bool operator==(const UiRect&) const = default;
};

// p' = origin + axisX * p.x + axisY * p.y
struct UiMatrix {
    Vec2 axisX{1, 0};
    Vec2 axisY{0, 1};
    Vec2 origin{0, 0};

    Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    Vec2 ApplyVector(Vec2 v) const { return axisX * v.x + axisY * v.y; }
    UiMatrix operator*(const UiMatrix& o) const { return {ApplyVector(o.axisX), ApplyVector(o.axisY), Apply(o.origin)}; }

    // False for a degenerate map (a zero scale), which nothing can hit.
    bool Inverse(UiMatrix& out) const {
        const float det = axisX.x * axisY.y - axisY.x * axisX.y;
        if (std::fabs(det) < 1e-12f) return false;
        const float inv = 1.0f / det;
        out.axisX = Vec2(axisY.y, -axisX.y) * inv;
        out.axisY = Vec2(-axisY.x, axisX.x) * inv;
        out.origin = -(out.axisX * origin.x + out.axisY * origin.y);
        return true;
    }
    float RotationDeg() const { return std::atan2(axisX.y, axisX.x) * kRad2Deg; }  // counter-clockwise
    Vec2 Scale() const { return {glm::length(axisX), glm::length(axisY)}; }

    static UiMatrix Trs(Vec2 t, float degrees, Vec2 s) {
        const float c = std::cos(degrees * kDeg2Rad), sn = std::sin(degrees * kDeg2Rad);
        return {Vec2(c, sn) * s.x, Vec2(-sn, c) * s.y, t};
    }
};

struct UiFrame {
    UiMatrix toScreen;
    UiRect rect;  // in local space, around the pivot
    // The screen-space bounds of the rectangle (the rectangle itself when not rotated).
    UiRect ScreenBounds() const {
        const Vec2 a = toScreen.Apply(rect.min), b = toScreen.Apply(rect.Max());
        const Vec2 c = toScreen.Apply({rect.min.x, rect.Max().y}), d = toScreen.Apply({rect.Max().x, rect.min.y});
        const Vec2 lo = glm::min(glm::min(a, b), glm::min(c, d)), hi = glm::max(glm::max(a, b), glm::max(c, d));
        return {lo, hi - lo};
    }
    bool ContainsScreenPoint(Vec2 p) const {
        UiMatrix inv;
        return toScreen.Inverse(inv) && rect.Contains(inv.Apply(p));
    }
};

}  // namespace eng
