// Material: a shared asset record saying how a surface answers the light, named by its path from
// a MeshRenderer ("data/materials/Toon.json"). The colour stays on the renderer (tweens change
// it); the material holds the shading model, the rim light, a soft highlight and an optional
// texture used when the renderer names none. Vertex colours of a model always multiply in.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/FrameDesc.h"

namespace eng {

enum class MaterialShading { Lambert, Wrap, Toon, Unlit };

}  // namespace eng

ENG_ENUM(eng::MaterialShading, {{"Lambert", 0}, {"Wrap", 1}, {"Toon", 2}, {"Unlit", 3}})

namespace eng {

struct Material {
    ENG_RECORD(Material)
    MaterialShading shading = MaterialShading::Lambert;
    float wrap = 0.5f;          // Wrap: 0 is plain Lambert, 1 lights the whole sphere
    int toonBands = 3;          // Toon: lit steps
    float rimStrength = 0.12f;  // the bright edge at grazing angles
    float rimPower = 3;         // higher: a thinner edge
    float specular = 0;         // a soft highlight; 0: none
    std::string texture;        // PNG path; used when the MeshRenderer names no texture

    render::MaterialDesc Desc() const {
        render::MaterialDesc d;
        d.shading = static_cast<render::Shading>(shading);
        d.wrap = wrap;
        d.toonBands = toonBands;
        d.rimStrength = rimStrength;
        d.rimPower = rimPower;
        d.specular = specular;
        return d;
    }

    static void Reflect(TypeBuilder<Material>& t) {
        t.Field("shading", &Material::shading)
            .Field("wrap", &Material::wrap)
            .Field("toonBands", &Material::toonBands)
            .Field("rimStrength", &Material::rimStrength)
            .Field("rimPower", &Material::rimPower)
            .Field("specular", &Material::specular)
            .Field("texture", &Material::texture);
    }
};

}  // namespace eng
