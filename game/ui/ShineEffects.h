// Two ways buttons glint. ShinyEffectController waits `delay` seconds, then eases a shine
// sweep across its element and starts over; ButtonShine slides a highlight element across the
// button from x = -220 to endX every 1.3 s.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/ShineEffect.h"

class ShinyEffectController : public eng::Component {
    ENG_COMPONENT(ShinyEffectController, eng::Component)
public:
    eng::Handle<eng::ShineEffect> shinyEffect;
    bool bExec = false;
    float beamSpeed = 1.8f;
    float delay = 1.5f;
    float t = 0;

    void Awake() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<ShinyEffectController>& t) {
        t.Field("shinyEffect", &ShinyEffectController::shinyEffect)
            .Field("bExec", &ShinyEffectController::bExec)
            .Field("beamSpeed", &ShinyEffectController::beamSpeed)
            .Field("delay", &ShinyEffectController::delay)
            .Field("t", &ShinyEffectController::t);
    }
};

class ButtonShine : public eng::Component {
    ENG_COMPONENT(ButtonShine, eng::Component)
public:
    static constexpr float kStartX = -220;
    static constexpr float kSweepSeconds = 1.3f;
    float endX = 220;

    void Start() override;

    static void Reflect(eng::TypeBuilder<ButtonShine>& t) { t.Field("endX", &ButtonShine::endX); }
};
