// MeshRenderer: draws its object as one mesh (a unit primitive or an OBJ model from the asset
// folder) in a material colour with an optional texture, lit as its Material record says. The colour is the material's
// shared colour: tweens and game code change it through SetColor(), and the next frame shows it.
// Only active and enabled renderers are drawn; scale, rotation and position come from the
// object's transform. Unit primitives: Box 1x1x1, Sphere diameter 1, Capsule and Cylinder
// height 2 and diameter 1 along Y, Plane 10x10 on XZ facing +Y.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/view/Material.h"

namespace eng {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Model };

}  // namespace eng

ENG_ENUM(eng::MeshKind, {{"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4}, {"Model", 5}})

namespace eng {

class MeshRenderer : public Component {
    ENG_COMPONENT(MeshRenderer, Component)
public:
    MeshKind mesh = MeshKind::Box;
    std::string model;    // OBJ path relative to the asset root, for MeshKind::Model
    Color color{1, 1, 1, 1};  // alpha below 1 draws blended
    std::string texture;  // PNG path relative to the asset root; empty: plain colour
    AssetRef<Material> material;  // none: the scene Sky's default material, else plain Lambert
    bool castShadows = true;      // into the light's shadow map
    float blobShadow = 0;         // > 0: the radius of the soft disc cast under it at low quality

    void SetColor(const Color& c) { color = c; }
    const Color& GetColor() const { return color; }

    static void Reflect(TypeBuilder<MeshRenderer>& t) {
        t.Field("mesh", &MeshRenderer::mesh)
            .Field("model", &MeshRenderer::model)
            .Field("color", &MeshRenderer::color)
            .Field("texture", &MeshRenderer::texture)
            .Field("material", &MeshRenderer::material)
            .Field("castShadows", &MeshRenderer::castShadows)
            .Field("blobShadow", &MeshRenderer::blobShadow);
    }
};

}  // namespace eng
