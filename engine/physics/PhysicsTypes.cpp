/*
 * Resolves a hit's object through its collider and lists the component types given to reflection,
 * which is what lets scene files name them.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

// A default-constructed hit has no collider and gives null here.
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject : nullptr; }

void RegisterPhysicsTypes() {
    RegisterType<Rigidbody>();
    RegisterType<Collider>();
    RegisterType<BoxCollider>();
    RegisterType<SphereCollider>();
    RegisterType<CapsuleCollider>();
    RegisterType<MeshCollider>();
    RegisterType<Joint>();
    RegisterType<HingeJoint>();
    RegisterType<ConfigurableJoint>();
}

}  // namespace eng
