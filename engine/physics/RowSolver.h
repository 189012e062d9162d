// The solver's inner loop: one constraint row's impulse, clamped to its limits and applied to
// both bodies. The Bullet build we link solves rows with its scalar kernels through plain calls
// (its row hooks are only read by SIMD builds), so RowSolver takes over the pass itself and
// solves each row with these kernels: the same arithmetic in the same order, four lanes at a
// time, inlined into the loop. A solve gives the very same bits as Bullet's own.
//
// With inner substeps set, one solve also steps time in that many small substeps inside the
// one collision pass and row set-up of a Bullet step (see RowSolverSubsteps.cpp).
#pragma once
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <vector>

#include "engine/physics/JointTree.h"
#include "engine/physics/PlanarRows.h"

namespace eng::phys {

float SolveRowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);     // joints, friction
float SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);  // contacts
bool SolvesItself(const btTypedConstraint& c);  // besides its rows, each pass

class RowSolver : public btSequentialImpulseConstraintSolver {
public:
    RowSolver();

    // Substeps inside each solve, each running the world's solver passes; 1: Bullet's own step.
    void SetInnerSubsteps(int n) { innerSubsteps = n < 1 ? 1 : n; }
    int InnerSubsteps() const { return innerSubsteps; }
    // Whether each inner substep starts from the row impulses the one before ended with.
    bool warmStart = true;
    // Passes after each inner substep that take the position bias back out of the velocities.
    int relaxPasses = 1;

    // Joint rows solved exactly after each pass (JointTree.h) instead of among the row pass's;
    // inner substeps, when set, take precedence.
    void SetExactJoints(bool on) { exactJoints = on; }
    bool ExactJoints() const { return exactJoints; }
    // Most passes that close the hinges' gaps after the bodies moved, with exact joints; they stop
    // once the gaps are closed.
    int projectionPasses = 8;
    // With exact joints, the passes end early once nothing is left for them: no row outside the
    // tree this step (no contact, friction or joint the tree did not take) and the tree's last
    // solve settled. In the air every further pass would solve a solved system again (what the
    // player meets comes out the same either way; a ragdoll in the air then costs one pass).
    bool settleEarly = true;
    // The world calls this once the bodies have moved.
    void AfterIntegration() {
        if (!tree.Empty()) tree.Project(projectionPasses);
    }

    // How far a body moved over the last substepped solve, as the mean velocities that carry it
    // there in one step; the world integrates positions with these (SubstepWorld).
    struct Motion {
        btRigidBody* body;
        btVector3 linear, angular;
    };
    std::vector<Motion>& Motions() { return motions; }
    // Solves so far that ran on rows packed to a plane (PlanarRows.h).
    int PackedSolves() const { return packedSolves; }

protected:
    // One pass over every row, in Bullet's order; modes it does not cover (random order,
    // interleaved friction) go to Bullet's own pass.
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                  int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                               int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    // What a row keeps across the substeps of one solve.
    struct RowPlan {
        btScalar bodyVelocity;  // the row's velocity from the bodies' velocities before the solve
        btScalar target;        // its bias (position rows: at the start of the step) or target velocity
        btScalar lower, upper;  // impulse limits for one substep
        btScalar total;         // impulse over the substeps so far
        btScalar distance;      // contacts: separation at the start of the step; hinge points: gap along the row
        btVector3 anchorA, anchorB;  // hinge points: the anchors in each body's centre-of-mass frame
        enum Kind : unsigned char { kPosition, kHingePoint, kVelocity, kContact, kFriction } kind;
    };
    btScalar SolveSubsteps(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                           btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer);
    void PlanRows(const btContactSolverInfo& info);
    void SetSubstepTargets(const btContactSolverInfo& info, btScalar h, bool first);
    btSolverConstraint& RowAt(int i);

    int innerSubsteps = 1;
    bool exactJoints = false;
    JointTree tree;
    btScalar SolveWithTree(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                           btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer);
    bool RowsOutsideTree(btTypedConstraint** constraints, int numConstraints) const;
    // While the tree solves, what each row pass has to visit, found once for all its passes:
    // the joint rows (places in Bullet's order) it still solves, the rest having gone to the
    // tree, and the constraints that solve themselves.
    struct PassLists {
        std::vector<int> jointRows;
        std::vector<btTypedConstraint*> selfSolving;
        bool known = false;
    } passLists;
    // The plain pass on packed rows when every moving body of the group keeps to one plane.
    PlanarRows planar;
    int packedSolves = 0;
    bool SolvePlanar(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                     btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer);
    std::vector<RowPlan> plans;
    btScalar HingeGap(const btSolverConstraint& c, const RowPlan& p) const;
    void TurnHingeRow(btSolverConstraint& c, const RowPlan& p) const;
    void SetRelaxTargets(btScalar h);
    std::vector<btVector3> moved, turned;  // per solver body: motion over the substeps so far
    std::vector<btTransform> poses;        // per solver body: where that motion has taken it
    std::vector<Motion> motions;
};

}  // namespace eng::phys
