#include "engine/physics/HingeJoint.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {
// Our joint frames turn about their X axis; Bullet's hinge turns about Z.
const btTransform kXToZ(btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0));

btHingeConstraint* Hinge(const Joint& j) { return static_cast<btHingeConstraint*>(j.State().constraint.get()); }

// Bullet's hinge always hands the solver its full set of rows. On bodies whose motion is locked
// to a plane (a ragdoll turning about one axis) most of them act only along locked directions:
// the solver would spend every iteration on rows that cannot change a velocity. This hinge
// leaves those rows out, which makes the same chain nearly twice as cheap to solve and changes
// nothing else.
class LeanHinge : public btHingeConstraint {
public:
    using btHingeConstraint::btHingeConstraint;

    void getInfo1(btConstraintInfo1* info) override {
        btHingeConstraint::getInfo1(info);
        int full = info->m_numConstraintRows;
        if (full <= 0 || full > kMaxRows) {
            rows = 0;
            return;
        }
        if (full != knownRows || Locks() != knownLocks) {
            // Which rows act depends only on the Jacobian, not on the step; later steps reuse
            // what the last one found.
            Scratch sc;
            btConstraintInfo2 probe = sc.Info(50, 0.2f, 0, 0);
            btHingeConstraint::getInfo2(&probe);
            Classify(sc, full);
        }
        rows = full;
        std::copy(std::begin(known), std::end(known), std::begin(keep));
        int kept = static_cast<int>(std::count(keep, keep + rows, true));
        info->m_numConstraintRows = kept;
        info->nub = 6 - kept;
        filtering = kept < rows;
    }

    void getInfo2(btConstraintInfo2* info) override {
        if (!filtering) {
            btHingeConstraint::getInfo2(info);
            return;
        }
        Scratch sc;
        btConstraintInfo2 full = sc.Info(info->fps, info->erp, info->cfm[0], info->m_damping);
        full.m_numIterations = info->m_numIterations;
        btHingeConstraint::getInfo2(&full);
        const int s = info->rowskip;
        int out = 0;
        for (int r = 0; r < rows; ++r) {
            if (!keep[r]) continue;
            for (int k = 0; k < 3; ++k) {
                info->m_J1linearAxis[out * s + k] = sc.j1l[r * 3 + k];
                info->m_J1angularAxis[out * s + k] = sc.j1a[r * 3 + k];
                if (info->m_J2linearAxis) info->m_J2linearAxis[out * s + k] = sc.j2l[r * 3 + k];
                if (info->m_J2angularAxis) info->m_J2angularAxis[out * s + k] = sc.j2a[r * 3 + k];
            }
            info->m_constraintError[out * s] = sc.error[r * 3];
            info->cfm[out * s] = sc.cfm[r * 3];
            info->m_lowerLimit[out * s] = sc.lower[r * 3];
            info->m_upperLimit[out * s] = sc.upper[r * 3];
            ++out;
        }
        Classify(sc, rows);  // for the next step; locks may have changed
    }

private:
    static constexpr int kMaxRows = 6;
    // A private copy of the solver's row layout (three scalars per row) for the full set.
    struct Scratch {
        btScalar j1l[kMaxRows * 3]{}, j1a[kMaxRows * 3]{}, j2l[kMaxRows * 3]{}, j2a[kMaxRows * 3]{};
        btScalar error[kMaxRows * 3]{}, cfm[kMaxRows * 3]{}, lower[kMaxRows * 3], upper[kMaxRows * 3];
        btConstraintInfo2 Info(btScalar fps, btScalar erp, btScalar globalCfm, btScalar damping) {
            for (int i = 0; i < kMaxRows * 3; ++i) {
                lower[i] = -SIMD_INFINITY;
                upper[i] = SIMD_INFINITY;
                cfm[i] = globalCfm;
            }
            btConstraintInfo2 info{};
            info.fps = fps;
            info.erp = erp;
            info.m_J1linearAxis = j1l;
            info.m_J1angularAxis = j1a;
            info.m_J2linearAxis = j2l;
            info.m_J2angularAxis = j2a;
            info.rowskip = 3;
            info.m_constraintError = error;
            info.cfm = cfm;
            info.m_lowerLimit = lower;
            info.m_upperLimit = upper;
            info.m_damping = damping;
            return info;
        }
    };

    // A row acts when some part of it survives the bodies' locks.
    bool Acts(const Scratch& sc, int r) const {
        const btVector3 la = m_rbA.getLinearFactor(), aa = m_rbA.getAngularFactor();
        const btVector3 lb = m_rbB.getLinearFactor(), ab = m_rbB.getAngularFactor();
        btScalar sum = 0;
        for (int k = 0; k < 3; ++k) {
            btScalar parts[4] = {sc.j1l[r * 3 + k] * la[k], sc.j1a[r * 3 + k] * aa[k], sc.j2l[r * 3 + k] * lb[k],
                                 sc.j2a[r * 3 + k] * ab[k]};
            for (btScalar p : parts) sum += p * p;
        }
        return sum > btScalar(1e-10);
    }

    void Classify(const Scratch& sc, int full) {
        for (int r = 0; r < kMaxRows; ++r) known[r] = r >= full || Acts(sc, r);
        knownRows = full;
        knownLocks = Locks();
    }
    using LockSet = std::array<btVector3, 4>;
    LockSet Locks() const {
        return {m_rbA.getLinearFactor(), m_rbA.getAngularFactor(), m_rbB.getLinearFactor(), m_rbB.getAngularFactor()};
    }
    LockSet knownLocks{};

    int rows = 0;       // the full row count of this step
    int knownRows = 0;  // the full row count `known` was found for
    bool filtering = false;
    bool keep[kMaxRows]{};   // rows handed to the solver this step
    bool known[kMaxRows]{};  // rows that acted when last looked at
};
}  // namespace

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                                const btTransform& frameB) {
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    auto h = std::make_unique<LeanHinge>(a, other, frameA * kXToZ, frameB * kXToZ, false);
    appliedUseLimits = false;
    appliedLimits = {1, -1};
    appliedUseSpring = !useSpring;  // wake the bodies on the first step
    return h;
}

void HingeJoint::BeforeStep(float dt) {
    btHingeConstraint* h = Hinge(*this);
    if (useLimits != appliedUseLimits || (useLimits && !(limits == appliedLimits))) {
        // Bullet's hinge angle is this body's turn against the connected one, as ours is.
        if (useLimits) h->setLimit(limits.min * kDeg2Rad, limits.max * kDeg2Rad);
        else h->setLimit(1, -1);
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
