// One physics step: edits and moved transforms to Bullet, joints, the step, transforms back,
// contact events.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldState.h"

namespace eng {

using namespace phys;

namespace {
// Bullet damps by v *= (1 - d)^dt; our drag shrinks the velocity by drag × dt per step.
float BulletDamping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    float keep = std::max(0.0f, 1 - drag * dt);
    return std::clamp(1 - std::pow(keep, 1 / dt), 0.0f, 1.0f);
}

// Whether the object's world pose differs from the one last seen, which it then becomes. Reading
// it walks the parent chain, so an object that nothing wrote since is taken as it was.
bool SeePose(const Transform& t, Vec3& seenPosition, Quat& seenRotation, uint64_t& seenStamp) {
    if (!t.ChangedSince(seenStamp)) return false;
    seenStamp = Transform::StampNow();
    const Vec3 p = t.GetPosition();
    const Quat q = t.GetRotation();
    if (p == seenPosition && q == seenRotation) return false;
    seenPosition = p;
    seenRotation = q;
    return true;
}

// Refreshes a collision object's broadphase box after it moved, unless the move left the box as
// it was (a coin spinning about its own axis): Bullet would take the object out of the
// broadphase's resting set and look for its pairs again every step, for no change.
void RefreshBox(btCollisionWorld& world, btCollisionObject& o) {
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (proxy) {
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        // As Bullet widens it, for contacts about to form.
        const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        if (lo - reach == proxy->m_aabbMin && hi + reach == proxy->m_aabbMax) return;
    }
    world.updateSingleAabb(&o);
}

btVector3 Factor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return btVector3(HasAny(c, x) ? 0 : 1, HasAny(c, y) ? 0 : 1, HasAny(c, z) ? 0 : 1);
}
}  // namespace

void PhysicsWorld::ApplyBodySettings(Rigidbody& rb, float dt) {
    RigidbodyState& s = rb.State();
    btRigidBody& b = *s.body;
    bool kinematicChanged = rb.isKinematic != s.kinematic;
    if (kinematicChanged || rb.mass != s.mass) {
        float mass = std::max(rb.mass, 1e-6f);
        if (rb.isKinematic) {
            b.setMassProps(0, btVector3(0, 0, 0));
            b.setCollisionFlags((b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT);
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            b.setMassProps(mass, s.unitInertia * mass);
            b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            if (kinematicChanged) {
                // Whatever the kinematic motion was, the body starts from rest where it is.
                b.setLinearVelocity(btVector3(0, 0, 0));
                b.setAngularVelocity(btVector3(0, 0, 0));
                b.setInterpolationWorldTransform(b.getWorldTransform());
                b.forceActivationState(ACTIVE_TAG);
                b.setDeactivationTime(0);
            }
        }
        b.updateInertiaTensor();
        s.mass = rb.mass;
        s.kinematic = rb.isKinematic;
        s.gravity = !rb.useGravity;  // mass changes the weight: set gravity again below
        if (kinematicChanged && s.inWorld) {
            // Which pairs exist depends on being kinematic: re-enter the broadphase.
            DetachJointsOf(rb);
            RemoveBodyFromWorld(rb);
            AddBodyToWorld(rb);
        }
    }
    if (rb.useGravity != s.gravity) {
        b.setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        s.gravity = rb.useGravity;
    }
    if (rb.drag != s.drag || rb.angularDrag != s.angularDrag || dt != s.dampingStep) {
        b.setDamping(BulletDamping(rb.drag, dt), BulletDamping(rb.angularDrag, dt));
        s.drag = rb.drag;
        s.angularDrag = rb.angularDrag;
        s.dampingStep = dt;
    }
    if (rb.constraints != s.constraints) {
        using C = RigidbodyConstraints;
        btVector3 lin = Factor(rb.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
        btVector3 ang = Factor(rb.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
        b.setLinearFactor(lin);
        b.setAngularFactor(ang);
        b.setLinearVelocity(b.getLinearVelocity() * lin);
        b.setAngularVelocity(b.getAngularVelocity() * ang);
        s.constraints = rb.constraints;
    }
    if (rb.collisionDetectionMode != s.detection) {
        if (rb.collisionDetectionMode == CollisionDetectionMode::Discrete) {
            b.setCcdMotionThreshold(0);
            b.setCcdSweptSphereRadius(0);
        } else {
            // Sweep only when a step moves the body by more than half its thinnest extent.
            btVector3 lo, hi;
            b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 e = (hi - lo) * 0.5f;
            float r = std::max(0.01f, std::min({e.x(), e.y(), e.z()}));
            b.setCcdMotionThreshold(r);
            b.setCcdSweptSphereRadius(r * 0.8f);
        }
        s.detection = rb.collisionDetectionMode;
    }
}

void PhysicsWorld::ApplySettings(Rigidbody& rb) {
    if (rb.State().body) ApplyBodySettings(rb, lastDt);
}

void PhysicsWorld::Teleport(Rigidbody& rb) {
    RigidbodyState& s = rb.State();
    if (!s.body) return;
    Transform& t = rb.transform();
    s.seenPosition = t.GetPosition();
    s.seenRotation = t.GetRotation();
    s.seenStamp = Transform::StampNow();
    btTransform x = ToBt(s.seenPosition, s.seenRotation) * s.comLocal;
    s.body->setWorldTransform(x);
    s.body->setInterpolationWorldTransform(x);
    s.hasKinematicTarget = false;
    if (!rb.isKinematic) s.body->activate();
    if (s.inWorld) bt->world.updateSingleAabb(s.body.get());
    for (Collider* c : s.triggers)
        if (c->State().object) {
            c->State().object->setWorldTransform(x * s.comLocalInv * c->State().localInBody);
            bt->world.updateSingleAabb(c->State().object.get());
        }
}

void PhysicsWorld::PushMovedTransforms() {
    for (Collider* c : colliders) {
        ColliderState& s = c->State();
        if (ShapeChanged(*c)) {
            s.needsAttach = true;
            dirty = true;
        }
    }
    Prepare();
    for (Rigidbody* rb : bodies) {
        RigidbodyState& s = rb->State();
        if (!s.body) continue;
        ApplyBodySettings(*rb, lastDt);
        if ((rb->gameObject->layer & 31) != s.layer && s.inWorld) {
            s.layer = rb->gameObject->layer & 31;
            RefreshFilter(*s.body, s.layer, false);
        }
        if (SeePose(rb->transform(), s.seenPosition, s.seenRotation, s.seenStamp)) {
            Teleport(*rb);
        } else if (s.hasKinematicTarget) {
            s.body->setWorldTransform(s.kinematicTarget);  // Bullet derives the velocity from the move
        }
        s.velocityBeforeStep = ToVec3(s.body->getLinearVelocity());
    }
    for (Collider* c : colliders) {
        ColliderState& s = c->State();
        if (!s.object || s.attached) continue;
        if ((c->gameObject->layer & 31) != s.layer) {
            s.layer = c->gameObject->layer & 31;
            RefreshFilter(*s.object, s.layer, false);
        }
        if (SeePose(c->transform(), s.seenPosition, s.seenRotation, s.seenStamp)) {
            s.object->setWorldTransform(ToBt(s.seenPosition, s.seenRotation) * s.shapeOffset);
            RefreshBox(bt->world, *s.object);
        }
    }
}

void PhysicsWorld::PullBodyTransforms() {
    for (Rigidbody* rb : bodiesByDepth) {
        RigidbodyState& s = rb->State();
        if (!s.inWorld) continue;
        bool moved = rb->isKinematic ? s.hasKinematicTarget : s.body->isActive();
        s.hasKinematicTarget = false;
        if (!moved) continue;
        btTransform pose = s.body->getCenterOfMassTransform() * s.comLocalInv;
        Transform& t = rb->transform();
        // Parents are written first, so what reads back now is final. A ragdoll's limb hangs
        // under the body just written: its rotation as read back stands for the parent's.
        GameObject* up = t.Parent();
        const Rigidbody* above = s.parentBody;
        const bool aboveSeen = above && up == above->gameObject && !up->transform.ChangedSince(above->State().seenStamp);
        const Quat parentRotation = !up ? Quat(1, 0, 0, 0) : aboveSeen ? above->State().seenRotation : up->transform.GetRotation();
        s.seenRotation = t.SetPositionAndRotation(ToVec3(pose.getOrigin()), ToQuat(pose.getRotation()), parentRotation);
        s.seenPosition = t.GetPosition();
        s.seenStamp = Transform::StampNow();
        if (!rb->isKinematic) bt->world.updateSingleAabb(s.body.get());  // queries see the new pose
        for (Collider* c : s.triggers)
            if (c->State().object) {
                c->State().object->setWorldTransform(pose * c->State().localInBody);
                bt->world.updateSingleAabb(c->State().object.get());
            }
    }
}

// ---- joints ----

void PhysicsWorld::DetachJoint(Joint& j) {
    JointState& s = j.State();
    if (s.constraint) bt->world.removeConstraint(s.constraint.get());
    s.constraint.reset();
    s.body = nullptr;
    s.connected = nullptr;
}

void PhysicsWorld::DetachJointsOf(Rigidbody& rb) {
    for (Joint* j : joints)
        if (j->State().constraint && (j->State().body == &rb || j->State().connected == &rb)) DetachJoint(*j);
}

namespace {
// A frame at p whose X axis is `axis`.
btTransform AxisFrame(const btVector3& p, const btVector3& axis) {
    btVector3 x = axis.fuzzyZero() ? btVector3(1, 0, 0) : axis.normalized();
    btVector3 y, z;
    btPlaneSpace1(x, y, z);
    z = x.cross(y);
    return btTransform(btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()), p);
}
}  // namespace

void PhysicsWorld::AttachJoint(Joint& j) {
    JointState& s = j.State();
    Rigidbody* a = j.gameObject->GetComponent<Rigidbody>();
    Rigidbody* b = j.connectedBody.Get();
    if (!a || !a->State().inWorld || a == b) return;
    if (j.connectedBody.Id() != ObjectId{} && (!b || !b->State().inWorld)) return;
    if (!s.framesKnown || s.connectedId != j.connectedBody.Id()) {
        btTransform pa = ObjectFrame(a->State());
        btVector3 anchorWorld = ToBt(j.transform().TransformPoint(j.anchor));
        btVector3 axisWorld = ToBt(j.transform().TransformDirection(j.axis));
        btTransform world = AxisFrame(anchorWorld, axisWorld);
        s.frameInBody = pa.inverse() * world;
        s.frameInConnected = b ? ObjectFrame(b->State()).inverse() * world : world;
        s.framesKnown = true;
        s.connectedId = j.connectedBody.Id();
    }
    btTransform fa = a->State().comLocalInv * s.frameInBody;
    btTransform fb = b ? b->State().comLocalInv * s.frameInConnected : s.frameInConnected;
    s.anchorInA = fa.getOrigin();
    s.anchorInB = fb.getOrigin();
    s.constraint = j.CreateConstraint(*a->State().body, b ? b->State().body.get() : nullptr, fa, fb);
    if (j.solverIterations > 0) s.constraint->setOverrideNumSolverIterations(j.solverIterations);
    bt->world.addConstraint(s.constraint.get(), !j.enableCollision);
    s.body = a;
    s.connected = b;
}

void PhysicsWorld::UpdateJoints(float dt) {
    for (Joint* j : joints) {
        JointState& s = j->State();
        if (s.constraint && s.connectedId != j->connectedBody.Id()) {
            DetachJoint(*j);
            s.framesKnown = false;
        }
        if (!s.constraint) AttachJoint(*j);
        if (!s.constraint) continue;
        int iterations = j->solverIterations > 0 ? j->solverIterations : -1;
        if (s.constraint->getOverrideNumSolverIterations() != iterations) s.constraint->setOverrideNumSolverIterations(iterations);
        j->BeforeStep(dt);
    }
}

namespace {
// How much of a correction a body takes: its share of the pair's inverse mass, along the
// directions it may move in.
btVector3 Share(const btRigidBody& body, btScalar weight) { return body.getLinearFactor() * weight; }
}  // namespace

void PhysicsWorld::ProjectJoints() {
    // A few passes: in a chain, closing one joint opens its neighbours a little.
    constexpr int kPasses = 4;
    for (int pass = 0; pass < kPasses; ++pass) {
        bool moved = false;
        for (Joint* j : joints) {
            float limit = j->ProjectionDistance();
            JointState& s = j->State();
            if (limit <= 0 || !s.constraint || !s.connected) continue;
            btRigidBody& a = *s.body->State().body;
            btRigidBody& b = *s.connected->State().body;
            btScalar wa = a.isStaticOrKinematicObject() ? 0 : a.getInvMass();
            btScalar wb = b.isStaticOrKinematicObject() ? 0 : b.getInvMass();
            if (wa + wb <= 0) continue;
            btVector3 gap = b.getCenterOfMassTransform() * s.anchorInB - a.getCenterOfMassTransform() * s.anchorInA;
            if (gap.length2() <= limit * limit) continue;
            btTransform ta = a.getCenterOfMassTransform(), tb = b.getCenterOfMassTransform();
            ta.getOrigin() += gap * Share(a, wa / (wa + wb));
            tb.getOrigin() -= gap * Share(b, wb / (wa + wb));
            a.setCenterOfMassTransform(ta);
            b.setCenterOfMassTransform(tb);
            moved = true;
        }
        if (!moved) break;
    }
}

// ---- the step ----

void PhysicsWorld::FixedStep(double dt) {
    float step = static_cast<float>(dt);
    if (step <= 0) return;
    lastDt = step;
    PushMovedTransforms();
    const float sub = step / static_cast<float>(substeps);
    if (substeps > 1) {
        bt->heldForces.clear();
        for (Rigidbody* rb : bodies)
            if (btRigidBody* b = rb->State().body.get(); b && !b->isStaticOrKinematicObject())
                bt->heldForces.push_back({b, b->getTotalForce(), b->getTotalTorque()});
    }
    for (int i = 0; i < substeps; ++i) {
        if (i > 0)
            for (const phys::WorldState::HeldForce& f : bt->heldForces) {
                f.body->applyCentralForce(f.force);
                f.body->applyTorque(f.torque);
            }
        UpdateJoints(sub);
        bt->world.stepSimulation(sub, 0, sub);  // exactly one step of sub
        ProjectJoints();
    }
    ++stepCount;
    PullBodyTransforms();
    contacts->Collect(bt->dispatcher, contactOffset);
    contacts->Deliver(engine.world);
}

}  // namespace eng
