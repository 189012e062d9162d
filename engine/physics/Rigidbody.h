// A rigid body: puts its object under the physics. The physics moves the object after every
// step; moving the object's transform from game code teleports the body before the next step
// (velocities kept), and so do SetPosition/SetRotation. MovePosition/MoveRotation move a
// kinematic body smoothly during the next step, so it pushes what it meets.
//
// The settings are plain fields; edits take effect before the next step. Locks
// (`constraints`) hold world axes: a locked axis keeps its velocity at zero. A kinematic body
// follows only its transform and keeps its pose when the switch is turned on or off. Forces and
// torques act during the next step (Force, Acceleration) or change the velocity at once
// (Impulse, VelocityChange).
#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;

namespace eng {

namespace phys {
struct RigidbodyState;
}

class Rigidbody : public Component {
    ENG_COMPONENT(Rigidbody, Component)
public:
    float mass = 1;
    float drag = 0;            // per second: velocity shrinks by drag × dt each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Rigidbody();
    ~Rigidbody() override;

    Vec3 GetVelocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 GetAngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vec3& w);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    Vec3 WorldCenterOfMass() const;

    Vec3 GetPosition() const;  // the object's position as the body has it
    Quat GetRotation() const;
    void SetPosition(const Vec3& p);  // teleports body and object at once
    void SetRotation(const Quat& q);
    void MovePosition(const Vec3& p);  // kinematic: reach p by the end of the next step; else teleport
    void MoveRotation(const Quat& q);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);  // in the object's axes
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
            .Field("constraints", &Rigidbody::constraints)
            .Method("Sleep", &Rigidbody::Sleep)
            .Method("WakeUp", &Rigidbody::WakeUp);
    }

    // The Bullet body (built on first need), for the physics module and benchmarks.
    btRigidBody* Bullet() const;
    phys::RigidbodyState& State() const { return *state; }

private:
    btRigidBody* Ready() const;  // the body with pending edits applied, or null outside a physics world
    std::unique_ptr<phys::RigidbodyState> state;
};

}  // namespace eng
