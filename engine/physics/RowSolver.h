// The solver's inner loop: one constraint row's impulse, clamped to its limits and applied to
// both bodies. The Bullet build we link solves rows with its scalar kernels through plain calls
// (its row hooks are only read by SIMD builds), so RowSolver takes over the pass itself and
// solves each row with these kernels: the same arithmetic in the same order, four lanes at a
// time, inlined into the loop. A solve gives the very same bits as Bullet's own.
#pragma once
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace eng::phys {

float SolveRowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);     // joints, friction
float SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);  // contacts

class RowSolver : public btSequentialImpulseConstraintSolver {
public:
    RowSolver();

protected:
    // One pass over every row, in Bullet's order; modes it does not cover (random order,
    // interleaved friction) go to Bullet's own pass.
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                  int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
};

}  // namespace eng::phys
