// The joint rows of a chain of bodies solved exactly, not pass by pass. A ragdoll's hinges form
// a tree over its bodies; the system that ties body velocities and joint impulses together,
//
//     [ M   J^T ] [ dv ]   [ 0 ]
//     [ J   -C  ] [ -l ] = [ e ],
//
// has no fill-in when factored leaves first in that tree (each body and each joint a small
// block with one parent): the factorisation is linear in the number of joints, and each solve
// is one forward and one back substitution. The tree takes every row of its joints: the
// bilateral ones (a hinge's point and axis rows) and those with impulse caps (its muscle, its
// limit). A capped row is solved with the rest while it stays within its cap; one that would
// pass it is held at its cap and the others are solved again without it (the system factored
// again: a few dozen small blocks), until the set of held rows settles. The row pass keeps the
// contacts and friction; after each of its passes the tree takes its joints back to exactly what
// they ask, given what the contacts did.
//
// A velocity step that holds joints exactly still lets fast limbs drift off their anchors by
// about their turn squared times the step: after the bodies move, Project() closes the hinges'
// gaps with the same factorisation, moving each body by its share of the inverse mass
// (positions only, the velocities stay as solved).
//
// Bodies locked along some axes (a ragdoll kept to a plane) are solved in the directions they
// may move in. Joints that would close a loop, rows that act only along locked directions and
// breakable joints stay with the row pass. Internal to the physics module.
#pragma once
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <vector>

namespace eng::phys {

class JointTree {
public:
    static constexpr int kMaxDim = 6;
    static constexpr int kLanes = 8;  // a joint's rows, padded to whole groups of four

    // Takes the joint rows of one solver group (the solver's joint row pool and its
    // bodies, as set up for this step) and factors their system. Taken rows are marked so that
    // the row pass leaves them alone. False when there was nothing to take.
    bool Build(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& rows);
    // The taken rows of the group last built, met exactly (within their caps) against the
    // bodies' velocities now.
    // True when no capped row reached or left its cap: the solve is settled.
    bool Solve(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& rows);
    // After the bodies moved: the hinges of every group built this step closed by moving the
    // bodies, `passes` times. Then forgets the step.
    void Project(int passes);
    // After the last pass: the taken rows' impulses back into the row pool.
    void Finish(btConstraintArray& rows);
    void Clear();
    bool Empty() const { return groups.empty(); }
    // Whether the group last built left the row pass no joint row but those that act only along
    // directions its bodies may not move in (which change nothing).
    bool LeftNothing() const { return leftNothing; }

private:
    struct Body {
        Body() {}  // made every step: each field is written before it is read
        btRigidBody* body;
        int solverId;
        int dim;
        int axis[kMaxDim];         // free directions: 0-2 linear x, y, z; 3-5 angular
        double w[kMaxDim * kMaxDim];  // inverse mass over the free directions
        double winv[kMaxDim * kMaxDim];  // its inverse, kept while w stands (a factorisation's pivot)
        bool inverted;                   // winv is w's
        float* delta[kMaxDim];           // each free direction's velocity change in the solver body
        int node;
    };
    struct Joint {
        Joint() {}  // made every step: Build writes what it reads, and zeroes the lanes past the rows
        btTypedConstraint* constraint;
        int a, b;  // body slots, -1 for a body that does not move
        int rows;
        int row[kMaxDim];  // indices in the group's row pool
        double ja[kMaxDim * kMaxDim], jb[kMaxDim * kMaxDim];  // rows × the body's free directions
        alignas(16) double compliance[kLanes];  // zero past the rows, as are target and applied
        double error[kMaxDim];  // closing gaps: each row's gap
        bool capped[kMaxDim];   // a muscle or limit row, with impulse bounds
        double lower[kMaxDim], upper[kMaxDim];
        int held[kMaxDim];      // held at its upper (1) or lower (-1) bound, out of the solve
        int heldRows;           // how many are
        int kind[kMaxDim];      // closing gaps: anchors along world x, y, z (0-2) or axes across (3, 4)
        btVector3 linear[kMaxDim], angular[kMaxDim];  // the rows' directions on body A
        alignas(16) double target[kLanes];  // each row's right-hand side over its diagonal, fixed for the step
        int solverA, solverB;    // the rows' solver bodies, -1 where that side has none
        // The rows' directions as the row pass holds them, component e (body A linear x, y, z,
        // angular x, y, z, then body B's) of row k at direction[e][k], so that four rows are
        // measured at once; and the rows' impulses, kept here through the passes (Finish hands
        // them back).
        alignas(16) float direction[12][kLanes];
        alignas(16) float applied[kLanes];
        int node;
    };
    struct Node {
        Node() {}  // made every step: its blocks are written before they are read
        int parent;  // node index; -1 for a root. Parents come before their children.
        bool joint;
        int ref;     // joint or body slot
        int dim;
        double d[kMaxDim * kMaxDim], dinv[kMaxDim * kMaxDim];
        double h[kMaxDim * kMaxDim];  // the block (parent, this): parent's dim × this dim
        double l[kMaxDim * kMaxDim];  // h × dinv
        double lT[kMaxDim * kMaxDim], dinvT[kMaxDim * kMaxDim];  // the same, column by column
        double x[kLanes];
    };
    struct Group {
        int firstNode, endNode;    // in `nodes`, parents first
        int firstJoint, endJoint;  // in `joints`
        int firstBody, endBody;    // in `slots`
        int firstCapped, endCapped;  // in `cappedRows`
    };
    struct CappedRow {
        int joint, k;
    };
    // A node's part of a substitution, resolved for the block sizes it has now.
    struct Step {
        void (*forward)(const double* lT, const double* dinvT, double* x, double* parent);
        void (*back)(const double* l, const double* parent, double* x);  // null for a root
        const double *l, *lT, *dinvT;
        double *x, *parentX;
        // Where the solution goes once solved: a joint's free rows take it off their impulses
        // (sign -1), a body's directions add it to their velocity changes (+1).
        float* out[kLanes];
        int index[kLanes];
        int outs;
        double sign;
    };

    static bool FillInverseMass(Body& b);
    static double Residual(const Joint& j, int k, const btSolverBody* bodies);
    static void Residuals(const Joint& j, const btSolverBody* bodies, double* x);
    void Plan(const Group& g);
    void Push(const Joint& j, int k, double impulse, btSolverBody* bodies);
    double HingeRows(Joint& j);
    void HingeCompliance(Joint& j) const;
    double MeasureGaps(const Group& g);
    void SavePoses(const Group& g);
    void RestorePoses(const Group& g);
    int SlotOf(btAlignedObjectArray<btSolverBody>& bodies, int solverId, int firstBody);
    bool TakeRows(Joint& j, btConstraintArray& rows, int begin, int end);
    int Find(int slot);
    void Order(const Group& g);
    bool Factor(const Group& g);
    void Substitute(const Group& g, bool apply);
    void Release(const Group& g, btConstraintArray& rows);
    const double* Block(const Joint& j, int slot) const { return slot == j.a ? j.ja : j.jb; }

    std::vector<Body> slots;
    std::vector<Joint> joints;
    std::vector<Node> nodes;
    std::vector<CappedRow> cappedRows;
    std::vector<Step> steps;  // beside `nodes`
    const btSolverBody* plannedBodies = nullptr;
    int lockedRows = 0;  // of the group being built: rows skipped for acting along locked directions only
    bool leftNothing = false;  // the solver body pool `Body::delta` points into
    std::vector<Group> groups;
    // Scratch, reused every step.
    std::vector<int> slotOfSolverBody, unionParent, anchored, degree, firstEdge, edges, queue, reached;
    std::vector<int> savedIterations;
    std::vector<btTransform> poses;  // per slot: where the gap projection's last good pass left it
};

}  // namespace eng::phys
