// The row pass with the joint tree: contacts, friction and the joints the tree could not take
// pass by pass as Bullet solves them, and after each pass the tree's joints met exactly.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/RowSolver.h"

namespace eng::phys {

// Whether the row pass has anything to do besides what the tree took: contacts, friction, a
// joint row left to it (but for rows along locked directions, which move nothing), or a
// constraint that solves itself.
bool RowSolver::RowsOutsideTree(btTypedConstraint** constraints, int numConstraints) const {
    if (m_tmpSolverContactConstraintPool.size() || m_tmpSolverContactFrictionConstraintPool.size() ||
        m_tmpSolverContactRollingFrictionConstraintPool.size())
        return true;
    if (!tree.LeftNothing()) return true;
    for (int j = 0; j < numConstraints; ++j)
        if (SolvesItself(*constraints[j])) return true;
    return false;
}

btScalar RowSolver::SolveWithTree(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) {
    const bool built = tree.Build(m_tmpSolverBodyPool, m_tmpSolverNonContactConstraintPool);
    solveGroupCacheFriendlySplitImpulseIterations(bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    const int passes = btMax(m_maxOverrideNumSolverIterations, info.m_numIterations);
    // Alone with the tree, a pass after a settled solve finds nothing to change.
    const bool mayEnd = settleEarly && built && !RowsOutsideTree(constraints, numConstraints);
    passLists.jointRows.clear();
    for (int j = 0; j < m_tmpSolverNonContactConstraintPool.size(); ++j)
        if (m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]].m_overrideNumSolverIterations > 0) passLists.jointRows.push_back(j);
    passLists.selfSolving.clear();
    for (int j = 0; j < numConstraints; ++j)
        if (SolvesItself(*constraints[j])) passLists.selfSolving.push_back(constraints[j]);
    passLists.known = true;
    for (int pass = 0; pass < passes; ++pass) {
        m_leastSquaresResidual = solveSingleIteration(pass, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
        if (!built) continue;
        const bool settled = tree.Solve(m_tmpSolverBodyPool, m_tmpSolverNonContactConstraintPool);
        if (mayEnd && settled) break;
    }
    passLists.known = false;
    if (built) tree.Finish(m_tmpSolverNonContactConstraintPool);
    return 0;
}

}  // namespace eng::phys
