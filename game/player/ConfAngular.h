// One driven joint of the ragdoll: it hands its target angle to the hinge muscle on the same
// object every frame, leaving the muscle's force and damping as they are. The muscle
// controller writes `rotation` from the current pose; `offset` is added on top by a part that
// knows better where the pose's zero lies (a foot planted at a tilt, LegAttacher).
#pragma once
#include "engine/core/Engine.h"
#include "engine/physics/HingeJoint.h"

class ConfAngular : public eng::Component {
    ENG_COMPONENT(ConfAngular, eng::Component)
public:
    eng::Handle<eng::HingeJoint> hinge;
    float rotation = 0;  // degrees
    float offset = 0;    // degrees, added to `rotation`

    void Awake() override;
    void Update() override;
    // Hands the target over at once (the controller calls it on a pose switch so the next
    // physics step already bends toward the new pose).
    void Apply();

    static void Reflect(eng::TypeBuilder<ConfAngular>& t) { t.Field("rotation", &ConfAngular::rotation); }
};
