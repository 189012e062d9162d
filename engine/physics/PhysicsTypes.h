// The small value types of the physics module: force modes, collision detection modes, the
// per-axis locks of a body, surface materials, joint settings, contacts and query hits.
// Scene files name the enums by their value names ("Impulse", "FreezeRotation"); lock sets
// that have no name are written as their integer.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// How hard the physics tries not to let a fast body pass through thin geometry. Bullet knows
// one swept test; every continuous mode uses it, discrete turns it off.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

// Locks in world axes. Values combine as bit flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
inline RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
inline bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) != RigidbodyConstraints::None; }

// Whether a query sees trigger colliders; UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Surface of a collider. Two touching surfaces combine by multiplying friction and bounciness.
struct PhysicMaterial {
    ENG_RECORD(PhysicMaterial)
    float friction = 0.6f;
    float bounciness = 0;
    bool operator==(const PhysicMaterial&) const = default;
    static void Reflect(TypeBuilder<PhysicMaterial>& t) {
        t.Field("friction", &PhysicMaterial::friction).Field("bounciness", &PhysicMaterial::bounciness);
    }
};

// A hinge muscle: `spring` is the strongest torque it exerts (N·m), `damper` slows the approach
// (the servo's time constant grows by damper / spring seconds), `targetPosition` in degrees.
struct JointSpring {
    ENG_RECORD(JointSpring)
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;
    bool operator==(const JointSpring&) const = default;
    static void Reflect(TypeBuilder<JointSpring>& t) {
        t.Field("spring", &JointSpring::spring).Field("damper", &JointSpring::damper).Field("targetPosition", &JointSpring::targetPosition);
    }
};

struct JointLimits {
    ENG_RECORD(JointLimits)
    float min = 0;  // degrees
    float max = 0;
    bool operator==(const JointLimits&) const = default;
    static void Reflect(TypeBuilder<JointLimits>& t) { t.Field("min", &JointLimits::min).Field("max", &JointLimits::max); }
};

// A velocity motor: turns the hinge at targetVelocity (degrees per second) with at most `force` N·m.
struct JointMotor {
    ENG_RECORD(JointMotor)
    float targetVelocity = 0;
    float force = 0;
    bool operator==(const JointMotor&) const = default;
    static void Reflect(TypeBuilder<JointMotor>& t) { t.Field("targetVelocity", &JointMotor::targetVelocity).Field("force", &JointMotor::force); }
};

// A configurable joint's drive: torque = positionSpring × (rest − angle) + positionDamper ×
// (target rate − rate), at most maximumForce N·m.
struct JointDrive {
    ENG_RECORD(JointDrive)
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = 3.402823e38f;
    bool operator==(const JointDrive&) const = default;
    static void Reflect(TypeBuilder<JointDrive>& t) {
        t.Field("positionSpring", &JointDrive::positionSpring)
            .Field("positionDamper", &JointDrive::positionDamper)
            .Field("maximumForce", &JointDrive::maximumForce);
    }
};

// One point of a contact, seen from the receiver: the normal points from the other collider
// toward this one; separation is negative while the shapes overlap.
struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;
};

// A contact as a collision callback receives it. The pointers are valid during the call only;
// keep handles to remember them.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, or null when it is static
    GameObject* gameObject = nullptr;  // the other collider's object
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity{0};  // the other body's velocity minus this one's, before the step
    Vec3 impulse{0};           // total impulse the solver applied at the contact points this step

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject() const;
};

}  // namespace eng

ENG_ENUM(eng::ForceMode, {{"Force", 0}, {"Acceleration", 5}, {"Impulse", 1}, {"VelocityChange", 2}})
ENG_ENUM(eng::CollisionDetectionMode, {{"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}, {"ContinuousSpeculative", 3}})
ENG_ENUM(eng::RigidbodyConstraints, {{"None", 0},
                                     {"FreezePositionX", 2},
                                     {"FreezePositionY", 4},
                                     {"FreezePositionZ", 8},
                                     {"FreezeRotationX", 16},
                                     {"FreezeRotationY", 32},
                                     {"FreezeRotationZ", 64},
                                     {"FreezePosition", 14},
                                     {"FreezeRotation", 112},
                                     {"FreezeAll", 126}})
ENG_ENUM(eng::QueryTriggerInteraction, {{"UseGlobal", 0}, {"Ignore", 1}, {"Collide", 2}})

namespace eng {
// Registers the physics component types with reflection (scene files can then name them).
void RegisterPhysicsTypes();
}  // namespace eng
