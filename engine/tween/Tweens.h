// Creating tweens. Transform tweens take the object and are linked to it (they die with it);
// value tweens take a getter and a setter, so any field can be animated without this module
// knowing its owner: a UI fade is one line,
//
//   Tweens::Fade([g = Handle<CanvasGroup>(group)] { return g->alpha; },
//                [g = Handle<CanvasGroup>(group)](float a) { g->alpha = a; }, 0, 0.25f).SetTarget(group);
//
// or shorter through Tweens::Field(group, &CanvasGroup::alpha, 0.0f, 0.25f), which links the tween
// to the component. Every tween starts the frame after its creation, reads its start value when
// its delay has passed, and uses the default easing (OutQuad) unless told otherwise.
#pragma once
#include <functional>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace eng::Tweens {

Tween Move(GameObject* go, const Vec3& to, float duration);
Tween LocalMove(GameObject* go, const Vec3& to, float duration);
// To Euler angles in degrees; Fast turns the shortest way, FastBeyond360 through the whole
// difference of the angles (with SetRelative, (0, 720, 0) is two full turns).
Tween Rotate(GameObject* go, const Vec3& toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(GameObject* go, const Vec3& toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween Scale(GameObject* go, const Vec3& to, float duration);
Tween Scale(GameObject* go, float uniform, float duration);
// Kicks the local scale by `punch` and swings back through the start `vibrations` times;
// elasticity (0 to 1) is how far the backswings go past the start. Ends on the start scale.
Tween PunchScale(GameObject* go, const Vec3& punch, float duration, int vibrations = 10, float elasticity = 1);

Tween ToFloat(std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween ToVec2(std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& to, float duration);
Tween ToVec3(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to, float duration);
Tween ToColor(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float duration);
// An alpha through its getter and setter (canvas groups, images, texts).
Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to, float duration);
// Only the alpha of a colour; the other channels keep whatever they hold meanwhile.
Tween FadeColor(std::function<Color()> get, std::function<void(const Color&)> set, float toAlpha, float duration);
// A value from `from` to `to` handed to onValue every update; nothing is read back.
Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);

Sequence NewSequence();
// Calls fn after `seconds`, of real time by default so it runs on through slow motion and pause.
Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = true);

int KillAll(const Object* target, bool complete = false);
int KillAll();  // every tween of the current engine

// A field of a component (float, Vec2, Vec3 or Color), linked to the component.
template <class C, class V>
Tween Field(C* owner, V C::*member, const V& to, float duration) {
    Handle<C> h(owner);
    auto get = [h, member] { return h ? (*h).*member : V{}; };
    auto set = [h, member](const V& v) {
        if (C* c = h.Get()) c->*member = v;
    };
    Tween t;
    if constexpr (std::is_same_v<V, float>) t = ToFloat(get, set, to, duration);
    else if constexpr (std::is_same_v<V, Vec2>) t = ToVec2(get, set, to, duration);
    else if constexpr (std::is_same_v<V, Vec3>) t = ToVec3(get, set, to, duration);
    else {
        static_assert(std::is_same_v<V, Color>, "Tweens::Field animates float, Vec2, Vec3 or Color fields");
        t = ToColor(get, set, to, duration);
    }
    return t.SetTarget(owner);
}

// The alpha of a Color field of a component, linked to the component.
template <class C>
Tween FadeField(C* owner, Color C::*member, float toAlpha, float duration) {
    Handle<C> h(owner);
    return FadeColor([h, member] { return h ? (*h).*member : Color{}; },
                     [h, member](const Color& v) {
                         if (C* c = h.Get()) c->*member = v;
                     },
                     toAlpha, duration)
        .SetTarget(owner);
}

}  // namespace eng::Tweens
