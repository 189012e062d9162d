// Colliders give an object a shape in the physics world. A collider moves with the nearest
// enabled Rigidbody on its object or above it (attachedRigidbody): colliders on child objects of
// a body join that body's compound shape. A collider with no body above it is static. A trigger
// collider does not push anything; it reports objects entering, staying and leaving. The layer
// of the collider's object decides what it meets (PhysicsWorld's layer matrix) and which
// queries see it.
//
// Shape fields may change at run time; the physics rebuilds the shape before the next step.
// Disabling a collider forgets its contacts without exit events, so enabling it again makes
// whatever is inside enter again.
#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;

namespace eng {

class PhysicsWorld;
class Rigidbody;
namespace phys {
struct ColliderState;
}

class Collider : public Component {
    ENG_COMPONENT(Collider, Component)
public:
    bool isTrigger = false;
    PhysicMaterial material;

    Collider();
    ~Collider() override;

    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Collider>& t) {
        t.Field("isTrigger", &Collider::isTrigger).Field("material", &Collider::material);
    }

    // The shape, `scale` being the object's lossy scale; `center` receives where the shape's
    // origin lies in the object's frame. Null when the settings give no shape.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, Vec3& center) const = 0;
    virtual float Volume(const Vec3& scale) const = 0;  // for the mass split of compound bodies
    virtual bool IsConvex() const { return true; }       // only convex shapes move with bodies
    // The shape's settings as numbers, compared every step to notice edits. Returns the count.
    virtual int ShapeParams(float* out) const = 0;

    phys::ColliderState& State() const { return *state; }

private:
    std::unique_ptr<phys::ColliderState> state;
};

// A box: `center` and `size` in the object's local space.
class BoxCollider : public Collider {
    ENG_COMPONENT(BoxCollider, Collider)
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, Vec3& c) const override;
    float Volume(const Vec3& scale) const override;
    int ShapeParams(float* out) const override;
    static void Reflect(TypeBuilder<BoxCollider>& t) { t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size); }
};

class SphereCollider : public Collider {
    ENG_COMPONENT(SphereCollider, Collider)
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, Vec3& c) const override;
    float Volume(const Vec3& scale) const override;
    int ShapeParams(float* out) const override;
    static void Reflect(TypeBuilder<SphereCollider>& t) {
        t.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
    }
};

// A capsule along the local X (direction 0), Y (1) or Z (2) axis; `height` includes both caps.
class CapsuleCollider : public Collider {
    ENG_COMPONENT(CapsuleCollider, Collider)
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, Vec3& c) const override;
    float Volume(const Vec3& scale) const override;
    int ShapeParams(float* out) const override;
    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.Field("center", &CapsuleCollider::center)
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }
};

}  // namespace eng
