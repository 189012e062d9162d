/*
 * Connects the component to its Bullet body. Registration with the physics world follows enabling
 * and disabling, and the accessors reach the body through Ready, which first brings it up to date
 * with the component's fields. While there is no body, reads fall back to zero or to the
 * transform, and velocity changes and forces are dropped. Kinematic bodies ignore velocities and
 * forces too; they are driven by a target pose stored in the shared state.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using phys::ToBt;
using phys::ToQuat;
using phys::ToVec3;

Rigidbody::Rigidbody() : state(std::make_unique<phys::RigidbodyState>()) {}

Rigidbody::~Rigidbody() {
    // Covers a component destroyed while still registered. It runs before the state is freed, so
    // the physics can still use that state while unregistering.
    if (state->registered && state->physics) state->physics->Unregister(*this);
}

void Rigidbody::OnEnable() {
    state->physics = &PhysicsWorld::Of(gameObject->GetWorld().GetEngine());
    state->physics->Register(*this);
}

void Rigidbody::OnDisable() {
    if (state->physics) state->physics->Unregister(*this);
}

btRigidBody* Rigidbody::Ready() const {
    if (!state->registered || !state->physics) return nullptr;
    state->physics->Prepare();
    // Getters are const but still push pending field edits into Bullet, hence the cast. The body
    // pointer is read last, after both calls have had their chance to set it up.
    state->physics->ApplySettings(const_cast<Rigidbody&>(*this));
    return state->body.get();
}

btRigidBody* Rigidbody::Bullet() const { return Ready(); }

Vec3 Rigidbody::GetVelocity() const {
    btRigidBody* b = Ready();
    return b ? ToVec3(b->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (btRigidBody* b = Ready(); b && !isKinematic) {
        // The factor clears locked axes: with factor (0, 1, 1), a velocity of (3, 2, 0) becomes
        // (0, 2, 0).
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        // Setting zero does not wake a sleeping body.
        if (v != Vec3(0)) b->activate();
    }
}

Vec3 Rigidbody::GetAngularVelocity() const {
    btRigidBody* b = Ready();
    return b ? ToVec3(b->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (btRigidBody* b = Ready(); b && !isKinematic) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        if (w != Vec3(0)) b->activate();
    }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
    btRigidBody* b = Ready();
    // Bullet wants the offset from the centre of mass in world axes and returns v + w × offset.
    // Turning at (0, 0, 2), a point 1 along x adds (0, 2, 0).
    return b ? ToVec3(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition())) : Vec3(0);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    btRigidBody* b = Ready();
    return b ? ToVec3(b->getCenterOfMassPosition()) : transform().GetPosition();
}

Vec3 Rigidbody::GetPosition() const {
    btRigidBody* b = Ready();
    // Bullet's own transform sits at the centre of mass, so the object's frame has to be derived
    // from it; b serves only as the null test.
    return b ? ToVec3(phys::ObjectFrame(*state).getOrigin()) : transform().GetPosition();
}

Quat Rigidbody::GetRotation() const {
    btRigidBody* b = Ready();
    return b ? ToQuat(phys::ObjectFrame(*state).getRotation()) : transform().GetRotation();
}

void Rigidbody::SetPosition(const Vec3& p) {
    // The transform comes first because Teleport is handed no pose of its own. Without a body this
    // is the whole effect.
    transform().SetPosition(p);
    if (Ready()) state->physics->Teleport(*this);
}

void Rigidbody::SetRotation(const Quat& q) {
    transform().SetRotation(q);
    if (Ready()) state->physics->Teleport(*this);
}

void Rigidbody::MovePosition(const Vec3& p) {
    btRigidBody* b = Ready();
    if (!b || !isKinematic) {
        SetPosition(p);
        return;
    }
    // The target is stored as a centre-of-mass frame, so it is turned back into the object's frame
    // for editing. Starting from a pending target lets MovePosition and MoveRotation combine: the
    // second call keeps what the first one set.
    btTransform target = state->hasKinematicTarget ? state->kinematicTarget * state->comLocalInv : phys::ObjectFrame(*state);
    target.setOrigin(ToBt(p));
    state->kinematicTarget = target * state->comLocal;
    state->hasKinematicTarget = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
    btRigidBody* b = Ready();
    if (!b || !isKinematic) {
        SetRotation(q);
        return;
    }
    btTransform target = state->hasKinematicTarget ? state->kinematicTarget * state->comLocalInv : phys::ObjectFrame(*state);
    target.setRotation(ToBt(glm::normalize(q)));
    // The object turns about its own origin, so the centre of mass can move as well: with an
    // offset of (0, 1, 0), a quarter turn about x takes it to (0, 0, 1) from the origin.
    state->kinematicTarget = target * state->comLocal;
    state->hasKinematicTarget = true;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    btRigidBody* b = Ready();
    if (!b || isKinematic) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        case ForceMode::Acceleration: b->applyCentralForce(f * mass); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        // Bullet applies the linear factor inside its force and impulse calls; a velocity set
        // directly needs it here, or locked axes would move.
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor()); break;
    }
    b->activate();
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { AddForce(GetRotation() * force, mode); }

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* b = Ready();
    if (!b || isKinematic) return;
    btVector3 t = ToBt(torque);
    // Acceleration and velocity change ignore the inertia: the torque that gives this angular
    // acceleration is I·t in world axes.
    auto inertiaTimes = [b](const btVector3& v) {
        const btMatrix3x3& r = b->getWorldTransform().getBasis();
        btVector3 inv = b->getInvInertiaDiagLocal();
        btVector3 local = v * r;  // into the principal frame
        // A zero inverse means the body cannot be turned about that principal axis, so it gets no
        // torque instead of a division by zero. Inverses (0.5, 0.25, 1) turn (1, 1, 1) into (2, 4,
        // 1).
        btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0, inv.z() > 0 ? local.z() / inv.z() : 0);
        return r * scaled;
    };
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Acceleration: b->applyTorque(inertiaTimes(t)); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor()); break;
    }
    b->activate();
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { AddTorque(GetRotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& p, ForceMode mode) {
    btRigidBody* b = Ready();
    if (!b || isKinematic) return;
    btVector3 f = ToBt(force);
    btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, rel); break;
        case ForceMode::Acceleration: b->applyForce(f * mass, rel); break;
        case ForceMode::Impulse: b->applyImpulse(f, rel); break;
        // The mass cancels for the linear part only: with mass 2, a change of 3 is an impulse of 6
        // and moves the centre at 3. The spin it causes still depends on the inertia.
        case ForceMode::VelocityChange: b->applyImpulse(f * mass, rel); break;
    }
    b->activate();
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = Ready(); b && !isKinematic) {
        // Velocities are cleared first so that the body does not resume its old motion when woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Ready(); b && !isKinematic) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Ready();
    return b && !isKinematic && !b->isActive();
}

}  // namespace eng
