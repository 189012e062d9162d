// Building the Bullet side of components: collider shapes and objects, bodies and their
// compound shapes and mass properties.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldState.h"

namespace eng {

using namespace phys;

namespace {
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
}  // namespace

// ---- building ----

namespace {
// The search starts at the collider's own object and climbs, so the nearest registered body wins;
// unregistered ones are passed over.
Rigidbody* FindBody(const Collider& c) {
    for (GameObject* o = c.gameObject; o; o = o->transform.Parent())
        for (auto& comp : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->State().registered) return rb;
    return nullptr;
}

// Position and rotation only: scale has no place in a rigid transform and goes into the shape when
// it is created.
btTransform ObjectPose(const GameObject& go) { return ToBt(go.transform.GetPosition(), go.transform.GetRotation()); }
}  // namespace

// Comparing also records: after a true, the same settings give false. The trigger flag, friction
// and bounciness follow the shape's own numbers, so a mesh collider with two of them compares
// five.
bool PhysicsWorld::ShapeChanged(Collider& c) {
    ColliderState& s = c.State();
    std::array<float, kMaxShapeParams + 4> p{};
    int n = c.ShapeParams(p.data());
    p[static_cast<size_t>(n)] = c.isTrigger ? 1.0f : 0.0f;
    p[static_cast<size_t>(n) + 1] = c.material.friction;
    p[static_cast<size_t>(n) + 2] = c.material.bounciness;
    n += 3;
    if (n == s.builtParamCount && std::equal(p.begin(), p.begin() + n, s.builtParams.begin())) return false;
    s.builtParams = p;
    s.builtParamCount = n;
    return true;
}

void PhysicsWorld::RemoveColliderObject(Collider& c) {
    ColliderState& s = c.State();
    // Bullet's world keeps a plain pointer to the object, so it has to leave the world before it
    // is destroyed.
    if (s.object && s.inWorld) bt->world.removeCollisionObject(s.object.get());
    s.inWorld = false;
    s.object.reset();
}

// Takes the collider off whatever it was on, then builds it anew. A solid convex collider under a
// body becomes one of that body's parts and gets no object of its own; any other gets a collision
// object in the world.
void PhysicsWorld::BuildCollider(Collider& c) {
    ColliderState& s = c.State();
    if (Rigidbody* old = s.attached) {
        auto& parts = old->State().parts;
        auto& trig = old->State().triggers;
        if (std::find(parts.begin(), parts.end(), &c) != parts.end()) old->State().shapeDirty = true;
        parts.erase(std::remove(parts.begin(), parts.end(), &c), parts.end());
        trig.erase(std::remove(trig.begin(), trig.end(), &c), trig.end());
        // An old compound may still point at the shape; keep it alive until the body rebuilds.
        if (old->State().shapeDirty) RebuildBody(*old);
    }
    RemoveColliderObject(c);
    s.attached = nullptr;
    s.needsAttach = false;
    ShapeChanged(c);  // remember the settings built

    Vec3 center(0);
    s.shape = c.CreateShape(c.transform().GetLossyScale(), center);
    // Without a shape the collider stays out of the world and off any body. Its needsAttach is
    // already cleared, so Prepare won't try again until something sets it.
    if (!s.shape) return;
    s.shapeOffset = btTransform(btQuaternion::getIdentity(), ToBt(center));
    Rigidbody* rb = FindBody(c);
    if (rb && !c.IsConvex()) {
        Log::Warning("mesh collider on '" + c.gameObject->Path() + "' is under a rigid body and stays static");
        rb = nullptr;
    }
    if (rb && !c.isTrigger) {
        s.attached = rb;
        rb->State().parts.push_back(&c);
        // The body takes the new part in RebuildBody, which Prepare runs after all colliders are
        // built, so several new parts cost one rebuild.
        rb->State().shapeDirty = true;
        return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.get());
    obj->setUserPointer(&c);
    obj->setUserIndex(kColliderObject);
    obj->setFriction(c.material.friction);
    obj->setRestitution(c.material.bounciness);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rb) {
        // A trigger riding on a body: its own object, moved along after every step.
        s.attached = rb;
        rb->State().triggers.push_back(&c);
        // Replaces the static flag set above rather than adding to it, as this object moves.
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setActivationState(DISABLE_DEACTIVATION);
        btTransform bodyPose = ObjectPose(*rb->gameObject);
        // Kept relative to the body's object, not to its centre of mass. Before the body is first
        // built, the object's own pose stands in for its frame.
        s.localInBody = bodyPose.inverse() * ObjectPose(*c.gameObject) * s.shapeOffset;
        obj->setWorldTransform(rb->State().body ? ObjectFrame(rb->State()) * s.localInBody : bodyPose * s.localInBody);
    } else {
        obj->setActivationState(ISLAND_SLEEPING);  // static: only moving things test against it
        obj->setWorldTransform(ObjectPose(*c.gameObject) * s.shapeOffset);
    }
    obj->setCollisionFlags(flags);
    s.object = std::move(obj);
    // Keeps the shift below within 32 bits: layer 3 gives group bit 8.
    s.layer = c.gameObject->layer & 31;
    bt->world.addCollisionObject(s.object.get(), static_cast<int>(1u << s.layer), static_cast<int>(LayerMask(s.layer)));
    s.inWorld = true;
    s.seenPosition = c.transform().GetPosition();
    s.seenRotation = c.transform().GetRotation();
    s.seenStamp = Transform::StampNow();
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody& rb) {
    RigidbodyState& s = rb.State();
    if (s.body && s.inWorld) bt->world.removeRigidBody(s.body.get());
    s.inWorld = false;
}

void PhysicsWorld::AddBodyToWorld(Rigidbody& rb) {
    RigidbodyState& s = rb.State();
    // Makes a repeated call harmless; Bullet must not be given the same body twice.
    if (s.inWorld || !s.body) return;
    s.layer = rb.gameObject->layer & 31;
    bt->world.addRigidBody(s.body.get(), static_cast<int>(1u << s.layer), static_cast<int>(LayerMask(s.layer)));
    // Bullet hands world gravity to every body it adds; ours may have it off.
    s.body->setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    s.inWorld = true;
}

// Swaps the body's shape, centre of mass and inertia while keeping the Bullet body itself, if
// there is one. It is out of the world meanwhile, and its velocity is saved first and put back
// last.
void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    RigidbodyState& s = rb.State();
    // Bullet's constraint frames are relative to the centre of mass, which may shift below.
    DetachJointsOf(rb);
    RemoveBodyFromWorld(rb);
    btVector3 v(0, 0, 0), w(0, 0, 0);
    if (s.body) {
        v = s.body->getLinearVelocity();
        w = s.body->getAngularVelocity();
    }
    btTransform pose = ObjectPose(*rb.gameObject);
    btTransform poseInv = pose.inverse();
    for (size_t i = 0; i < s.parts.size(); ++i) {
        ColliderState& cs = s.parts[i]->State();
        cs.localInBody = poseInv * ObjectPose(*s.parts[i]->gameObject) * cs.shapeOffset;
        cs.partIndex = static_cast<int>(i);
    }
    btCollisionShape* shape = nullptr;
    auto oldCompound = std::move(s.compound);  // the body may point at it until it takes the new shape
    // With no parts there is no shape to take an inertia from, so a fixed one is used and the
    // centre of mass sits at the object's origin.
    if (s.parts.empty()) {
        if (!s.empty) s.empty = std::make_unique<btEmptyShape>();
        shape = s.empty.get();
        s.comLocal.setIdentity();
        s.unitInertia = btVector3(0.1f, 0.1f, 0.1f);
    } else if (s.parts.size() == 1) {
        // One part needs no compound: the body uses the shape directly, and its centre of mass
        // frame is the shape's own frame. The inertia is worked out for a mass of 1.
        shape = s.parts[0]->State().shape.get();
        s.comLocal = s.parts[0]->State().localInBody;
        shape->calculateLocalInertia(1, s.unitInertia);
    } else {
        s.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(s.parts.size()));
        std::vector<btScalar> masses;
        float total = 0;
        for (Collider* c : s.parts) total += c->Volume(c->transform().GetLossyScale());
        for (Collider* c : s.parts) {
            s.compound->addChildShape(c->State().localInBody, c->State().shape.get());
            float vol = c->Volume(c->transform().GetLossyScale());
            // Each part's share of the mass follows its volume: volumes 1 and 3 give 0.25 and
            // 0.75. If no part has volume they share equally. The shares add up to 1, so this
            // inertia too is for unit mass.
            masses.push_back(total > 0 ? vol / total : 1.0f / static_cast<float>(s.parts.size()));
        }
        btTransform principal;
        s.compound->calculatePrincipalAxisTransform(masses.data(), principal, s.unitInertia);
        // A Bullet body turns about its origin with a diagonal inertia. The children are therefore
        // moved into the frame of the centre of mass and principal axes, and comLocal remembers
        // where that frame lies in the object. The bounds are recalculated once, after the last
        // child.
        btTransform principalInv = principal.inverse();
        for (int i = 0; i < s.compound->getNumChildShapes(); ++i)
            s.compound->updateChildTransform(i, principalInv * s.compound->getChildTransform(i), false);
        s.compound->recalculateLocalAabb();
        s.comLocal = principal;
        shape = s.compound.get();
    }
    s.comLocalInv = s.comLocal.inverse();
    if (!s.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, s.unitInertia);
        s.body = std::make_unique<btRigidBody>(info);
        s.body->setUserPointer(&rb);
        s.body->setUserIndex(kBodyObject);
        // Bullet's defaults (0.8 m/s, 1 rad/s) put a slowly swinging limb to sleep mid-swing.
        s.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    } else {
        s.body->setCollisionShape(shape);
    }
    oldCompound.reset();
    // Bullet holds the pose of the centre of mass, not of the object; comLocalInv leads back. The
    // interpolation pose is set as well, so it doesn't keep the old place.
    s.body->setCenterOfMassTransform(pose * s.comLocal);
    s.body->setInterpolationWorldTransform(pose * s.comLocal);
    // A body has a single friction and bounciness, so the first part's material serves for all of
    // them.
    const PhysicMaterial mat = s.parts.empty() ? PhysicMaterial{} : s.parts[0]->material;
    s.body->setFriction(mat.friction);
    s.body->setRestitution(mat.bounciness);
    s.mass = -1;  // settings go to Bullet again
    s.dampingStep = -1;
    s.constraints = static_cast<RigidbodyConstraints>(-1);
    s.detection = static_cast<CollisionDetectionMode>(-1);
    ApplyBodySettings(rb, lastDt);
    AddBodyToWorld(rb);
    if (!rb.isKinematic) {
        // The factors are 0 along locked axes, so no old speed comes back along them.
        s.body->setLinearVelocity(v * s.body->getLinearFactor());
        s.body->setAngularVelocity(w * s.body->getAngularFactor());
    }
    s.seenPosition = rb.transform().GetPosition();
    s.seenRotation = rb.transform().GetRotation();
    s.seenStamp = Transform::StampNow();
    // The triggers' places are measured again from the object's present pose, as the parts' were.
    for (Collider* c : s.triggers) {
        ColliderState& cs = c->State();
        cs.localInBody = poseInv * ObjectPose(*c->gameObject) * cs.shapeOffset;
    }
    s.shapeDirty = false;
    bodiesChanged = true;
}

// Brings the Bullet side up to date with the components, doing nothing unless marked dirty.
// Colliders go first because building one can add parts to a body and mark it for rebuilding; the
// ignored pairs follow because they need the objects that result.
void PhysicsWorld::Prepare() {
    if (!dirty) return;
    dirty = false;
    for (Collider* c : colliders)
        if (c->State().needsAttach) BuildCollider(*c);
    for (Rigidbody* rb : bodies)
        if (rb->State().shapeDirty || !rb->State().body) RebuildBody(*rb);
    // Ignored collider pairs become pairs of the objects that carry them now.
    auto& objs = bt->ignoredObjects;
    objs.clear();
    for (auto& [a, b] : ignoredPairs) {
        auto* ca = static_cast<Collider*>(ResolveObject(a));
        auto* cb = static_cast<Collider*>(ResolveObject(b));
        if (!ca || !cb) continue;
        btCollisionObject* oa = ObjectOf(*ca);
        btCollisionObject* ob = ObjectOf(*cb);
        if (!oa || !ob) continue;
        // The smaller key goes first, so (5, 2) and (2, 5) become the same pair and the sort and
        // unique below leave one. The pair count in MarkIgnoredGroups relies on that.
        uint64_t ka = OwnerKey(oa), kb = OwnerKey(ob);
        objs.push_back(ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka));
    }
    std::sort(objs.begin(), objs.end());
    objs.erase(std::unique(objs.begin(), objs.end()), objs.end());
    MarkIgnoredGroups();
    if (bodiesChanged) SortBodies();
}

// Objects whose ignored pairs join every one of them to every other (a ragdoll told to ignore
// itself) carry one mark, so that the broadphase filter turns their pairs away at once: a
// ragdoll's limbs overlap their neighbours' boxes whenever one moves, and looking each pair up
// cost more than the rest of the filter.
void PhysicsWorld::MarkIgnoredGroups() {
    const auto& objs = bt->ignoredObjects;
    std::vector<uint64_t> keys;
    keys.reserve(objs.size() * 2);
    for (const auto& [a, b] : objs) {
        keys.push_back(a);
        keys.push_back(b);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    auto indexOf = [&](uint64_t k) { return static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), k) - keys.begin()); };
    // Union-find over the keys' positions in the sorted list: each ignored pair joins its two
    // ends, so keys linked through any chain of pairs share a root.
    std::vector<size_t> up(keys.size());
    for (size_t i = 0; i < up.size(); ++i) up[i] = i;
    auto root = [&](size_t i) {
        while (up[i] != i) i = up[i] = up[up[i]];
        return i;
    };
    for (const auto& [a, b] : objs) up[root(indexOf(a))] = root(indexOf(b));
    std::vector<size_t> members(keys.size(), 0), pairs(keys.size(), 0);
    for (size_t i = 0; i < keys.size(); ++i) ++members[root(i)];
    for (const auto& [a, b] : objs) ++pairs[root(indexOf(a))];  // the list holds each pair once
    auto markOf = [&](const btCollisionObject* o) {
        const uint64_t k = OwnerKey(o);
        const size_t i = indexOf(k);
        // The lower bound gives the next larger key, or the end, for an object that is in no pair,
        // so the match has to be checked.
        if (i == keys.size() || keys[i] != k) return 0;
        const size_t r = root(i), n = members[r];
        // A group of n is complete when it has n(n-1)/2 pairs: four limbs need six. Three objects
        // joined by two pairs fall short of three and get 0, no mark. Adding one keeps root 0
        // apart from that.
        return pairs[r] == n * (n - 1) / 2 ? static_cast<int>(r) + 1 : 0;
    };
    // Unmatched objects are set to 0 as well, which clears marks left from an earlier set of
    // pairs.
    for (Rigidbody* rb : bodies)
        if (btRigidBody* b = rb->State().body.get()) b->setUserIndex2(markOf(b));
    for (Collider* c : colliders)
        if (btCollisionObject* o = c->State().object.get()) o->setUserIndex2(markOf(o));
}

// Lists bodies with ancestors ahead of descendants. Depth counts all the objects above, with or
// without a body, while parentBody looks at the immediate parent alone and accepts a body only if
// it is registered with this world.
void PhysicsWorld::SortBodies() {
    for (Rigidbody* rb : bodies) {
        GameObject* up = rb->gameObject->transform.Parent();
        int d = 0;
        for (GameObject* o = up; o; o = o->transform.Parent()) ++d;
        rb->State().depth = d;
        Rigidbody* above = up ? up->GetComponent<Rigidbody>() : nullptr;
        rb->State().parentBody = above && above->State().registered && above->State().physics == this ? above : nullptr;
    }
    bodiesByDepth = bodies;
    // Stable, so bodies of equal depth keep their order from the main list.
    std::stable_sort(bodiesByDepth.begin(), bodiesByDepth.end(),
                     [](Rigidbody* a, Rigidbody* b) { return a->State().depth < b->State().depth; });
    bodiesChanged = false;
}

}  // namespace eng
