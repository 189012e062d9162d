// A stand-in gameplay camera: it keeps beside the player's pelvis at a fixed offset, easing
// toward it so the picture does not shake with every landing.
#pragma once
#include "engine/core/Engine.h"

class FollowCamera : public eng::Component {
    ENG_COMPONENT(FollowCamera, eng::Component)
public:
    eng::Handle<eng::GameObject> target;  // none: the flip controller's main body
    eng::Vec3 offset{9, 1.2f, 1.5f};
    float sharpness = 4;  // per second; 0 follows rigidly

    void Start() override;
    void LateUpdate() override;

    static void Reflect(eng::TypeBuilder<FollowCamera>& t) {
        t.Field("target", &FollowCamera::target).Field("offset", &FollowCamera::offset).Field("sharpness", &FollowCamera::sharpness);
    }
};
