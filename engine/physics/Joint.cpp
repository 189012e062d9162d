/*
 * Registers a joint with the physics world while it is enabled and gives access to its Bullet
 * constraint. Constraint() runs Prepare first on a registered joint, and callers must still expect
 * null.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

Joint::Joint() : state(std::make_unique<phys::JointState>()) {}

Joint::~Joint() {
    if (state->registered && state->physics) state->physics->Unregister(*this);
}

void Joint::OnEnable() {
    state->physics = &PhysicsWorld::Of(gameObject->GetWorld().GetEngine());
    state->physics->Register(*this);
}

void Joint::OnDisable() {
    if (state->physics) state->physics->Unregister(*this);
}

btTypedConstraint* Joint::Constraint() const {
    if (state->registered && state->physics) state->physics->Prepare();
    return state->constraint.get();
}

}  // namespace eng
