// A joint that drives its body's spin about the joint's X axis (`axis`, local space) and leaves
// every other motion free: the ragdoll's pelvis uses it, tied to the world, to set how fast the
// body turns. The drive is stable at any damper: it never applies more than the damper torque
// asked for, nor more than maximumForce, and never pushes past the target rate. With a
// positionSpring it also pulls the turn back toward the rest pose.
#pragma once
#include "engine/physics/Joint.h"

namespace eng {

class ConfigurableJoint : public Joint {
    ENG_COMPONENT(ConfigurableJoint, Joint)
public:
    JointDrive angularXDrive;
    Vec3 targetAngularVelocity{0, 0, 0};  // radians per second in joint axes; x is driven

    float angle() const;  // the turn about X from the rest pose, degrees in (-180, 180]

    static void Reflect(TypeBuilder<ConfigurableJoint>& t) {
        t.Field("angularXDrive", &ConfigurableJoint::angularXDrive).Field("targetAngularVelocity", &ConfigurableJoint::targetAngularVelocity);
    }

    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                        const btTransform& frameB) override;
    void BeforeStep(float dt) override;

private:
    JointDrive appliedDrive;
    float appliedTarget = 0;
};

}  // namespace eng
