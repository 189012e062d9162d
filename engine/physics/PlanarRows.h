// The row pass for a group whose bodies all move in one plane: each moves only along y and z
// and turns only about x (a ragdoll kept to its lane), or does not move at all. Bullet's row
// kernel reads and writes every component of both bodies' velocities and of the row's
// directions, three quarters of which are zeros the locks put there; and it walks rows laid out
// for the general case, several cache lines each. Here the rows are packed once per solve into
// what they can act on (two linear components and one angular per body) and the passes run on
// the packed copy; the result goes back to Bullet's rows and bodies at the end.
//
// The arithmetic is the kernel's own, term for term and in the same order (a locked direction
// only ever adds an exact zero), so a solve gives the same bits as the general pass.
// Internal to the physics module.
#pragma once
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <vector>

namespace eng::phys {

// A row's impulse after a pass asks `delta` more, kept within its bounds (the upper one only
// with kUpper): stores it in `applied` and returns the change it made. Bullet's kernel, as
// both the general and the packed pass run it.
template <bool kUpper>
inline __attribute__((always_inline)) float ClampRow(float& applied, float delta, float lower, float upper) {
    const float old = applied;
    const float sum = old + delta;
    if (sum < lower) {
        applied = lower;
        return lower - old;
    }
    if (kUpper && sum > upper) {
        applied = upper;
        return upper - old;
    }
    applied = sum;
    return delta;
}

class PlanarRows {
public:
    struct Pools {
        btAlignedObjectArray<btSolverBody>& bodies;
        btConstraintArray& joints;
        btConstraintArray& contacts;
        btConstraintArray& frictions;
        btConstraintArray& rolling;
        btAlignedObjectArray<int>& jointOrder;
        btAlignedObjectArray<int>& contactOrder;
        btAlignedObjectArray<int>& frictionOrder;
    };
    // Packs the group; false (nothing packed) when some body may move out of the plane, or the
    // group holds a constraint that solves itself outside the rows.
    bool Pack(const Pools& pools, btTypedConstraint** constraints, int numConstraints);
    // One pass over the packed rows, as the general pass orders them; the largest squared
    // impulse change, as the general pass reports it.
    btScalar Pass(int iteration, int contactIterations);
    // Writes impulses, limits and body velocity changes back.
    void Unpack(const Pools& pools);

    struct Body {
        float vy, vz, wx;  // the velocity change so far
    };
    // What a pass reads and writes of a row; the rest stays in Bullet's row.
    struct Row {
        float rhs, cfm, jacInv, lower, upper, applied;
        float ny[2], nz[2], rx[2];  // directions on body A and B: linear y, z and angular x
        float ky[2], kz[2], ax[2];  // the impulse's effect on each: inverse mass times direction
        int read[2], write[2];      // packed bodies; one that does not move reads zeros and writes to a sink
        int limitFrom;              // friction: the packed contact whose impulse bounds it
        int iterations;             // joints: passes it takes part in
        float friction;
        double toImpulse;           // 1 / jacInv, for the pass's residual
    };

private:
    static bool InPlane(const btSolverBody& b);
    void Add(btSolverConstraint& c, const btAlignedObjectArray<btSolverBody>& pool);

    std::vector<Body> bodies;  // [0]: zeros, [1]: the sink, then the moving bodies
    std::vector<Row> rows;
    std::vector<btSolverConstraint*> sources;
    std::vector<int> packedBody, contactAt;
    int firstContact = 0, firstFriction = 0, firstRolling = 0;
};

}  // namespace eng::phys
