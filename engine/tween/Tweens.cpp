/*
 * Creates tweens by taking a record from the current thread's TweenSystem and filling in its
 * target, end value, getter and setter, then returns a light handle holding the record's id.
 * Transform tweens store the id of their object; value tweens pack floats, vectors and colours
 * into Vec4, so the system handles a single format. When the thread has no system, the result is
 * an empty handle and the functions passed in are dropped.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace eng::Tweens {

namespace {
// Gives the handle through `out` and the record as the result. On null, `out` is left as the
// caller made it, so callers can return it unchanged.
TweenRecord* Make(TweenKind kind, float duration, Tween& out) {
    TweenSystem* s = TweenSystem::Current();
    if (!s) return nullptr;
    TweenId id = s->Create(kind, duration);
    out = Tween(id);
    return s->Find(id);
}

// `to` is stored as given whatever the kind: a position, a scale, Euler angles in degrees, or the
// kick of a punch. The object is kept by instance id rather than by pointer, so the record holds
// no pointer to an object that may be destroyed while the tween runs.
Tween TransformTween(TweenKind kind, GameObject* go, const Vec3& to, float duration) {
    Tween t;
    if (!go) {
        Log::Warning("a transform tween needs an object");
        return t;
    }
    if (TweenRecord* r = Make(kind, duration, t)) {
        r->target = go->GetInstanceId();
        r->to = Vec4(to, 0);
    }
    return t;
}

Tween RotateTween(TweenKind kind, GameObject* go, const Vec3& to, float duration, RotateMode mode) {
    Tween t = TransformTween(kind, go, to, duration);
    TweenSystem* s = TweenSystem::Current();
    // TransformTween returns just the handle, so the record is looked up again by id before the
    // mode is added.
    if (TweenRecord* r = s ? s->Find(t.Id()) : nullptr) r->rotateMode = mode;
    return t;
}

// Links no target, so a tween made here is not tied to an object's lifetime until the caller uses
// SetTarget.
Tween ValueTween(std::function<Vec4()> get, std::function<void(const Vec4&)> set, const Vec4& to, float duration) {
    Tween t;
    if (TweenRecord* r = Make(TweenKind::Value, duration, t)) {
        r->getter = std::move(get);
        r->setter = std::move(set);
        r->to = to;
    }
    return t;
}

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
}  // namespace

Tween Move(GameObject* go, const Vec3& to, float duration) { return TransformTween(TweenKind::Move, go, to, duration); }
Tween LocalMove(GameObject* go, const Vec3& to, float duration) { return TransformTween(TweenKind::LocalMove, go, to, duration); }

Tween Rotate(GameObject* go, const Vec3& toEuler, float duration, RotateMode mode) {
    return RotateTween(TweenKind::Rotate, go, toEuler, duration, mode);
}
Tween LocalRotate(GameObject* go, const Vec3& toEuler, float duration, RotateMode mode) {
    return RotateTween(TweenKind::LocalRotate, go, toEuler, duration, mode);
}

Tween Scale(GameObject* go, const Vec3& to, float duration) { return TransformTween(TweenKind::Scale, go, to, duration); }
Tween Scale(GameObject* go, float uniform, float duration) { return Scale(go, Vec3(uniform), duration); }

Tween PunchScale(GameObject* go, const Vec3& punch, float duration, int vibrations, float elasticity) {
    Tween t = TransformTween(TweenKind::PunchScale, go, punch, duration);
    TweenSystem* s = TweenSystem::Current();
    if (TweenRecord* r = s ? s->Find(t.Id()) : nullptr) {
        // Keeps at least one swing and an elasticity from 0 to 1: a call with 0 vibrations and
        // elasticity 3 stores 1 and 1.
        r->vibrations = std::max(1, vibrations);
        r->elasticity = Clamp01(elasticity);
    }
    return t;
}

// The float travels in x with the other channels at 0, so a target of 0.5 becomes (0.5, 0, 0, 0)
// and the setter unpacks x. Calling an empty std::function throws, hence the checks: a missing
// getter reads as 0 and a missing setter ignores the value.
Tween ToFloat(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return ValueTween([g = std::move(get)] { return Vec4(g ? g() : 0.0f, 0, 0, 0); },
                      [s = std::move(set)](const Vec4& v) {
                          if (s) s(v.x);
                      },
                      Vec4(to, 0, 0, 0), duration);
}

Tween ToVec2(std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& to, float duration) {
    return ValueTween([g = std::move(get)] { return Vec4(g ? g() : Vec2(0), 0, 0); },
                      [s = std::move(set)](const Vec4& v) {
                          if (s) s(Vec2(v));
                      },
                      Vec4(to, 0, 0), duration);
}

Tween ToVec3(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to, float duration) {
    return ValueTween([g = std::move(get)] { return Vec4(g ? g() : Vec3(0), 0); },
                      [s = std::move(set)](const Vec4& v) {
                          if (s) s(Vec3(v));
                      },
                      Vec4(to, 0), duration);
}

Tween ToColor(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float duration) {
    // Alpha travels in w. A missing getter starts from opaque white here, unlike the zero start of
    // the float and vector tweens.
    return ValueTween([g = std::move(get)] { return g ? ToVec4(g()) : Vec4(1); },
                      [s = std::move(set)](const Vec4& v) {
                          if (s) s(ToColor(v));
                      },
                      ToVec4(to), duration);
}

Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to, float duration) {
    return ToFloat(std::move(getAlpha), std::move(setAlpha), to, duration);
}

Tween FadeColor(std::function<Color()> get, std::function<void(const Color&)> set, float toAlpha, float duration) {
    // Both closures need the getter, so they share one copy of it; any state it carries is then
    // the same for reading the start alpha and for writing.
    auto getShared = std::make_shared<std::function<Color()>>(std::move(get));
    return ToFloat([getShared] { return *getShared ? (*getShared)().a : 1.0f; },
                   [getShared, s = std::move(set)](float a) {
                       if (!s) return;
                       // The colour is read afresh on every write and just its alpha replaced. If
                       // other code turns a red image blue during the fade, a step at alpha 0.4
                       // writes blue with 0.4 instead of restoring red.
                       Color c = *getShared ? (*getShared)() : Color{};
                       c.a = a;
                       s(c);
                   },
                   toAlpha, duration);
}

Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
    Tween t = ToFloat(nullptr, std::move(onValue), to, duration);
    TweenSystem* s = TweenSystem::Current();
    if (TweenRecord* r = s ? s->Find(t.Id()) : nullptr) {
        // Replaces the empty getter given to ToFloat, which would start at 0: Virtual(5, 10, ...)
        // would otherwise run from 0 to 10. Setting it after creation is early enough, because the
        // start value is not read before the next frame.
        r->getter = [from] { return Vec4(from, 0, 0, 0); };
    }
    return t;
}

Sequence NewSequence() {
    TweenSystem* s = TweenSystem::Current();
    // A sequence begins with zero duration and no items.
    return s ? Sequence(s->Create(TweenKind::Sequence, 0)) : Sequence();
}

Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    Tween t;
    // The call hangs on completion of a tween that animates nothing, so killing it without
    // completing means fn does not run. With no system, fn is discarded.
    if (Make(TweenKind::Delay, seconds, t)) t.SetUpdate(ignoreTimeScale).OnComplete(std::move(fn));
    return t;
}

int KillAll(const Object* target, bool complete) { return Tween::KillAll(target, complete); }

int KillAll() {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->KillAll() : 0;
}

}  // namespace eng::Tweens
