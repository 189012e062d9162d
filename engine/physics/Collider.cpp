/*
 * Turns collider settings into Bullet shapes, volumes and flat lists of numbers, and ties a
 * collider's registration with the physics world to its being enabled. OnEnable has to come first,
 * as it stores the PhysicsWorld pointer that the other lifecycle methods use. The shape methods
 * take the object's scale as an argument and store nothing, so equal settings and scale give equal
 * results.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kMinExtent = 1e-4f;

Vec3 AbsScale(const Vec3& s) { return Vec3(std::abs(s.x), std::abs(s.y), std::abs(s.z)); }
}  // namespace

Collider::Collider() : state(std::make_unique<phys::ColliderState>()) {}

Collider::~Collider() {
    if (state->registered && state->physics) state->physics->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // While registered, Prepare runs before the cached body is read. Otherwise the cache is left
    // alone and the parents are searched directly, with null when there is no game object.
    if (state->registered) {
        if (state->physics) state->physics->Prepare();
        return state->attached;
    }
    return gameObject ? gameObject->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnEnable() {
    state->physics = &PhysicsWorld::Of(gameObject->GetWorld().GetEngine());
    state->physics->Register(*this);
}

void Collider::OnDisable() {
    if (state->physics) state->physics->Unregister(*this);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale, Vec3& c) const {
    Vec3 s = AbsScale(scale);
    // The offset keeps the sign of the scale while the extents drop it: center.x 1 and size.x 2
    // under scale -3 give an offset of -3 and a half extent of 3.
    c = center * scale;
    Vec3 half = glm::max(size * s * 0.5f, Vec3(kMinExtent));
    return std::make_unique<btBoxShape>(phys::ToBt(half));
}

float BoxCollider::Volume(const Vec3& scale) const {
    Vec3 e = glm::abs(size * scale);
    return e.x * e.y * e.z;
}

int BoxCollider::ShapeParams(float* out) const {
    const float v[] = {center.x, center.y, center.z, size.x, size.y, size.z};
    std::copy(std::begin(v), std::end(v), out);
    return 6;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale, Vec3& c) const {
    Vec3 s = AbsScale(scale);
    c = center * scale;
    // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1, 2, 4)
    // gives 2.
    float r = std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), kMinExtent);
    return std::make_unique<btSphereShape>(r);
}

float SphereCollider::Volume(const Vec3& scale) const {
    Vec3 s = AbsScale(scale);
    float r = std::abs(radius) * std::max({s.x, s.y, s.z});
    return 4.0f / 3.0f * kPi * r * r * r;
}

int SphereCollider::ShapeParams(float* out) const {
    const float v[] = {center.x, center.y, center.z, radius};
    std::copy(std::begin(v), std::end(v), out);
    return 4;
}

namespace {
// Radius and cylinder length of a capsule along axis `dir` under scale s.
void CapsuleSize(const CapsuleCollider& cap, const Vec3& s, float& r, float& cylinder) {
    int d = std::clamp(cap.direction, 0, 2);
    // With direction 1, radius 0.5, height 2 and scale (1, 3, 2), across is 2, r is 1, h is 6 and
    // the cylinder is 4. When the caps use up the whole height the cylinder is 0, which leaves a
    // sphere.
    float across = d == 0 ? std::max(s.y, s.z) : d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    r = std::max(std::abs(cap.radius) * across, kMinExtent);
    float h = std::abs(cap.height) * s[d];
    cylinder = std::max(h - 2 * r, 0.0f);
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale, Vec3& c) const {
    Vec3 s = AbsScale(scale);
    c = center * scale;
    float r, cyl;
    CapsuleSize(*this, s, r, cyl);
    switch (std::clamp(direction, 0, 2)) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cyl);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cyl);
        default: return std::make_unique<btCapsuleShape>(r, cyl);
    }
}

float CapsuleCollider::Volume(const Vec3& scale) const {
    float r, cyl;
    CapsuleSize(*this, AbsScale(scale), r, cyl);
    return kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
}

int CapsuleCollider::ShapeParams(float* out) const {
    const float v[] = {center.x, center.y, center.z, radius, height, static_cast<float>(direction)};
    std::copy(std::begin(v), std::end(v), out);
    return 6;
}

}  // namespace eng
