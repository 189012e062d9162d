/*
 * Forwards static calls to the physics world current at the time of the call, looked up afresh
 * each time. The Raycast overloads all end in the first one, which does the lookup. Queries
 * without a world report no hit or an empty list, while the ignore rules go through the current
 * engine instead.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace eng {

bool Physics::Raycast(const Vec3& o, const Vec3& d, float maxDistance, uint32_t mask, RaycastHit& hit, QueryTriggerInteraction q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(o, d, maxDistance, mask, hit, q);
}

bool Physics::Raycast(const Vec3& o, const Vec3& d, RaycastHit& hit, float maxDistance, uint32_t mask, QueryTriggerInteraction q) {
    return Raycast(o, d, maxDistance, mask, hit, q);
}

bool Physics::Raycast(const Vec3& o, const Vec3& d, float maxDistance, uint32_t mask) {
    // The hit is filled and thrown away; this form answers only whether something was struck.
    RaycastHit hit;
    return Raycast(o, d, maxDistance, mask, hit);
}

bool Physics::SphereCast(const Vec3& o, float r, const Vec3& d, RaycastHit& hit, float maxDistance, uint32_t mask,
                         QueryTriggerInteraction q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->SphereCast(o, r, d, maxDistance, mask, hit, q);
}

int Physics::OverlapBox(const Vec3& c, const Vec3& h, const Quat& r, uint32_t mask, std::vector<Collider*>& out, QueryTriggerInteraction q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) {
        // Cleared here too, so a caller reusing its list doesn't read the previous query's
        // colliders as results.
        out.clear();
        return 0;
    }
    return w->OverlapBox(c, h, r, mask, out, q);
}

int Physics::OverlapSphere(const Vec3& c, float r, uint32_t mask, std::vector<Collider*>& out, QueryTriggerInteraction q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) {
        out.clear();
        return 0;
    }
    return w->OverlapSphere(c, r, mask, out, q);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (Engine* e = Engine::Current()) PhysicsWorld::Of(*e).IgnoreCollision(a, b, ignore);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (Engine* e = Engine::Current()) PhysicsWorld::Of(*e).IgnoreLayerCollision(a, b, ignore);
}

Vec3 Physics::Gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    // Without a world, callers still get a usable downward pull rather than zero.
    return w ? w->Gravity() : Vec3(0, -9.81f, 0);
}

}  // namespace eng
