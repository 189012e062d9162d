// Small decorations: a wheel that turns about its own forward axis, and the fog switch the
// quality settings use to trade the normal fog for a cheaper one.
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

class WheelRotation : public eng::Component {
    ENG_COMPONENT(WheelRotation, eng::Component)
public:
    float speed = 50;  // degrees per second

    void Update() override {
        transform().Rotate(eng::Vec3(0, 0, 1), speed * static_cast<float>(gameObject->GetWorld().GetEngine().time.deltaTime));
    }

    static void Reflect(eng::TypeBuilder<WheelRotation>& t) { t.Field("speed", &WheelRotation::speed); }
};

class FogPlaneSwitcher : public eng::Component {
    ENG_COMPONENT(FogPlaneSwitcher, eng::Component)
public:
    eng::Handle<eng::GameObject> ogFog, optiFog;

    void Switch(bool optiEnabled) {
        if (eng::GameObject* o = optiFog.Get()) o->SetActive(optiEnabled);
        if (eng::GameObject* o = ogFog.Get()) o->SetActive(!optiEnabled);
    }

    static void Reflect(eng::TypeBuilder<FogPlaneSwitcher>& t) {
        t.Field("ogFog", &FogPlaneSwitcher::ogFog).Field("optiFog", &FogPlaneSwitcher::optiFog);
    }
};
