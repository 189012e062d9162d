// A static triangle mesh collider: level geometry that bodies rest on and rays hit. The mesh is
// an OBJ file of the asset folder (`mesh`, vertex and face lines only), or, with no file, a
// built-in `primitive`: a 10 × 10 plane in the local XZ plane facing +Y, or a unit box. Mesh
// colliders never move with a body; under a Rigidbody they are left out with a warning.
#pragma once
#include <string>

#include "engine/physics/Collider.h"

namespace eng {

enum class MeshPrimitive { Plane = 0, Box = 1 };

class MeshCollider : public Collider {
    ENG_COMPONENT(MeshCollider, Collider)
public:
    std::string mesh;  // asset path of an OBJ file; empty: the primitive
    MeshPrimitive primitive = MeshPrimitive::Plane;

    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, Vec3& c) const override;
    float Volume(const Vec3& scale) const override;
    bool IsConvex() const override { return false; }
    int ShapeParams(float* out) const override;
    static void Reflect(TypeBuilder<MeshCollider>& t) {
        t.Field("mesh", &MeshCollider::mesh).Field("primitive", &MeshCollider::primitive);
    }

    // Replaces the lists with the mesh in `text`: "v x y z" and "f a b c ..." lines (1-based indices, "a/b/c" forms, polygons fanned).
    static bool ParseObj(const std::string& text, std::vector<Vec3>& vertices, std::vector<int>& triangles, std::string* error);
};

}  // namespace eng

ENG_ENUM(eng::MeshPrimitive, {{"Plane", 0}, {"Box", 1}})
