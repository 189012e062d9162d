/*
 * Start snaps to the goal; LateUpdate then closes part of the gap each frame.
 */
#include "game/player/FollowCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/player/QX_Controller.h"

void FollowCamera::Start() {
    if (!target)
        if (QX_Controller* c = QX_Controller::Instance(); c && c->bodyMain) target = c->bodyMain->gameObject;
    if (eng::GameObject* t = target.Get()) transform().SetPosition(t->transform.GetPosition() + offset);
}

void FollowCamera::LateUpdate() {
    eng::GameObject* t = target.Get();
    if (!t) return;
    eng::Vec3 goal = t->transform.GetPosition() + offset;
    float dt = static_cast<float>(gameObject->GetWorld().GetEngine().time.unscaledDeltaTime);
    // At sharpness 4 and 1/60 s this is about 0.064 of the gap; the exponential keeps the easing
    // alike at other frame rates.
    float k = sharpness > 0 ? 1.0f - std::exp(-sharpness * dt) : 1.0f;
    transform().SetPosition(glm::mix(transform().GetPosition(), goal, k));
}
