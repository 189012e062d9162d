// Bullet's world with two changes. For substepped solves: a body the solver stepped in
// substeps is moved to where the substeps left it (continuous collision still sweeping that
// motion), then keeps the velocity it ended with. For continuous collision: a body's sweep is
// left out of a step when nothing it could hit lies anywhere near its path (Bullet would walk
// the broadphase for every fast body, twice a step, to find what a box test rules out), which
// changes no result: a sweep that finds nothing moves nothing. Internal to the physics module.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/RowSolver.h"

namespace eng::phys {

class SubstepWorld : public btDiscreteDynamicsWorld {
public:
    SubstepWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, RowSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), rows(*solver), tree(*broadphase) {}

protected:
    void integrateTransforms(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;

private:
    // Turns off, until RestoreSweeps, the sweep of every fast body with nothing to hit on its
    // way over timeStep at the velocities it has now.
    void HoldBackIdleSweeps(btScalar timeStep);
    void RestoreSweeps();
    // Bullet's predictive contacts; with every sweep held back, only what its pass would do
    // without one: it would predict each body's motion only to find none fast enough.
    void CreatePredictiveContacts(btScalar timeStep);
    // Bullet's integration, with the idle sweeps held back.
    void MoveBodies(btScalar timeStep);
    bool AnythingToHit(btRigidBody& body, const btDbvtVolume& path);

    RowSolver& rows;
    btDbvtBroadphase& tree;
    struct Held {
        btRigidBody* body;
        btScalar threshold;
    };
    struct Sweep {
        btRigidBody* body;
        btDbvtVolume path;
    };
    // Reused: the step allocates nothing.
    std::vector<Held> held;
    std::vector<Sweep> sweeping;
    std::vector<const btDbvtNode*> nearby;
    bool sweepsLeft = false;  // after HoldBackIdleSweeps: whether Bullet may still sweep a body
};

}  // namespace eng::phys
