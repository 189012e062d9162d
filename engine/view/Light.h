// Light: the scene's directional light (a sun). It shines along its object's forward axis with
// a colour and intensity, and carries the soft ambient colour that fills unlit sides. The frame
// uses the first active and enabled light; a scene without one gets a neutral default.
#pragma once
#include "engine/core/Engine.h"

namespace eng {

class Light : public Component {
    ENG_COMPONENT(Light, Component)
public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    Color ambientColor{0.35f, 0.38f, 0.45f, 1};

    static void Reflect(TypeBuilder<Light>& t) {
        t.Field("color", &Light::color).Field("intensity", &Light::intensity).Field("ambientColor", &Light::ambientColor);
    }
};

}  // namespace eng
