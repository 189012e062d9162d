// Bullet's world with one change for substepped solves: a body the solver stepped in substeps
// is moved to where the substeps left it (continuous collision still sweeping that motion),
// then keeps the velocity it ended with. Internal to the physics module.
#pragma once
#include <btBulletDynamicsCommon.h>

#include "engine/physics/RowSolver.h"

namespace eng::phys {

class SubstepWorld : public btDiscreteDynamicsWorld {
public:
    SubstepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, RowSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), rows(*solver) {}

protected:
    void integrateTransforms(btScalar timeStep) override;

private:
    RowSolver& rows;
};

}  // namespace eng::phys
