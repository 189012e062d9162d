// The racer's upright helper on its torso, the counterpart of the player's RZ_Helper: near
// the floor it ends the racer's rotation assist and, while the racer is on the ground between
// jumps (or always, with bEnableHelper), turns the whole body toward its correction direction
// with a torque that grows with the tilt.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

class AIHelper : public eng::Component {
    ENG_COMPONENT(AIHelper, eng::Component)
public:
    eng::Vec3 correctionAngleDir{0, 1, 0};
    int mask = 0;
    float rayDistance = 1.2f;
    bool bHitFloor = false;
    float force = 1;
    eng::Vec3 torqueVec{-1, 0, 0};
    eng::ForceMode forceType = eng::ForceMode::Acceleration;
    eng::Handle<eng::Rigidbody> rb;
    float angle = 0;
    eng::Vec3 cross{0}, rot{0};
    std::vector<eng::Handle<eng::Rigidbody>> bodyParts;
    bool bEnableHelper = false;

    eng::Vec3 Up() const { return transform().Up(); }
    // Tags every rigid body below the helper "AI".
    void SetTags();

    void Awake() override;
    void FixedUpdate() override;

    static void Reflect(eng::TypeBuilder<AIHelper>& t) {
        t.Field("correctionAngleDir", &AIHelper::correctionAngleDir)
            .Field("mask", &AIHelper::mask)
            .Field("rayDistance", &AIHelper::rayDistance)
            .Field("force", &AIHelper::force)
            .Field("torqueVec", &AIHelper::torqueVec)
            .Field("forceType", &AIHelper::forceType)
            .Field("rb", &AIHelper::rb)
            .Field("bEnableHelper", &AIHelper::bEnableHelper)
            .Method("SetTags", &AIHelper::SetTags);
    }

private:
    void ApplyCorrection(const eng::Vec3& torque);
};
