// What the physics keeps per component on the Bullet side: the collision objects, shapes and
// constraints, and the settings last handed to Bullet so edits can be noticed before a step.
// Internal to the physics module.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {
class Collider;
class Rigidbody;
class Joint;
class PhysicsWorld;
}  // namespace eng

namespace eng::phys {

// btCollisionObject::getUserIndex() of the objects we make, naming what getUserPointer() is.
enum ObjectKind { kBodyObject = 1, kColliderObject = 2 };

constexpr int kMaxShapeParams = 8;

struct ColliderState {
    PhysicsWorld* physics = nullptr;
    bool registered = false;
    bool needsAttach = true;      // find the body again and build the shape
    Rigidbody* attached = nullptr;  // the body whose compound holds this collider
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers have their own
    bool inWorld = false;
    btTransform localInBody = btTransform::getIdentity();  // shape frame in the body's object frame
    btTransform shapeOffset = btTransform::getIdentity();  // shape frame in the collider's object frame
    int partIndex = -1;  // index in the body's compound
    std::array<float, kMaxShapeParams + 4> builtParams{};
    int builtParamCount = -1;
    int layer = -1;
    Vec3 seenPosition{0};
    Quat seenRotation{1, 0, 0, 0};
    uint64_t seenStamp = 0;  // Transform::StampNow() when the pose was seen
};

struct RigidbodyState {
    PhysicsWorld* physics = nullptr;
    bool registered = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<Collider*> parts;     // solid colliders, in compound order
    std::vector<Collider*> triggers;  // trigger colliders following this body
    bool shapeDirty = true;
    bool inWorld = false;
    btTransform comLocal = btTransform::getIdentity();  // centre-of-mass frame in the object frame
    btTransform comLocalInv = btTransform::getIdentity();
    btVector3 unitInertia{0, 0, 0};  // principal inertia for a mass of 1
    int depth = 0;
    Rigidbody* parentBody = nullptr;  // the body on the object's parent, if any (as last sorted)
    int layer = -1;
    // Settings last applied to Bullet.
    float mass = -1, drag = -1, angularDrag = -1, dampingStep = -1;
    bool kinematic = false, gravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    // The object's pose as last written or seen, to notice game code moving it.
    Vec3 seenPosition{0};
    Quat seenRotation{1, 0, 0, 0};
    uint64_t seenStamp = 0;  // Transform::StampNow() when the pose was seen
    Vec3 velocityBeforeStep{0};
    bool hasKinematicTarget = false;
    btTransform kinematicTarget = btTransform::getIdentity();
};

struct JointState {
    PhysicsWorld* physics = nullptr;
    bool registered = false;
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* body = nullptr;       // the joint's own body (Bullet's A)
    Rigidbody* connected = nullptr;  // null: the joint holds on to the world
    ObjectId connectedId;
    bool framesKnown = false;
    btTransform frameInBody = btTransform::getIdentity();       // joint frame in the body's object frame
    btTransform frameInConnected = btTransform::getIdentity();  // ... in the connected object's frame, or the world
    bool broken = false;
    // The anchor in each body's centre-of-mass frame (the connected one's: world when none).
    btVector3 anchorInA{0, 0, 0}, anchorInB{0, 0, 0};
};

// The object frame of a body from its centre-of-mass frame, and back.
inline btTransform ObjectFrame(const RigidbodyState& s) { return s.body->getCenterOfMassTransform() * s.comLocalInv; }

}  // namespace eng::phys
