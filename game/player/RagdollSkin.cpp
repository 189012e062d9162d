/*
 * Poses and colours the visible body: each mesh follows its own part, while the skin pushes four
 * region colours down to the renderers.
 */
#include "game/player/RagdollSkin.h"

#include "engine/core/GameObject.h"
#include "engine/view/MeshRenderer.h"

// A mesh whose part is gone stays at its last pose.
void BodyPartMesh::LateUpdate() {
    if (eng::GameObject* p = part.Get()) transform().SetPositionAndRotation(p->transform.GetPosition(), p->transform.GetRotation());
}

// The colours are stored before painting, so a later Apply() paints the same ones.
void RagdollSkin::SetColors(const eng::Color& skin, const eng::Color& shirt, const eng::Color& trousers, const eng::Color& shoes) {
    skinColor = skin;
    shirtColor = shirt;
    trousersColor = trousers;
    shoesColor = shoes;
    Apply();
}

void RagdollSkin::Apply() {
    std::vector<BodyPartMesh*> meshes;
    // Searched anew on each call, so meshes added since are painted too.
    gameObject->GetComponentsInChildren<BodyPartMesh>(meshes, true);
    for (BodyPartMesh* m : meshes) {
        // Shirt is the fallback for a region not matched below.
        const eng::Color* c = &shirtColor;
        if (m->region == BodyRegion::Skin) c = &skinColor;
        else if (m->region == BodyRegion::Trousers) c = &trousersColor;
        else if (m->region == BodyRegion::Shoes) c = &shoesColor;
        // Only the part's own shapes take the region colour: accessories and a worn hat sit
        // one level further down and keep theirs.
        for (eng::GameObject* child : m->gameObject->transform.Children())
            if (auto* r = child->GetComponent<eng::MeshRenderer>()) r->SetColor(*c);
    }
}
