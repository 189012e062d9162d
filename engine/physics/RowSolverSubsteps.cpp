// Substeps inside one solve. A Bullet step pays collision detection, body and row set-up once
// and then its solver passes; its own substeps pay all of that again for each. Here the rows
// are built once at the fixed step and time is then stepped in small substeps inside the
// solve: each substep adds its share of gravity and applied forces, runs the passes, and moves
// the bodies on. A joint or contact row does not rebuild itself from the new poses: its error
// is the one it started the step with, carried on by the bodies' motion along the row's own
// directions (a hinge's anchor gap and axis error, a contact's separation). Small substeps
// close joints the way Bullet's substeps do, at a fraction of the cost.
//
// The mean velocity of each body over the substeps carries it to where the substeps left it:
// the world integrates positions with it and then gives the bodies back their end velocities.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/RowSolver.h"

namespace eng::phys {

namespace {
btVector3 Linear(const btSolverBody& b) { return b.m_originalBody ? b.m_linearVelocity : btVector3(0, 0, 0); }
btVector3 Angular(const btSolverBody& b) { return b.m_originalBody ? b.m_angularVelocity : btVector3(0, 0, 0); }

// A row's velocity (or displacement) from per-body linear and angular terms.
btScalar Along(const btSolverConstraint& c, const btVector3& la, const btVector3& aa, const btVector3& lb, const btVector3& ab) {
    return c.m_contactNormal1.dot(la) + c.m_relpos1CrossNormal.dot(aa) + c.m_contactNormal2.dot(lb) + c.m_relpos2CrossNormal.dot(ab);
}

bool Bilateral(const btSolverConstraint& c) {
    const auto* joint = static_cast<const btTypedConstraint*>(c.m_originalContactPoint);
    const btScalar bound = joint ? joint->getBreakingImpulseThreshold() : SIMD_INFINITY;
    return c.m_lowerLimit <= -bound && c.m_upperLimit >= bound;
}

// An impulse bound is a force over the step's time: a substep gets its share.
btScalar Share(btScalar limit, btScalar bound, int n) { return btFabs(limit) < bound ? limit / btScalar(n) : limit; }
}  // namespace

btSolverConstraint& RowSolver::RowAt(int i) {
    const int joints = m_tmpSolverNonContactConstraintPool.size(), contacts = m_tmpSolverContactConstraintPool.size();
    const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    if (i < joints) return m_tmpSolverNonContactConstraintPool[i];
    i -= joints;
    if (i < contacts) return m_tmpSolverContactConstraintPool[i];
    i -= contacts;
    if (i < frictions) return m_tmpSolverContactFrictionConstraintPool[i];
    return m_tmpSolverContactRollingFrictionConstraintPool[i - frictions];
}

btScalar RowSolver::solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                                      int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                                      const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    if (innerSubsteps <= 1 && exactJoints && info.m_timeStep > 0)
        return SolveWithTree(bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    if (innerSubsteps <= 1 || info.m_timeStep <= 0) {
        if (SolvePlanar(bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer)) return 0;
        return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(bodies, numBodies, manifolds, numManifolds,
                                                                                     constraints, numConstraints, info, debugDrawer);
    }
    return SolveSubsteps(bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
}

// Splits what Bullet's set-up folded into each row's right-hand side back into the velocity of
// the bodies and the row's own target, so that each substep can set its own.
void RowSolver::PlanRows(const btContactSolverInfo& info) {
    const int joints = m_tmpSolverNonContactConstraintPool.size(), contacts = m_tmpSolverContactConstraintPool.size();
    const int rows = joints + contacts + m_tmpSolverContactFrictionConstraintPool.size() + m_tmpSolverContactRollingFrictionConstraintPool.size();
    plans.resize(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        btSolverConstraint& c = RowAt(i);
        const btSolverBody& a = m_tmpSolverBodyPool[c.m_solverBodyIdA];
        const btSolverBody& b = m_tmpSolverBodyPool[c.m_solverBodyIdB];
        RowPlan& p = plans[static_cast<size_t>(i)];
        p.bodyVelocity = Along(c, Linear(a), Angular(a), Linear(b), Angular(b));
        // Bullet measured the row against the velocities with the step's forces in them.
        const btScalar withForces = p.bodyVelocity + Along(c, a.m_originalBody ? a.m_externalForceImpulse : btVector3(0, 0, 0),
                                                           a.m_originalBody ? a.m_externalTorqueImpulse : btVector3(0, 0, 0),
                                                           b.m_originalBody ? b.m_externalForceImpulse : btVector3(0, 0, 0),
                                                           b.m_originalBody ? b.m_externalTorqueImpulse : btVector3(0, 0, 0));
        p.total = 0;
        p.distance = 0;
        p.lower = c.m_lowerLimit;
        p.upper = c.m_upperLimit;
        if (i >= joints && i < joints + contacts) {
            const auto* point = static_cast<const btManifoldPoint*>(c.m_originalContactPoint);
            p.kind = RowPlan::kContact;
            p.distance = point ? point->getDistance() + info.m_linearSlop : 0;
            // A bounce is a target velocity taken from the approach at the start of the step.
            btScalar bounce = 0;
            if (point && btFabs(withForces) >= info.m_restitutionVelocityThreshold) bounce = std::max<btScalar>(0, -withForces * point->m_combinedRestitution);
            p.target = bounce;
            c.m_rhsPenetration = 0;  // no split impulse: the substeps carry the separation
            continue;
        }
        p.target = c.m_jacDiagABInv != 0 ? c.m_rhs / c.m_jacDiagABInv + withForces : 0;
        if (i < joints && Bilateral(c)) {
            p.kind = RowPlan::kPosition;
            const auto* joint = static_cast<const btTypedConstraint*>(c.m_originalContactPoint);
            if (joint && joint->getConstraintType() == HINGE_CONSTRAINT_TYPE && !c.m_contactNormal1.fuzzyZero()) {
                // A hinge's point rows measure their gap from the moved anchors themselves: a
                // fast limb turns its anchor off the line the row started along.
                const auto* hinge = static_cast<const btHingeConstraint*>(joint);
                p.kind = RowPlan::kHingePoint;
                p.anchorA = hinge->getAFrame().getOrigin();
                p.anchorB = hinge->getBFrame().getOrigin();
                p.distance = HingeGap(c, p);
            }
        } else {
            p.kind = i < joints ? RowPlan::kVelocity : RowPlan::kFriction;
            if (i < joints) {
                const auto* joint = static_cast<const btTypedConstraint*>(c.m_originalContactPoint);
                const btScalar bound = joint ? joint->getBreakingImpulseThreshold() : SIMD_INFINITY;
                p.lower = Share(c.m_lowerLimit, bound, innerSubsteps);
                p.upper = Share(c.m_upperLimit, bound, innerSubsteps);
            }
        }
    }
}

// Each row's right-hand side for the next substep: its target, less what the bodies' velocities
// before the solve already give (the passes add what the substeps have changed since).
void RowSolver::SetSubstepTargets(const btContactSolverInfo& info, btScalar h, bool first) {
    const btScalar dt = info.m_timeStep, erp = info.m_erp;
    for (size_t i = 0; i < plans.size(); ++i) {
        btSolverConstraint& c = RowAt(static_cast<int>(i));
        RowPlan& p = plans[i];
        if (p.kind == RowPlan::kHingePoint && !first) {
            TurnHingeRow(c, p);
            const btSolverBody& a = m_tmpSolverBodyPool[c.m_solverBodyIdA];
            const btSolverBody& b = m_tmpSolverBodyPool[c.m_solverBodyIdB];
            p.bodyVelocity = Along(c, Linear(a), Angular(a), Linear(b), Angular(b));
        }
        const btScalar travel = Along(c, moved[static_cast<size_t>(c.m_solverBodyIdA)], turned[static_cast<size_t>(c.m_solverBodyIdA)],
                                      moved[static_cast<size_t>(c.m_solverBodyIdB)], turned[static_cast<size_t>(c.m_solverBodyIdB)]);
        btScalar target = p.target;
        if (p.kind == RowPlan::kHingePoint) {
            target = (p.target * dt + erp * (HingeGap(c, p) - p.distance)) / h;
        } else if (p.kind == RowPlan::kPosition) {
            // The set-up's bias is erp × error / dt; the error shrinks as the bodies close it.
            target = (p.target * dt - erp * travel) / h;
        } else if (p.kind == RowPlan::kContact) {
            const btScalar distance = p.distance + travel;
            // Apart: close no faster than the gap within a substep. Overlapping: push out.
            target += distance > 0 ? -distance / h : -distance * erp / h;
        }
        c.m_rhs = (target - p.bodyVelocity) * c.m_jacDiagABInv;
        c.m_lowerLimit = p.lower;
        c.m_upperLimit = p.upper;
        if (first || !warmStart) {
            c.m_appliedImpulse = 0;
            continue;
        }
        // Each substep starts from the impulse the last one ended with: the passes then only
        // add what changed, which is what lets a few passes a substep hold the chain.
        btScalar lower = p.lower, upper = p.upper;
        if (p.kind == RowPlan::kFriction) {
            // Friction holds as much as its contact presses, which the contact's row, warm
            // started before it, now gives.
            upper = c.m_friction * m_tmpSolverContactConstraintPool[c.m_frictionIndex].m_appliedImpulse;
            lower = -upper;
        }
        const btScalar impulse = btMin(btMax(c.m_appliedImpulse, lower), upper);
        c.m_appliedImpulse = impulse;
        btSolverBody& a = m_tmpSolverBodyPool[c.m_solverBodyIdA];
        btSolverBody& b = m_tmpSolverBodyPool[c.m_solverBodyIdB];
        if (a.m_originalBody) a.internalApplyImpulse(c.m_contactNormal1 * a.internalGetInvMass(), c.m_angularComponentA, impulse);
        if (b.m_originalBody) b.internalApplyImpulse(c.m_contactNormal2 * b.internalGetInvMass(), c.m_angularComponentB, impulse);
    }
}

// A hinge point row's gap along its direction at the bodies' poses now: its error, up to the
// constant the set-up measured it from.
btScalar RowSolver::HingeGap(const btSolverConstraint& c, const RowPlan& p) const {
    const btTransform& a = poses[static_cast<size_t>(c.m_solverBodyIdA)];
    const btTransform& b = poses[static_cast<size_t>(c.m_solverBodyIdB)];
    return c.m_contactNormal1.dot(b * p.anchorB - a * p.anchorA);
}

// A hinge point row's levers follow its anchors round as the bodies turn; the row keeps its
// direction. The bodies' inertia is the one of the step's start.
void RowSolver::TurnHingeRow(btSolverConstraint& c, const RowPlan& p) const {
    const btSolverBody& a = m_tmpSolverBodyPool[c.m_solverBodyIdA];
    const btSolverBody& b = m_tmpSolverBodyPool[c.m_solverBodyIdB];
    const btTransform& ta = poses[static_cast<size_t>(c.m_solverBodyIdA)];
    const btTransform& tb = poses[static_cast<size_t>(c.m_solverBodyIdB)];
    c.m_relpos1CrossNormal = (ta.getBasis() * p.anchorA).cross(c.m_contactNormal1);
    c.m_relpos2CrossNormal = (tb.getBasis() * p.anchorB).cross(c.m_contactNormal2);
    btScalar sum = 0;
    if (const btRigidBody* body = a.m_originalBody) {
        c.m_angularComponentA = body->getInvInertiaTensorWorld() * c.m_relpos1CrossNormal * body->getAngularFactor();
        sum += body->getInvMass() + (body->getInvInertiaTensorWorld() * c.m_relpos1CrossNormal).dot(c.m_relpos1CrossNormal);
    }
    if (const btRigidBody* body = b.m_originalBody) {
        c.m_angularComponentB = body->getInvInertiaTensorWorld() * c.m_relpos2CrossNormal * body->getAngularFactor();
        sum += body->getInvMass() + (body->getInvInertiaTensorWorld() * c.m_relpos2CrossNormal).dot(c.m_relpos2CrossNormal);
    }
    c.m_jacDiagABInv = btFabs(sum) > SIMD_EPSILON ? btScalar(1) / sum : btScalar(0);
}

// After a substep has moved the bodies, a pass without the position bias: the push that closed
// a joint or lifted a part out of the floor moved it, but does not stay in its velocity (or a
// box dropped on the floor would hop off it).
void RowSolver::SetRelaxTargets(btScalar h) {
    for (size_t i = 0; i < plans.size(); ++i) {
        btSolverConstraint& c = RowAt(static_cast<int>(i));
        const RowPlan& p = plans[i];
        if (p.kind == RowPlan::kVelocity || p.kind == RowPlan::kFriction) continue;
        btScalar target = 0;
        if (p.kind == RowPlan::kContact) {
            const btScalar distance = p.distance + Along(c, moved[static_cast<size_t>(c.m_solverBodyIdA)], turned[static_cast<size_t>(c.m_solverBodyIdA)],
                                                         moved[static_cast<size_t>(c.m_solverBodyIdB)], turned[static_cast<size_t>(c.m_solverBodyIdB)]);
            target = p.target + (distance > 0 ? -distance / h : 0);
        }
        c.m_rhs = (target - p.bodyVelocity) * c.m_jacDiagABInv;
    }
}

btScalar RowSolver::SolveSubsteps(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) {
    const int n = innerSubsteps;
    const btScalar dt = info.m_timeStep, h = dt / btScalar(n);
    const int count = m_tmpSolverBodyPool.size();
    moved.assign(static_cast<size_t>(count), btVector3(0, 0, 0));
    turned.assign(static_cast<size_t>(count), btVector3(0, 0, 0));
    poses.resize(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) poses[static_cast<size_t>(k)] = m_tmpSolverBodyPool[k].m_worldTransform;
    // The set-up's warm start and split impulse belong to Bullet's own step: start from rest.
    for (int k = 0; k < count; ++k) {
        btSolverBody& b = m_tmpSolverBodyPool[k];
        b.internalGetDeltaLinearVelocity().setZero();
        b.internalGetDeltaAngularVelocity().setZero();
        b.internalGetPushVelocity().setZero();
        b.internalGetTurnVelocity().setZero();
    }
    PlanRows(info);

    btContactSolverInfo passes = info;
    passes.m_timeStep = h;
    passes.m_splitImpulse = false;
    btScalar residual = 0;
    for (int s = 0; s < n; ++s) {
        for (int k = 0; k < count; ++k) {
            btSolverBody& b = m_tmpSolverBodyPool[k];
            if (!b.m_originalBody) continue;
            b.internalGetDeltaLinearVelocity() += b.m_externalForceImpulse / btScalar(n);
            b.internalGetDeltaAngularVelocity() += b.m_externalTorqueImpulse / btScalar(n);
        }
        SetSubstepTargets(info, h, s == 0);
        for (int pass = 0; pass < info.m_numIterations; ++pass)
            residual = solveSingleIteration(pass, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, passes, debugDrawer);
        for (int k = 0; k < count; ++k) {
            btSolverBody& b = m_tmpSolverBodyPool[k];
            if (!b.m_originalBody) continue;
            btVector3& linear = moved[static_cast<size_t>(k)];
            btVector3& angular = turned[static_cast<size_t>(k)];
            linear += (b.m_linearVelocity + b.internalGetDeltaLinearVelocity()) * h;
            angular += (b.m_angularVelocity + b.internalGetDeltaAngularVelocity()) * h;
            if (s + 1 == n) continue;  // the world moves the bodies after the last
            btTransform& pose = poses[static_cast<size_t>(k)];
            pose.setOrigin(b.m_worldTransform.getOrigin() + linear);
            const btScalar turn = angular.length();
            if (turn > btScalar(1e-9)) pose.setBasis(btMatrix3x3(btQuaternion(angular / turn, turn)) * b.m_worldTransform.getBasis());
            else pose.setBasis(b.m_worldTransform.getBasis());
        }
        SetRelaxTargets(h);
        for (int pass = 0; pass < relaxPasses; ++pass)
            solveSingleIteration(pass, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, passes, debugDrawer);
        for (size_t i = 0; i < plans.size(); ++i) plans[i].total += RowAt(static_cast<int>(i)).m_appliedImpulse;
    }
    // What the rows report (contact impulses, joint loads and breaks) is the whole step's.
    for (size_t i = 0; i < plans.size(); ++i) RowAt(static_cast<int>(i)).m_appliedImpulse = plans[i].total;
    for (int k = 0; k < count; ++k) {
        btSolverBody& b = m_tmpSolverBodyPool[k];
        btRigidBody* body = b.m_originalBody;
        if (!body) continue;
        // Bullet's write-back adds the step's forces again; they are in the deltas already.
        b.internalGetDeltaLinearVelocity() -= b.m_externalForceImpulse;
        b.internalGetDeltaAngularVelocity() -= b.m_externalTorqueImpulse;
        if (!body->isStaticOrKinematicObject())
            motions.push_back({body, moved[static_cast<size_t>(k)] / dt, turned[static_cast<size_t>(k)] / dt});
    }
    return residual;
}

}  // namespace eng::phys
