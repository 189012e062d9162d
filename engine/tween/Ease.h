// Easing kinds: how a tween's progress (0 to 1 in time) maps to progress in value. The
// formulas are the standard ones (Back overshoots by 1.70158, Bounce has four arcs). `Unset`
// stands for the facility's default, OutQuad, so data files may leave the easing out.
#pragma once
#include "engine/core/Serialize.h"

namespace eng {

enum class Ease {
    Unset,
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]; Back kinds leave [0, 1] on the way.
float EaseValue(Ease ease, float t);

}  // namespace eng

ENG_ENUM(eng::Ease, {{"Unset", 0},
                     {"Linear", 1},
                     {"InQuad", 2},
                     {"OutQuad", 3},
                     {"InOutQuad", 4},
                     {"InCubic", 5},
                     {"OutCubic", 6},
                     {"InOutCubic", 7},
                     {"InBack", 8},
                     {"OutBack", 9},
                     {"InOutBack", 10},
                     {"InBounce", 11},
                     {"OutBounce", 12},
                     {"InOutBounce", 13}})
