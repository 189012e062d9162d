// Watches one foot: raises OnLanded with the first contact point whenever the foot touches
// something that is not the player, keeps whether it touches anything (bCollide), and probes
// the floor below every physics step (bHitFloor). The combo handler and the flip controller
// listen to OnLanded.
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

class FootLanderDetector : public eng::Component {
    ENG_COMPONENT(FootLanderDetector, eng::Component)
public:
    eng::Event<eng::Vec3> OnLanded;
    bool bCollide = false;
    bool bHitFloor = false;
    int mask = 0;  // layers that count as floor
    float distanceToFloor = 0.2f;

    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& c) override;
    void OnCollisionExit(const eng::Collision& c) override;

    static void Reflect(eng::TypeBuilder<FootLanderDetector>& t) {
        t.Field("mask", &FootLanderDetector::mask).Field("distanceToFloor", &FootLanderDetector::distanceToFloor);
    }

private:
    int touching = 0;  // contacts with non-player colliders now open
};
