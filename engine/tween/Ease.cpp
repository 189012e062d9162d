/*
 * Maps a tween's linear progress to eased progress with one closed formula per easing kind; the
 * three Bounce kinds all derive from one helper. t is not clamped here, so callers must keep it in
 * [0, 1].
 */
#include "engine/tween/Ease.h"

namespace eng {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four arcs of one parabola; n is d squared, so the first reaches 1 at t = 1/d. The later ones dip
// to 0.75, 0.9375 and 0.984375 and meet at 1: at t = 2/d the second gives n * (0.5/d)^2 + 0.75 =
// 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
    if (ease == Ease::Unset) ease = kDefaultEase;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack: {
            float u = 2 * t;
            if (u < 1) return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
            u -= 2;
            return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * (1 + OutBounce(2 * t - 1));
    }
    // Reached only by a number that matches no enumerator, which then plays as linear.
    return t;
}

}  // namespace eng
