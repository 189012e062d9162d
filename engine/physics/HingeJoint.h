// A hinge: the body turns about `axis` through `anchor` relative to the connected body. `angle`
// reads the turn in degrees (positive by the right-hand rule about the axis, measured on this
// body against the connected one), 0 at the rest pose.
//
// The spring is the ragdoll's muscle. It is a servo on Bullet's hinge motor rather than a true
// spring, because real springs on light parts (a foot) blow up at a 0.02 s step: every step the
// motor may spend at most `spring.spring` N·m and aims at reaching `targetPosition` within
// max(2·dt, dt + damper / spring) seconds, capped at a speed that grows with the square root of
// the strength (PhysicsWorld::servo). So a stronger muscle is both firmer and faster, which is
// what makes push strength change a jump. Strength 0 leaves the joint limp, target kept. Each of
// the three spring settings may be set alone, every frame.
//
// A velocity solver lets fast-turning parts drift apart a little every step (a whipped forearm
// by centimetres). With `projectionDistance` above zero, a separation larger than that is closed
// after every step by moving the two bodies toward each other, the lighter one most, velocities
// untouched.
#pragma once
#include "engine/physics/Joint.h"

namespace eng {

class HingeJoint : public Joint {
    ENG_COMPONENT(HingeJoint, Joint)
public:
    bool useLimits = false;
    JointLimits limits;
    bool useSpring = false;
    JointSpring spring;
    bool useMotor = false;  // the motor wins over the spring
    JointMotor motor;
    float projectionDistance = 0;  // metres; 0 leaves separations to the solver

    float angle() const;     // degrees
    float velocity() const;  // degrees per second

    static void Reflect(TypeBuilder<HingeJoint>& t) {
        t.Field("useLimits", &HingeJoint::useLimits)
            .Field("limits", &HingeJoint::limits)
            .Field("useSpring", &HingeJoint::useSpring)
            .Field("spring", &HingeJoint::spring)
            .Field("useMotor", &HingeJoint::useMotor)
            .Field("motor", &HingeJoint::motor)
            .Field("projectionDistance", &HingeJoint::projectionDistance);
    }

    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                        const btTransform& frameB) override;
    void BeforeStep(float dt) override;
    float ProjectionDistance() const override { return projectionDistance; }

private:
    JointSpring appliedSpring;
    bool appliedUseSpring = false;
    JointLimits appliedLimits{1, -1};
    bool appliedUseLimits = false;
};

}  // namespace eng
