// A volume that spins the rigid bodies inside it: every frame each body gets `torque` (in its
// own axes with bRelativeTorque), or with bVelicty has its angular velocity set to it. A body
// with several colliders is listed once per collider inside.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

class TorqueTrigger : public eng::Component {
    ENG_COMPONENT(TorqueTrigger, eng::Component)
public:
    std::vector<eng::Handle<eng::Rigidbody>> rbs;
    eng::Vec3 torque{0};
    eng::ForceMode mode = eng::ForceMode::Force;
    bool bRelativeTorque = false;
    bool bVelicty = false;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<TorqueTrigger>& t) {
        t.Field("torque", &TorqueTrigger::torque)
            .Field("mode", &TorqueTrigger::mode)
            .Field("bRelativeTorque", &TorqueTrigger::bRelativeTorque)
            .Field("bVelicty", &TorqueTrigger::bVelicty);
    }
};
