#include "engine/physics/SubstepWorld.h"

namespace eng::phys {

void SubstepWorld::integrateTransforms(btScalar timeStep) {
    auto& motions = rows.Motions();
    if (motions.empty()) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        rows.AfterIntegration();
        return;
    }
    // Swap each body's end velocity for its mean one while Bullet moves it, and back.
    for (RowSolver::Motion& m : motions) {
        btVector3 linear = m.body->getLinearVelocity(), angular = m.body->getAngularVelocity();
        m.body->setLinearVelocity(m.linear);
        m.body->setAngularVelocity(m.angular);
        m.linear = linear;
        m.angular = angular;
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    for (const RowSolver::Motion& m : motions) {
        m.body->setLinearVelocity(m.linear);
        m.body->setAngularVelocity(m.angular);
    }
    motions.clear();
}

}  // namespace eng::phys
