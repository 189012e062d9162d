#include "engine/physics/HingeJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/LeanHinge.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {
// Our joint frames turn about their X axis; Bullet's hinge turns about Z.
const btTransform kXToZ(btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0));

phys::LeanHinge* Hinge(const Joint& j) { return static_cast<phys::LeanHinge*>(j.State().constraint.get()); }

}  // namespace

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                                const btTransform& frameB) {
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    auto h = std::make_unique<phys::LeanHinge>(a, other, frameA * kXToZ, frameB * kXToZ, false);
    appliedUseLimits = false;
    appliedLimits = {1, -1};
    appliedUseSpring = !useSpring;  // wake the bodies on the first step
    return h;
}

void HingeJoint::BeforeStep(float dt) {
    phys::LeanHinge* h = Hinge(*this);
    if (useLimits != appliedUseLimits || (useLimits && !(limits == appliedLimits))) {
        // Bullet's hinge angle is this body's turn against the connected one, as ours is.
        h->SetLimits(useLimits, limits.min * kDeg2Rad, limits.max * kDeg2Rad);
        appliedUseLimits = useLimits;
        appliedLimits = limits;
    }
    bool changed = useSpring != appliedUseSpring || (useSpring && !(spring == appliedSpring));
    if (useMotor) {
        h->enableAngularMotor(true, motor.targetVelocity * kDeg2Rad, std::max(motor.force, 0.0f) * dt);
    } else if (useSpring && spring.spring > 0) {
        float strength = spring.spring;
        float error = spring.targetPosition * kDeg2Rad - h->getHingeAngle();
        // Timed by the fixed step, not a substep, so that substeps leave the muscles as they are.
        float tick = State().physics->LastStep();
        float timeConstant = std::max(2 * tick, tick + std::max(spring.damper, 0.0f) / strength);
        float cap = State().physics->servo.SpeedCap(strength);
        float speed = std::clamp(error / timeConstant, -cap, cap);
        h->enableAngularMotor(true, speed, strength * dt);
    } else {
        h->enableMotor(false);
    }
    if (changed) {
        appliedUseSpring = useSpring;
        appliedSpring = spring;
        h->getRigidBodyA().activate();
        h->getRigidBodyB().activate();
    }
}

float HingeJoint::angle() const {
    if (!Constraint()) return 0;
    return Hinge(*this)->getHingeAngle() * kRad2Deg;
}

float HingeJoint::velocity() const {
    btHingeConstraint* h = Constraint() ? Hinge(*this) : nullptr;
    if (!h) return 0;
    btVector3 axisWorld = h->getRigidBodyA().getCenterOfMassTransform().getBasis() * h->getAFrame().getBasis().getColumn(2);
    btVector3 rel = h->getRigidBodyA().getAngularVelocity() - h->getRigidBodyB().getAngularVelocity();
    return rel.dot(axisWorld) * kRad2Deg;
}

}  // namespace eng
