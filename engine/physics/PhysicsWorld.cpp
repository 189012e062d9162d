/*
 * Keeps the lists of registered bodies, colliders and joints in step with a Bullet world, and
 * decides which pairs of objects may meet. Registering a component only records it; for bodies and
 * colliders it also sets flags, and Prepare later turns the flagged work into Bullet objects.
 * Unregistering acts at once, taking apart whatever refers to an object before freeing it. Layer
 * masks and ignored pairs reach Bullet through the broadphase filter, so a rule change must also
 * drop or re-find pairs that already exist.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/WorldState.h"

namespace eng {

using namespace phys;

// With the defaults, strength 250 gives 20 × sqrt(0.25) = 10 rad/s, while 16000 gives 80 and is
// held to 60. The early return also keeps a zero reference out of the division.
float ServoSettings::SpeedCap(float strength) const {
    if (strength <= 0 || referenceStrength <= 0) return 0;
    return std::min(maxSpeed, speedAtReference * std::sqrt(strength / referenceStrength));
}

namespace phys {

uint64_t OwnerKey(const btCollisionObject* obj) {
    auto* c = static_cast<const Component*>(obj->getUserPointer());
    // The user pointer is a void*, which must be cast to the class it was stored as before it
    // converts to the Component base. The user index tells which class that is; an object of
    // neither kind gets key 0.
    if (obj->getUserIndex() == kBodyObject) c = static_cast<const Rigidbody*>(obj->getUserPointer());
    else if (obj->getUserIndex() == kColliderObject) c = static_cast<const Collider*>(obj->getUserPointer());
    else return 0;
    return Key(c->GetInstanceId());
}

// A collider with its own Bullet object still answers with the body it is attached to, or null
// when it has none.
const Rigidbody* OwnerBody(const btCollisionObject* obj) {
    if (obj->getUserIndex() == kBodyObject) return static_cast<const Rigidbody*>(obj->getUserPointer());
    if (obj->getUserIndex() == kColliderObject) return static_cast<const Collider*>(obj->getUserPointer())->State().attached;
    return nullptr;
}

// Runs for each candidate pair, so the cheap mask and flag tests come before the search of the
// ignored list.
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Both sides must accept: one mask lacking the other's group bit is enough to reject the pair.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (o0->getUserIndex2() > 0 && o0->getUserIndex2() == o1->getUserIndex2()) return false;  // one ignoring group
    if (o0->isStaticObject() && o1->isStaticObject()) return false;
    // Two immovable solids have nothing to resolve. A pair in which either side lacks contact
    // response, such as a trigger, goes on, so overlaps with kinematic bodies are still found.
    if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject() && o0->hasContactResponse() && o1->hasContactResponse())
        return false;
    // A body never meets a collider object attached to that same body.
    const Rigidbody* b0 = OwnerBody(o0);
    if (b0 && b0 == OwnerBody(o1)) return false;
    // The binary search needs the list sorted, with the smaller key first in each pair; the lookup
    // key is ordered the same way.
    if (ignored && !ignored->empty()) {
        uint64_t k0 = OwnerKey(o0), k1 = OwnerKey(o1);
        auto key = k0 < k1 ? std::make_pair(k0, k1) : std::make_pair(k1, k0);
        if (std::binary_search(ignored->begin(), ignored->end(), key)) return false;
    }
    return true;
}

}  // namespace phys

// Dereferences the current engine unchecked, so one must be running on this thread.
PhysicsWorld::PhysicsWorld() : PhysicsWorld(*Engine::Current()) {}

// The filter goes in before any component registers, so no pair is formed without it.
PhysicsWorld::PhysicsWorld(Engine& e) : engine(e), bt(std::make_unique<WorldState>()), contacts(std::make_unique<ContactTracker>()) {
    layerMasks.fill(0xFFFFFFFFu);
    bt->filter.ignored = &bt->ignoredObjects;
    bt->world.getPairCache()->setOverlapFilterCallback(&bt->filter);
    bt->world.setGravity(ToBt(gravity));
    // Bullet then refreshes the bounds of active objects only, so anything else that moves needs
    // its bounds updated explicitly.
    bt->world.setForceUpdateAllAabbs(false);
    bt->world.getSolverInfo().m_numIterations = solverIterations;
    // Components made before the physics existed join now.
    for (Component* c : engine.world.AllComponents()) {
        if (!c->IsActiveAndEnabled()) continue;
        // Not through OnEnable: the engine does not list this system until it is built.
        if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && !rb->State().registered) {
            rb->State().physics = this;
            Register(*rb);
        } else if (auto* col = dynamic_cast<Collider*>(c); col && !col->State().registered) {
            col->State().physics = this;
            Register(*col);
        } else if (auto* j = dynamic_cast<Joint*>(c); j && !j->State().registered) {
            j->State().physics = this;
            Register(*j);
        }
    }
}

// Joints go first, since constraints refer to bodies. Each Unregister erases its entry from the
// list, which is what ends these loops.
PhysicsWorld::~PhysicsWorld() {
    while (!joints.empty()) Unregister(*joints.back());
    while (!colliders.empty()) Unregister(*colliders.back());
    while (!bodies.empty()) Unregister(*bodies.back());
}

PhysicsWorld& PhysicsWorld::Of(Engine& e) {
    if (auto* p = e.GetSystem<PhysicsWorld>()) return *p;
    return e.AddSystem<PhysicsWorld>(e);
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<PhysicsWorld>() : nullptr;
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() { return bt->world; }

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity = g;
    bt->world.setGravity(ToBt(g));
}

void PhysicsWorld::SetSolverIterations(int n) {
    solverIterations = std::max(1, n);
    ApplySolverIterations();
}

void PhysicsWorld::SetSolverPassCap(int passesPerFixedStep) {
    solverPassCap = std::max(0, passesPerFixedStep);
    ApplySolverIterations();
}

// Shares the cap among the substeps: 10 iterations under a cap of 12 with 4 substeps run 3 passes
// each. A cap of 2 would divide to 0 and is raised to 1. The result depends on three settings, so
// each of their setters applies it again.
int PhysicsWorld::EffectiveSolverIterations() const {
    if (solverPassCap <= 0) return solverIterations;
    return std::min(solverIterations, std::max(1, solverPassCap / substeps));
}

void PhysicsWorld::ApplySolverIterations() { bt->world.getSolverInfo().m_numIterations = EffectiveSolverIterations(); }

void PhysicsWorld::SetInnerSubsteps(int n) { bt->solver.SetInnerSubsteps(n); }
int PhysicsWorld::InnerSubsteps() const { return bt->solver.InnerSubsteps(); }
void PhysicsWorld::SetExactJoints(bool on) { bt->solver.SetExactJoints(on); }
bool PhysicsWorld::ExactJoints() const { return bt->solver.ExactJoints(); }
void PhysicsWorld::SetSettleEarly(bool on) { bt->solver.settleEarly = on; }
bool PhysicsWorld::SettleEarly() const { return bt->solver.settleEarly; }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Layer numbers wrap into 0 to 31, so 33 means layer 1 and the shifts stay in range.
    a &= 31;
    b &= 31;
    if (ignore) {
        // Both rows change together, keeping the matrix symmetric.
        layerMasks[static_cast<size_t>(a)] &= ~(1u << b);
        layerMasks[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        layerMasks[static_cast<size_t>(a)] |= 1u << b;
        layerMasks[static_cast<size_t>(b)] |= 1u << a;
    }
    // Every object takes the new masks before the next step.
    for (Rigidbody* rb : bodies) rb->State().layer = -1;
    // No layer is numbered -1, so the remembered layer cannot match the object's real one.
    for (Collider* c : colliders) c->State().layer = -1;
    dirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !(layerMasks[static_cast<size_t>(a & 31)] & (1u << (b & 31))); }

// Pairs are stored with the smaller key first, so swapping the arguments finds the same entry and
// repeated calls add no duplicate.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    ObjectId ia = a.GetInstanceId(), ib = b.GetInstanceId();
    auto pair = Key(ia) < Key(ib) ? std::make_pair(ia, ib) : std::make_pair(ib, ia);
    auto it = std::find(ignoredPairs.begin(), ignoredPairs.end(), pair);
    if (ignore && it == ignoredPairs.end()) ignoredPairs.push_back(pair);
    if (!ignore && it != ignoredPairs.end()) ignoredPairs.erase(it);
    dirty = true;
    // Pending colliders need their Bullet objects before ObjectOf can find them.
    Prepare();
    // Pairs that already exist go now; pairs that may meet again are found anew.
    btCollisionObject* oa = ObjectOf(a);
    btCollisionObject* ob = ObjectOf(b);
    if (oa && ob && oa->getBroadphaseHandle() && ob->getBroadphaseHandle()) {
        if (ignore) bt->world.getPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(), &bt->dispatcher);
        else {
            RefreshFilter(*oa, -1, false);
            RefreshFilter(*ob, -1, false);
        }
    }
}

// Visits each unordered pair once: 4 colliders make 6 calls, and each call runs Prepare.
void PhysicsWorld::IgnoreCollisionsWithin(GameObject& root) {
    std::vector<Collider*> all;
    root.GetComponentsInChildren<Collider>(all, true);
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) IgnoreCollision(*all[i], *all[j]);
}

// Colliders without an object of their own share their body's, so a pair change made through it
// affects the whole body. Null means nothing is built yet.
btCollisionObject* PhysicsWorld::ObjectOf(Collider& c) {
    ColliderState& s = c.State();
    if (s.object) return s.object.get();
    if (s.attached && s.attached->State().body) return s.attached->State().body.get();
    return nullptr;
}

// Re-reads an object's layer into its broadphase proxy. keepPairs false drops its pairs so the
// broadphase finds them again under the new rules.
void PhysicsWorld::RefreshFilter(btCollisionObject& obj, int layer, bool keepPairs) {
    btBroadphaseProxy* proxy = obj.getBroadphaseHandle();
    // Without a proxy the object is not in the world and has no filter to refresh.
    if (!proxy) return;
    // A negative layer keeps the current group and mask; layer 3 would set group bit 8.
    if (layer >= 0) {
        proxy->m_collisionFilterGroup = static_cast<int>(1u << (layer & 31));
        proxy->m_collisionFilterMask = static_cast<int>(LayerMask(layer));
    }
    if (!keepPairs) {
        // Taking the object out and back drops its pairs; the broadphase then pairs what
        // overlaps under the new rules.
        int group = proxy->m_collisionFilterGroup, mask = proxy->m_collisionFilterMask;
        // Adding a rigid body gives it the world's gravity, so the body's own value is saved and
        // put back. Group and mask were read earlier because removal destroys the proxy.
        if (auto* body = btRigidBody::upcast(&obj)) {
            btVector3 g = body->getGravity();
            bt->world.removeRigidBody(body);
            bt->world.addRigidBody(body, group, mask);
            body->setGravity(g);
        } else {
            bt->world.removeCollisionObject(&obj);
            bt->world.addCollisionObject(&obj, group, mask);
        }
    }
}

// ---- registration ----

void PhysicsWorld::Register(Rigidbody& rb) {
    // No Bullet body is made here; shapeDirty leaves that for later.
    RigidbodyState& s = rb.State();
    if (s.registered) return;
    s.registered = true;
    s.physics = this;
    s.shapeDirty = true;
    bodies.push_back(&rb);
    bodiesChanged = true;
    // Colliders at or below the body join it.
    for (Collider* c : colliders)
        if (c->gameObject->transform.IsChildOf(rb.gameObject)) c->State().needsAttach = true;
    dirty = true;
}

// Joints and the world let go of the body before it is freed. Its colliders outlive it and are
// flagged to attach again, to another body or to none.
void PhysicsWorld::Unregister(Rigidbody& rb) {
    RigidbodyState& s = rb.State();
    if (!s.registered) return;
    DetachJointsOf(rb);
    RemoveBodyFromWorld(rb);
    for (Collider* c : s.parts) {
        c->State().attached = nullptr;
        c->State().needsAttach = true;
    }
    for (Collider* c : s.triggers) {
        RemoveColliderObject(*c);
        c->State().attached = nullptr;
        c->State().needsAttach = true;
    }
    s.parts.clear();
    s.triggers.clear();
    // The body points at the compound shape, so it is freed first.
    s.body.reset();
    s.compound.reset();
    s.registered = false;
    // The registered flag mirrors membership in the list, so the search always finds an entry to
    // erase.
    bodies.erase(std::find(bodies.begin(), bodies.end(), &rb));
    bodiesChanged = true;
    dirty = true;
}

void PhysicsWorld::Register(Collider& c) {
    ColliderState& s = c.State();
    if (s.registered) return;
    s.registered = true;
    s.physics = this;
    s.needsAttach = true;
    colliders.push_back(&c);
    dirty = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    ColliderState& s = c.State();
    if (!s.registered) return;
    contacts->Forget(c.GetInstanceId());
    RemoveColliderObject(c);
    if (Rigidbody* rb = s.attached) {
        auto& parts = rb->State().parts;
        auto& trig = rb->State().triggers;
        bool wasPart = std::find(parts.begin(), parts.end(), &c) != parts.end();
        parts.erase(std::remove(parts.begin(), parts.end(), &c), parts.end());
        trig.erase(std::remove(trig.begin(), trig.end(), &c), trig.end());
        s.attached = nullptr;
        // The compound holds this collider's shape: rebuild it before the shape goes.
        if (wasPart) RebuildBody(*rb);
    }
    // By now neither a collider object nor a compound uses the shape.
    s.shape.reset();
    s.registered = false;
    // No real parameter count is -1, so a later registration cannot take the old shape for
    // current.
    s.builtParamCount = -1;
    colliders.erase(std::find(colliders.begin(), colliders.end(), &c));
    dirty = true;
}

// Unlike bodies and colliders, a joint does not set the dirty flag.
void PhysicsWorld::Register(Joint& j) {
    JointState& s = j.State();
    if (s.registered) return;
    s.registered = true;
    s.physics = this;
    joints.push_back(&j);
}

void PhysicsWorld::Unregister(Joint& j) {
    JointState& s = j.State();
    if (!s.registered) return;
    // The constraint goes while the joint still counts as registered.
    DetachJoint(j);
    s.registered = false;
    s.framesKnown = false;
    joints.erase(std::find(joints.begin(), joints.end(), &j));
}

}  // namespace eng
