/*
 * Runs the constraint passes of Bullet's sequential impulse solver with SSE row kernels. A general
 * pass solves joint rows, then constraints that solve themselves, contacts, friction and rolling
 * friction, each step working on the velocity changes left by the last. SolvePlanar tries the
 * packed rows of PlanarRows instead and returns false, with Bullet's rows and bodies untouched,
 * when the group does not fit. Both ways keep the same order of rows and of float operations, so a
 * change to one must be made in the other.
 */
#include "engine/physics/RowSolver.h"

#include <btBulletDynamicsCommon.h>
#include <emmintrin.h>

namespace eng::phys {

namespace {
inline __m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }
// Adds d to v's x, y and z; w stays as it was, as the scalar kernel leaves it.
inline void AddXyz(btVector3& v, __m128 d) {
    // Arguments run from the highest lane down, so the 0 masks out w and the three -1 values
    // select z, y and x.
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    __m128 sum = _mm_add_ps(Load(v), d);
    _mm_storeu_ps(v.m_floats, _mm_or_ps(_mm_and_ps(xyz, sum), _mm_andnot_ps(xyz, Load(v))));
}

// The two velocity projections of a row, each summed as (x + y) + z, linear then angular part
// first, exactly as the scalar kernel does.
struct Projections {
    float a, b;
};
inline Projections Project(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    __m128 p0 = _mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity));
    __m128 p1 = _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity));
    __m128 p2 = _mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity));
    __m128 p3 = _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity));
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);  // p0 holds the four x terms, p1 the y terms, p2 the z terms
    // The w products end up in p3 and are left out. The lanes now hold A linear, A angular, B
    // linear and B angular.
    __m128 dots = _mm_add_ps(_mm_add_ps(p0, p1), p2);
    // Adds lanes 0 and 1 for body A; the next line adds lanes 2 and 3 for body B. Regrouping these
    // sums could change the last bits of the result.
    __m128 first = _mm_add_ss(dots, _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(1, 1, 1, 1)));
    __m128 second = _mm_add_ss(_mm_shuffle_ps(dots, dots, _MM_SHUFFLE(2, 2, 2, 2)), _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(3, 3, 3, 3)));
    return {_mm_cvtss_f32(first), _mm_cvtss_f32(second)};
}

inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
    // A solver body with no rigid body behind it stands for the fixed world and must not pick up
    // velocity.
    if (!body.m_originalBody) return;
    __m128 m = _mm_set1_ps(impulse);
    // Inverse mass is multiplied in before the impulse. PlanarRows computes that first product
    // ahead of time, so changing the order here would break the match between the two.
    AddXyz(body.m_deltaLinearVelocity, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), m), Load(body.m_linearFactor)));
    AddXyz(body.m_deltaAngularVelocity, _mm_mul_ps(Load(angular), _mm_mul_ps(m, Load(body.m_angularFactor))));
}

// kUpper chooses at compile time whether the upper limit is tested. The row is const, yet its
// applied impulse is updated, as Bullet declares that field mutable.
template <bool kUpper>
inline __attribute__((always_inline)) float Solve(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    const float applied = c.m_appliedImpulse;
    float delta = c.m_rhs - applied * c.m_cfm;
    Projections v = Project(a, b, c);
    // The two projections are subtracted one at a time, since summing them first would round
    // differently.
    delta -= v.a * c.m_jacDiagABInv;
    delta -= v.b * c.m_jacDiagABInv;
    delta = ClampRow<kUpper>(c.m_appliedImpulse, delta, c.m_lowerLimit, c.m_upperLimit);
    Apply(a, c.m_contactNormal1, c.m_angularComponentA, delta);
    Apply(b, c.m_contactNormal2, c.m_angularComponentB, delta);
    // Dividing by the inverse diagonal turns the impulse change into the measure used for the
    // residual.
    return static_cast<float>(delta * (1. / c.m_jacDiagABInv));
}
}  // namespace

// Constraints that still solve themselves besides their rows: of Bullet's, only the cone
// twist (the base class does nothing); ours all solve through rows.
bool SolvesItself(const btTypedConstraint& c) { return c.getConstraintType() == CONETWIST_CONSTRAINT_TYPE && c.isEnabled(); }

float SolveRowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) { return Solve<true>(a, b, c); }
float SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) { return Solve<false>(a, b, c); }

RowSolver::RowSolver() {
    // Whatever else reads the hooks sees the same kernels.
    setConstraintRowSolverGeneric(&SolveRowGeneric);
    setConstraintRowSolverLowerLimit(&SolveRowLowerLimit);
}

btScalar RowSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                         int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                         const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    // These modes shuffle the rows or mix contacts with friction, which the fixed loops below do
    // not do, so Bullet's own pass handles them.
    if (info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS))
        return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds, constraints,
                                                                         numConstraints, info, debugDrawer);
    btScalar residual = 0;
    auto track = [&residual](btScalar r) { residual = btMax(residual, r * r); };
    // An empty pool has no first element to point at.
    btSolverBody* pool = m_tmpSolverBodyPool.size() ? &m_tmpSolverBodyPool[0] : nullptr;

    auto solveJointRow = [&](int j) {
        btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
        // A joint row takes part only in its own number of passes, which may be fewer or more than
        // the contacts get.
        if (iteration < c.m_overrideNumSolverIterations) track(Solve<true>(pool[c.m_solverBodyIdA], pool[c.m_solverBodyIdB], c));
    };
    // The listed numbers are positions in the solve order, not pool indices; solveJointRow maps
    // them through the order array.
    if (passLists.known)
        for (int j : passLists.jointRows) solveJointRow(j);
    else
        for (int j = 0; j < m_tmpSolverNonContactConstraintPool.size(); ++j) solveJointRow(j);
    // With 10 iterations and a joint overridden to 20, passes 10 to 19 solve joint rows alone.
    if (iteration >= info.m_numIterations) return residual;

    auto solveItself = [&](btTypedConstraint& c) {
        // Both indices are fetched before either body is referenced, because getOrInitSolverBody
        // can add to the pool and move its storage.
        int a = getOrInitSolverBody(c.getRigidBodyA(), info.m_timeStep);
        int b = getOrInitSolverBody(c.getRigidBodyB(), info.m_timeStep);
        c.solveConstraintObsolete(m_tmpSolverBodyPool[a], m_tmpSolverBodyPool[b], info.m_timeStep);
    };
    if (passLists.known)
        for (btTypedConstraint* c : passLists.selfSolving) solveItself(*c);
    else
        for (int j = 0; j < numConstraints; ++j)
            if (SolvesItself(*constraints[j])) solveItself(*constraints[j]);
    // The pool may have moved during the calls above, so the pointer is taken again.
    pool = m_tmpSolverBodyPool.size() ? &m_tmpSolverBodyPool[0] : nullptr;
    const int contacts = m_tmpSolverContactConstraintPool.size();
    for (int j = 0; j < contacts; ++j) {
        const btSolverConstraint& c = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
        track(Solve<false>(pool[c.m_solverBodyIdA], pool[c.m_solverBodyIdB], c));
    }
    const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    for (int j = 0; j < frictions; ++j) {
        btSolverConstraint& c = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
        // m_frictionIndex refers to the contact pool directly, not to the solve order. The impulse
        // read is the one this pass has just updated.
        btScalar total = m_tmpSolverContactConstraintPool[c.m_frictionIndex].m_appliedImpulse;
        if (total > btScalar(0)) {
            c.m_lowerLimit = -(c.m_friction * total);
            c.m_upperLimit = c.m_friction * total;
            track(Solve<true>(pool[c.m_solverBodyIdA], pool[c.m_solverBodyIdB], c));
        }
    }
    const int rolling = m_tmpSolverContactRollingFrictionConstraintPool.size();
    // Rolling friction has no order array and runs in pool order, which Pack follows too.
    for (int j = 0; j < rolling; ++j) {
        btSolverConstraint& c = m_tmpSolverContactRollingFrictionConstraintPool[j];
        btScalar total = m_tmpSolverContactConstraintPool[c.m_frictionIndex].m_appliedImpulse;
        if (total > btScalar(0)) {
            btScalar magnitude = c.m_friction * total;
            // Past a contact impulse of 1 the bound stops growing: with friction 0.1, totals of 2
            // and 50 both give 0.1.
            if (magnitude > c.m_friction) magnitude = c.m_friction;
            c.m_lowerLimit = -magnitude;
            c.m_upperLimit = magnitude;
            track(Solve<true>(pool[c.m_solverBodyIdA], pool[c.m_solverBodyIdB], c));
        }
    }
    return residual;
}

// Bullet's own pass loop (penetration passes first, then the passes until the last or until a
// pass changes nothing), on the packed rows.
bool RowSolver::SolvePlanar(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                            btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    if (info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) return false;
    // These are references, not copies. Several members share a type, so swapping two of them
    // would still compile and pack the wrong rows.
    const PlanarRows::Pools pools{m_tmpSolverBodyPool,
                                  m_tmpSolverNonContactConstraintPool,
                                  m_tmpSolverContactConstraintPool,
                                  m_tmpSolverContactFrictionConstraintPool,
                                  m_tmpSolverContactRollingFrictionConstraintPool,
                                  m_orderNonContactConstraintPool,
                                  m_orderTmpConstraintPool,
                                  m_orderFrictionConstraintPool};
    if (!planar.Pack(pools, constraints, numConstraints)) return false;
    // Penetration passes work on separate push velocities and push impulses, which the packed copy
    // does not hold, so running them after Pack leaves that copy valid.
    solveGroupCacheFriendlySplitImpulseIterations(bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    // The larger count lets joints with an override finish; Pass itself stops the contacts at
    // m_numIterations.
    const int passes = btMax(m_maxOverrideNumSolverIterations, info.m_numIterations);
    for (int pass = 0; pass < passes; ++pass) {
        m_leastSquaresResidual = planar.Pass(pass, info.m_numIterations);
        // With a threshold of zero the loop ends early only when no row solved in the pass changed
        // its impulse at all.
        if (m_leastSquaresResidual <= info.m_leastSquaresResidualThreshold) break;
    }
    // Needed on both ways out of the loop, since until now the results exist only in the packed
    // copy.
    planar.Unpack(pools);
    ++packedSolves;
    return true;
}

}  // namespace eng::phys
