// A shine sweep over a UI graphic: a bright diagonal band that crosses the element's rectangle
// as effectFactor goes from 0 (before its left edge) to 1 (past its right edge). The renderer
// draws it over the graphic of the same object; at 0 or 1 nothing shows.
#pragma once
#include "engine/core/Engine.h"

namespace eng {

class ShineEffect : public Component {
    ENG_COMPONENT(ShineEffect, Component)
public:
    float effectFactor = 0;
    float width = 0.25f;  // of the band, as a fraction of the rectangle's width
    Color color{1, 1, 1, 0.6f};

    static void Reflect(TypeBuilder<ShineEffect>& t) {
        t.Field("effectFactor", &ShineEffect::effectFactor).Field("width", &ShineEffect::width).Field("color", &ShineEffect::color);
    }
};

}  // namespace eng
