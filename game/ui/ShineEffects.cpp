/*
 * Runs two repeating glints: one is stepped by hand each frame, the other is handed to an endless
 * tween.
 */
#include "game/ui/ShineEffects.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

void ShinyEffectController::Awake() {
    if (eng::ShineEffect* s = shinyEffect.Get()) s->effectFactor = 0;
}

void ShinyEffectController::Update() {
    const float dt = static_cast<float>(gameObject->GetWorld().GetEngine().time.deltaTime);
    if (t < delay) {
        t += dt;
        return;
    }
    eng::ShineEffect* s = shinyEffect.Get();
    if (!s) return;
    // Closes a fraction of the remaining gap, so the sweep slows towards 1. At speed 1.8 and 60
    // frames a second the fraction is 0.03, and 0.9 is passed after 76 frames, about 1.3 s. The
    // clamp stops a long frame from overshooting.
    s->effectFactor += (1 - s->effectFactor) * std::clamp(beamSpeed * dt, 0.0f, 1.0f);
    // The easing only creeps up on 1, so 0.9 ends the sweep; clearing t restarts the delay.
    if (s->effectFactor >= 0.9f) {
        t = 0;
        s->effectFactor = 0;
    }
}

void ButtonShine::Start() {
    eng::RectTransform* rect = gameObject->GetComponent<eng::RectTransform>();
    if (!rect) return;
    rect->anchoredPosition = eng::Vec2(kStartX, 0);
    eng::Handle<eng::RectTransform> h(rect);
    eng::Tweens::ToFloat([h] { return h ? h->anchoredPosition.x : 0.0f; },
                         [h](float x) {
                             if (eng::RectTransform* r = h.Get()) r->anchoredPosition.x = x;
                         },
                         endX, kSweepSeconds)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart)
        .SetTarget(rect);
}
