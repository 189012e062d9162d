// An object that shatters when a ragdoll (the player's or a racer's) runs into it, or on a tap
// when `mouseClickDestroy` is set: the intact model hides, a shattered copy made at creation
// appears in its place and its pieces fly apart; the pieces lose their colliders, then settle,
// and the copy and the object are cleared away after a while. It breaks once.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class BreakableObject : public eng::Component {
    ENG_COMPONENT(BreakableObject, eng::Component)
public:
    std::string fragments;  // prefab of the shattered version: a child "fragments" holds the pieces
    float waitForRemoveCollider = 1;
    float waitForRemoveRigid = 10;
    float waitForDestroy = 2;
    float explosiveForce = 350;
    std::string breakParticles;  // prefab (empty: none)
    bool mouseClickDestroy = false;
    std::string breakSound;      // clip (empty: none)
    bool broken = false;

    eng::Handle<eng::GameObject> intactModel, shatteredCopy;
    eng::Handle<eng::Collider> ownCollider;
    eng::Handle<eng::Rigidbody> ownRigidbody;
    std::vector<eng::Handle<eng::Rigidbody>> pieces;

    void triggerBreak();
    void BreakSequence();
    void RemovePieceColliders();
    void MakePiecesKinematic();
    void DestroyShattered();
    void DestroySelf();

    void Awake() override;
    void OnCollisionEnter(const eng::Collision& c) override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnPointerClick(const eng::PointerEventData& e) override;

    static void Reflect(eng::TypeBuilder<BreakableObject>& t) {
        t.Field("fragments", &BreakableObject::fragments)
            .Field("waitForRemoveCollider", &BreakableObject::waitForRemoveCollider)
            .Field("waitForRemoveRigid", &BreakableObject::waitForRemoveRigid)
            .Field("waitForDestroy", &BreakableObject::waitForDestroy)
            .Field("explosiveForce", &BreakableObject::explosiveForce)
            .Field("breakParticles", &BreakableObject::breakParticles)
            .Field("mouseClickDestroy", &BreakableObject::mouseClickDestroy)
            .Field("breakSound", &BreakableObject::breakSound)
            .Method("triggerBreak", &BreakableObject::triggerBreak)
            .Method("RemovePieceColliders", &BreakableObject::RemovePieceColliders)
            .Method("MakePiecesKinematic", &BreakableObject::MakePiecesKinematic)
            .Method("DestroyShattered", &BreakableObject::DestroyShattered)
            .Method("DestroySelf", &BreakableObject::DestroySelf);
    }

private:
    static bool Breaks(const eng::GameObject* other) { return other && (other->CompareTag("Player") || other->CompareTag("AI")); }
};
