// The body's control state, shared by the player's controller and the racers, and the small
// records the controller keeps: a body part's own locks (lifted on moving platforms and given
// back afterwards) and a screen rectangle where a touch counts.
#pragma once
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

enum class PawnState { def = 0, prepare = 1, push = 2, pull = 3 };
ENG_ENUM(PawnState, {{"def", 0}, {"prepare", 1}, {"push", 2}, {"pull", 3}})

struct RigidbodyConstraint {
    ENG_RECORD(RigidbodyConstraint)
    eng::Handle<eng::Rigidbody> rigidbody;
    eng::RigidbodyConstraints originalConstraint = eng::RigidbodyConstraints::None;

    static void Reflect(eng::TypeBuilder<RigidbodyConstraint>& t) {
        t.Field("rigidbody", &RigidbodyConstraint::rigidbody).Field("originalConstraint", &RigidbodyConstraint::originalConstraint);
    }
};

// A rectangle in fractions of the screen (0,0 bottom left, 1,1 top right), so one layout
// serves every resolution.
struct ScreenRect {
    ENG_RECORD(ScreenRect)
    eng::Vec2 min{0, 0};
    eng::Vec2 max{1, 1};

    bool Contains(eng::Vec2 pixel, float screenWidth, float screenHeight) const {
        if (screenWidth <= 0 || screenHeight <= 0) return false;
        eng::Vec2 f{pixel.x / screenWidth, pixel.y / screenHeight};
        return f.x >= min.x && f.x <= max.x && f.y >= min.y && f.y <= max.y;
    }
    static void Reflect(eng::TypeBuilder<ScreenRect>& t) { t.Field("min", &ScreenRect::min).Field("max", &ScreenRect::max); }
};
