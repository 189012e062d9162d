// Class-wide physics calls for game code, answered by the physics of the engine running on
// this thread (false or nothing when it has none): ray, sphere and box queries, and the
// collision rules.
//
//   RaycastHit hit;
//   if (Physics::Raycast(foot, Vec3(0, -1, 0), 0.3f, floorMask, hit)) land(hit.point);
#pragma once
#include <limits>
#include <vector>

#include "engine/core/Project.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

struct Physics {
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = Layers::kEverything, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = Layers::kEverything);
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                           uint32_t layerMask = Layers::kEverything,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, uint32_t layerMask,
                          std::vector<Collider*>& out, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static Vec3 Gravity();
};

}  // namespace eng
