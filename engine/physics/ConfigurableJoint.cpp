/*
 * Drives spin about one axis with a custom Bullet constraint of at most one angular row.
 * CreateConstraint builds it, BeforeStep then sets its target speed and impulse bound from the
 * drive settings, and the solver reads both through getInfo1 and getInfo2. Spring and damper
 * therefore act as a speed to aim at and a limit on effort, not as a torque added to the body.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// One angular velocity row about frame A's X axis: (ωA − ωB)·axis = targetVelocity, with the
// impulse bounded. Solved with the joints, so any damper is stable.
class AngularDrive : public btTypedConstraint {
public:
    AngularDrive(btRigidBody& a, btRigidBody& b, const btTransform& fa, const btTransform& fb)
        : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), frameA(fa), frameB(fb) {}

    btTransform frameA, frameB;
    btScalar targetVelocity = 0;
    btScalar maxImpulse = 0;

    btVector3 Axis() const { return m_rbA.getCenterOfMassTransform().getBasis() * frameA.getBasis().getColumn(0); }

    void getInfo1(btConstraintInfo1* info) override {
        // With no impulse to spend the row is left out, so the solver does no work for the joint
        // and the spin stays free.
        info->m_numConstraintRows = maxImpulse > 0 ? 1 : 0;
        info->nub = 6 - info->m_numConstraintRows;
    }
    void getInfo2(btConstraintInfo2* info) override {
        btVector3 axis = Axis();
        for (int k = 0; k < 3; ++k) {
            info->m_J1angularAxis[k] = axis[k];
            if (info->m_J2angularAxis) info->m_J2angularAxis[k] = -axis[k];
        }
        info->m_constraintError[0] = targetVelocity;
        info->m_lowerLimit[0] = -maxImpulse;
        info->m_upperLimit[0] = maxImpulse;
        info->cfm[0] = 0;
    }
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

    // The turn of A against B about the axis since the rest pose, in (-π, π].
    btScalar Twist() const {
        btQuaternion qa = m_rbA.getCenterOfMassTransform().getRotation() * frameA.getRotation();
        btQuaternion qb = m_rbB.getCenterOfMassTransform().getRotation() * frameB.getRotation();
        btQuaternion rel = qb.inverse() * qa;
        // The doubled half angle can reach 2π either way, since a quaternion and its negative are
        // the same turn. A half angle of 3 doubles to 6, which wraps to about -0.28.
        btScalar t = 2 * std::atan2(rel.x(), rel.w());
        if (t > kPi) t -= 2 * kPi;
        if (t <= -kPi) t += 2 * kPi;
        return t;
    }
};

AngularDrive* Drive(const Joint& j) { return static_cast<AngularDrive*>(j.State().constraint.get()); }

}  // namespace

std::unique_ptr<btTypedConstraint> ConfigurableJoint::CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                                       const btTransform& frameB) {
    appliedTarget = targetAngularVelocity.x + 1;  // wake the body on the first step
    return std::make_unique<AngularDrive>(a, b ? *b : btTypedConstraint::getFixedBody(), frameA, frameB);
}

void ConfigurableJoint::BeforeStep(float dt) {
    AngularDrive* d = Drive(*this);
    const JointDrive& drive = angularXDrive;
    float target = targetAngularVelocity.x;
    btVector3 axis = d->Axis();
    float rate = (d->getRigidBodyA().getAngularVelocity() - d->getRigidBodyB().getAngularVelocity()).dot(axis);
    float maxForce = std::max(drive.maximumForce, 0.0f);
    float spring = std::max(drive.positionSpring, 0.0f);
    float damper = std::max(drive.positionDamper, 0.0f);
    float aim = target;
    float torque = 0;
    if (damper > 0) {
        // The damper torque damper × (aim − rate), with the spring folded into the aim.
        if (spring > 0) aim -= spring / damper * d->Twist();
        // Spring 100, damper 10, twist 0.2 and target 1 give an aim of 1 - 2 = -1. At rate 0 the
        // torque is 10, the size of 10 × 1 - 100 × 0.2.
        torque = damper * std::abs(aim - rate);
    } else if (spring > 0) {
        float twist = d->Twist();
        // Without a damper the target speed is ignored, and the aim undoes half the twist in one
        // step: 0.2 rad at dt 0.01 gives -10 rad/s, which covers 0.1 rad.
        aim = -twist / (2 * dt);
        torque = spring * std::abs(twist);
    }
    d->targetVelocity = aim;
    d->maxImpulse = std::min(torque, maxForce) * dt;
    // Activating only on a change lets a resting body stay asleep under steady settings.
    if (target != appliedTarget || !(drive == appliedDrive)) {
        appliedTarget = target;
        appliedDrive = drive;
        d->getRigidBodyA().activate();
    }
}

float ConfigurableJoint::angle() const {
    if (!Constraint()) return 0;
    return Drive(*this)->Twist() * kRad2Deg;
}

}  // namespace eng
