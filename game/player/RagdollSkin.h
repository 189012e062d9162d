// The ragdoll's visible body. Each part's mesh is an object under the skin parent that copies
// its part's pose after every frame, so hiding the skin parent hides the whole body without
// touching the physics, and a skin recolours the body by region (skin, shirt, trousers, shoes).
#pragma once
#include "engine/core/Engine.h"

enum class BodyRegion { Skin = 0, Shirt = 1, Trousers = 2, Shoes = 3 };
ENG_ENUM(BodyRegion, {{"Skin", 0}, {"Shirt", 1}, {"Trousers", 2}, {"Shoes", 3}})

class BodyPartMesh : public eng::Component {
    ENG_COMPONENT(BodyPartMesh, eng::Component)
public:
    eng::Handle<eng::GameObject> part;
    BodyRegion region = BodyRegion::Shirt;

    void LateUpdate() override;
    void Start() override { LateUpdate(); }

    static void Reflect(eng::TypeBuilder<BodyPartMesh>& t) { t.Field("part", &BodyPartMesh::part).Field("region", &BodyPartMesh::region); }
};

class RagdollSkin : public eng::Component {
    ENG_COMPONENT(RagdollSkin, eng::Component)
public:
    eng::Color skinColor{0.96f, 0.8f, 0.66f, 1};
    eng::Color shirtColor{0.25f, 0.55f, 0.95f, 1};
    eng::Color trousersColor{0.2f, 0.22f, 0.3f, 1};
    eng::Color shoesColor{0.95f, 0.95f, 0.95f, 1};

    // Paints every part mesh with the colour of its region.
    void Apply();
    void SetColors(const eng::Color& skin, const eng::Color& shirt, const eng::Color& trousers, const eng::Color& shoes);
    void Start() override { Apply(); }

    static void Reflect(eng::TypeBuilder<RagdollSkin>& t) {
        t.Field("skinColor", &RagdollSkin::skinColor)
            .Field("shirtColor", &RagdollSkin::shirtColor)
            .Field("trousersColor", &RagdollSkin::trousersColor)
            .Field("shoesColor", &RagdollSkin::shoesColor)
            .Method("Apply", &RagdollSkin::Apply);
    }
};
