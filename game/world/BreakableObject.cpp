/*
 * Swaps an intact object for a pre-built shattered copy when something breaks it. Awake builds the
 * copy, hides it and collects handles to its pieces, so breaking needs no fragment loading.
 * Collisions, triggers and clicks all lead to triggerBreak, which takes the intact body out of
 * play and hands over to BreakSequence. That shows the copy, throws the pieces and schedules the
 * cleanup steps by method name.
 */
#include "game/world/BreakableObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "engine/particles/ParticleSystem.h"
#include "game/audio/AudioManager.h"

void BreakableObject::Awake() {
    intactModel = gameObject->FindChild("object");
    ownCollider = gameObject->GetComponent<eng::Collider>();
    ownRigidbody = gameObject->GetComponent<eng::Rigidbody>();
    // Without a fragments prefab there is no copy and the piece list stays empty; breaking still
    // hides the model and removes the object.
    if (fragments.empty()) return;
    eng::GameObject* copy = eng::InstantiatePrefab(gameObject->GetWorld().GetEngine(), fragments);
    if (!copy) return;
    copy->transform.SetPositionAndRotation(transform().GetPosition(), transform().GetRotation());
    copy->SetActive(false);
    shatteredCopy = copy;
    if (eng::GameObject* parent = copy->FindChild("fragments"))
        for (eng::GameObject* piece : parent->transform.Children())
            if (eng::Rigidbody* rb = piece->GetComponent<eng::Rigidbody>()) pieces.emplace_back(rb);
}

void BreakableObject::OnCollisionEnter(const eng::Collision& c) {
    if (Breaks(c.gameObject)) triggerBreak();
}

void BreakableObject::OnTriggerEnter(eng::Collider& other) {
    if (Breaks(other.gameObject)) triggerBreak();
}

void BreakableObject::OnPointerClick(const eng::PointerEventData&) {
    if (mouseClickDestroy) triggerBreak();
}

void BreakableObject::triggerBreak() {
    if (eng::GameObject* model = intactModel.Get()) model->SetActive(false);
    if (eng::Collider* c = ownCollider.Get()) c->SetEnabled(false);
    if (eng::Rigidbody* rb = ownRigidbody.Get()) {
        rb->isKinematic = true;
        rb->SetEnabled(false);  // out of the simulation: no more contacts
    }
    BreakSequence();
    if (!breakSound.empty())
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlaySound(breakSound, AudioManager::SoundType::sound, 1, false,
                             gameObject->GetWorld().GetEngine().random.Range(0.9f, 1.1f), gameObject);
}

void BreakableObject::BreakSequence() {
    // Several body parts can hit in quick succession, so only the first call may throw the pieces
    // and schedule cleanup.
    if (broken) return;
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    if (eng::AudioSource* source = gameObject->GetComponent<eng::AudioSource>()) source->Play();
    broken = true;
    engine.trace.Emit("broken", {{"name", gameObject->name}});
    if (!breakParticles.empty())
        if (eng::GameObject* fx = eng::InstantiatePrefab(engine, breakParticles)) {
            fx->transform.SetPositionAndRotation(transform().GetPosition(), transform().GetRotation());
            const eng::ParticleSystem* ps = fx->GetComponent<eng::ParticleSystem>();
            // The effect is removed after its own duration, or after 1 if its root has no particle
            // system.
            engine.world.Destroy(fx, ps ? ps->duration : 1.0);
        }
    if (eng::GameObject* copy = shatteredCopy.Get()) {
        copy->transform.SetLocalScale(transform().GetLocalScale());
        copy->SetActive(true);
    }
    // Every axis gets its own random value, so with the default 350 each component lies between
    // -350 and 350 and the pieces scatter in different directions.
    const float f = explosiveForce;
    for (auto& h : pieces)
        if (eng::Rigidbody* rb = h.Get()) {
            rb->AddForce({engine.random.Range(-f, f), engine.random.Range(-f, f), engine.random.Range(-f, f)});
            rb->AddTorque({engine.random.Range(-f, f), engine.random.Range(-f, f), engine.random.Range(-f, f)});
        }
    // These names must match the methods registered in Reflect. A delay of 0 or less skips the
    // step. With the defaults, colliders go at 1 and everything is destroyed at 2, before the 10
    // set for freezing the pieces.
    if (waitForRemoveCollider > 0) Invoke("RemovePieceColliders", waitForRemoveCollider);
    if (waitForRemoveRigid > 0 && waitForRemoveRigid != waitForDestroy) Invoke("MakePiecesKinematic", waitForRemoveRigid);
    for (eng::GameObject* child : transform().Children()) child->SetActive(false);
    // With no destroy delay only this object is removed, after 1; DestroySelf does not touch the
    // shattered copy, so the debris stays.
    if (waitForDestroy > 0) Invoke("DestroyShattered", waitForDestroy);
    else Invoke("DestroySelf", 1);
}

void BreakableObject::RemovePieceColliders() {
    for (auto& h : pieces)
        if (eng::Rigidbody* rb = h.Get())
            if (eng::Collider* c = rb->gameObject->GetComponent<eng::Collider>()) c->SetEnabled(false);
}

void BreakableObject::MakePiecesKinematic() {
    for (auto& h : pieces)
        if (eng::Rigidbody* rb = h.Get()) rb->isKinematic = true;
}

void BreakableObject::DestroyShattered() {
    if (eng::GameObject* copy = shatteredCopy.Get()) gameObject->GetWorld().Destroy(copy);
    DestroySelf();
}

void BreakableObject::DestroySelf() { gameObject->GetWorld().Destroy(gameObject); }
