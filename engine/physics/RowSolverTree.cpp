// The row pass with the joint tree: contacts, friction and the joints the tree could not take
// pass by pass as Bullet solves them, and after each pass the tree's joints met exactly.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/RowSolver.h"

namespace eng::phys {

btScalar RowSolver::SolveWithTree(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) {
    const bool built = tree.Build(m_tmpSolverBodyPool, m_tmpSolverNonContactConstraintPool);
    solveGroupCacheFriendlySplitImpulseIterations(bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    const int passes = btMax(m_maxOverrideNumSolverIterations, info.m_numIterations);
    for (int pass = 0; pass < passes; ++pass) {
        m_leastSquaresResidual = solveSingleIteration(pass, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
        if (built) tree.Solve(m_tmpSolverBodyPool, m_tmpSolverNonContactConstraintPool);
    }
    return 0;
}

}  // namespace eng::phys
