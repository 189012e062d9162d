// The Bullet world of a PhysicsWorld and its broadphase filter. Internal to the physics module.
#pragma once
#include <utility>
#include <vector>

#include "engine/physics/PhysicsState.h"
#include "engine/physics/RowSolver.h"
#include "engine/physics/SubstepWorld.h"

namespace eng::phys {

// Decides which pairs of collision objects the broadphase keeps: their layers must meet, two
// objects that never move never meet, solid objects that are both static or kinematic never
// meet (only triggers report those), parts of one body never meet, and ignored pairs never meet.
struct LayerFilter : btOverlapFilterCallback {
    const std::vector<std::pair<uint64_t, uint64_t>>* ignored = nullptr;  // sorted owner-id pairs
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The id of the component owning a collision object (the body or the collider), and the body
// it moves with.
uint64_t OwnerKey(const btCollisionObject* obj);
const Rigidbody* OwnerBody(const btCollisionObject* obj);

struct WorldState {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    RowSolver solver;
    SubstepWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    std::vector<std::pair<uint64_t, uint64_t>> ignoredObjects;
    // The forces the game applied for a fixed step, given again to each substep after the first
    // (Bullet clears them after each of its steps). Reused: the step allocates nothing.
    struct HeldForce {
        btRigidBody* body;
        btVector3 force, torque;
    };
    std::vector<HeldForce> heldForces;
};

}  // namespace eng::phys
