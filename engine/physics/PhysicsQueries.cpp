// Ray, sphere and box queries against the colliders of the world.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldState.h"

namespace eng {

using namespace phys;

namespace {

// Beyond this a float ray loses precision near its start; levels are far smaller.
constexpr float kMaxQueryDistance = 2000;

// An explicit Collide wins over the world's setting, UseGlobal defers to queriesHitTriggers, and
// any other value leaves triggers out.
bool SeesTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

// Whether a query with this mask and trigger rule sees the collider.
bool Accepts(const Collider* c, uint32_t mask, bool triggers) {
    // The & 31 keeps the shift inside the 32-bit mask. Layer 3 tests bit 3, so a mask of 8 accepts
    // it and a mask of 7 does not. A null collider is refused here, so callers can pass a failed
    // lookup straight in.
    return c && (mask & (1u << (c->gameObject->layer & 31))) && (triggers || !c->isTrigger);
}

// Fast rejection on the collision object, before any shape is tested: trigger objects, own
// objects on masked layers, and bodies none of whose parts the query could accept (a ragdoll's
// own rays pass through its parts: testing each capsule only to drop the hit is most of a ray).
bool ObjectMayPass(const btCollisionObject* obj, uint32_t mask, bool triggers) {
    if (!triggers && !obj->hasContactResponse()) return false;
    if (obj->getUserIndex() == kColliderObject) {
        auto* c = static_cast<const Collider*>(obj->getUserPointer());
        return (mask & (1u << (c->gameObject->layer & 31))) != 0;
    }
    if (obj->getUserIndex() != kBodyObject) return false;
    // Parts holds only the solid colliders in the compound. Triggers that follow a body have
    // collision objects of their own and take the branch above. A body with no parts is rejected,
    // since any_of over an empty list is false.
    const auto& parts = static_cast<const Rigidbody*>(obj->getUserPointer())->State().parts;
    return std::any_of(parts.begin(), parts.end(), [&](const Collider* c) { return Accepts(c, mask, triggers); });
}

// Keeps the nearest accepted hit of a ray. Filtering happens twice: needsCollision drops whole
// objects, then addSingleResult checks the single part that was hit, because one body can mix
// accepted and masked parts.
struct RayCallback : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    RayCallback(uint32_t m, bool t) : mask(m), triggers(t) {}
    // Replaces Bullet's own group and mask test, so the query's layer mask and trigger rule alone
    // decide.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        // For a compound, Bullet reports the child's index in m_triangleIndex. Without shape info
        // there is no part to name, hence -1.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_collisionObject, index);
        // A refused hit must leave the closest fraction alone, or it would hide what lies behind
        // it. With the closest at 0.6, a masked part at 0.4 returns 0.6, and an accepted one at
        // 0.5 can still win.
        if (!Accepts(c, mask, triggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        // Bullet may give the normal in the object's frame. Only the rotation is applied, as a
        // direction has no position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// The sweep's counterpart of RayCallback, with the same two-stage filter. It also stores the
// contact point, which can't be worked out from the fraction: that only places the centre of the
// swept shape.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    SweepCallback(uint32_t m, bool t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_hitCollisionObject, index);
        if (!Accepts(c, mask, triggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;  // world space for sweeps, despite the name
        return r.m_hitFraction;
    }
};

// Gathers every accepted collider instead of the nearest. The list belongs to the caller, and self
// is the probe, needed to tell the two sides of a contact apart.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    uint32_t mask;
    bool triggers;
    std::vector<Collider*>* out;
    OverlapCallback(const btCollisionObject* s, uint32_t m, bool t, std::vector<Collider*>* o) : self(s), mask(m), triggers(t), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0, const btCollisionObjectWrapper* w1, int,
                             int i1) override {
        // Bullet also reports points that are close but still apart. A positive distance is such a
        // gap, while exact touching at 0 counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe can arrive on either side of the pair, so the other object and its matching
        // child index are picked together.
        bool first = w0->getCollisionObject() != self;
        Collider* c = ColliderOf(first ? w0->getCollisionObject() : w1->getCollisionObject(), first ? i0 : i1);
        // One collider can yield several contact points, and the search through the list keeps it
        // from being added twice.
        if (Accepts(c, mask, triggers) && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

void FillHit(RaycastHit& hit, Collider* c, const btVector3& point, const btVector3& normal, float distance) {
    hit.collider = c;
    hit.rigidbody = c->State().attached;
    hit.point = ToVec3(point);
    // Normalizing a near-zero normal would divide by almost nothing, so the hit gets a zero vector
    // instead.
    hit.normal = normal.fuzzyZero() ? Vec3(0) : ToVec3(normal.normalized());
    hit.distance = distance;
}

}  // namespace

// Direction needs no particular length. On a miss, hit is left as it was.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                           QueryTriggerInteraction triggers) {
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN fails too, and so that the division by len below
    // is never by zero.
    if (!(len > 0) || !(maxDistance > 0)) return false;
    Prepare();
    float dist = std::min(maxDistance, kMaxQueryDistance);
    btVector3 from = ToBt(origin), to = ToBt(origin + direction / len * dist);
    RayCallback cb(layerMask, SeesTriggers(*this, triggers));
    bt->world.rayTest(from, to, cb);
    if (!cb.collider) return false;
    // The fraction runs along the clamped segment. With maxDistance 5000, dist is 2000, and a
    // fraction of 0.25 gives a distance of 500.
    FillHit(hit, cb.collider, from.lerp(to, cb.m_closestHitFraction), cb.normal, cb.m_closestHitFraction * dist);
    return true;
}

// The distance returned is how far the sphere's centre travels, not how far away the contact is. A
// sphere of radius 1 sent straight at a wall 10 away reports about 9, with the point on the wall.
bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, uint32_t layerMask,
                              RaycastHit& hit, QueryTriggerInteraction triggers) {
    float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !(radius > 0)) return false;
    Prepare();
    float dist = std::min(maxDistance, kMaxQueryDistance);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction / len * dist));
    SweepCallback cb(layerMask, SeesTriggers(*this, triggers));
    bt->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.collider) return false;
    FillHit(hit, cb.collider, cb.point, cb.normal, cb.m_closestHitFraction * dist);
    return true;
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, uint32_t layerMask,
                             std::vector<Collider*>& out, QueryTriggerInteraction triggers) {
    out.clear();
    Prepare();
    // Negative extents are mirrored and flat ones given a little thickness: (-2, 0, 1) becomes (2,
    // 0.0001, 1).
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
    // The probe is never added to the world. It keeps only a pointer to the shape, so the shape
    // has to outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(ToBt(center, glm::normalize(rotation)));
    OverlapCallback cb(&probe, layerMask, SeesTriggers(*this, triggers), &out);
    bt->world.contactTest(&probe, cb);
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                                QueryTriggerInteraction triggers) {
    out.clear();
    Prepare();
    // Unlike SphereCast, a zero or negative radius isn't refused: it shrinks to a tiny sphere that
    // acts almost as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(&probe, layerMask, SeesTriggers(*this, triggers), &out);
    bt->world.contactTest(&probe, cb);
    return static_cast<int>(out.size());
}

}  // namespace eng
