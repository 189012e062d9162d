/*
 * A hit by an object tagged Player clears bPlay, and the delayed EnablePlay sets it again.
 */
#include "game/audio/SoundRigidbody.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsTypes.h"

void SoundRigidbody::OnCollisionEnter(const eng::Collision& c) {
    if (!bPlay || !c.gameObject || c.gameObject->tag != "Player") return;
    bPlay = false;
    if (eng::AudioSource* source = gameObject->GetComponent<eng::AudioSource>(); source && source->IsEnabled())
        source->PlayOneShot(impact);
    // Needed even when no source played: bPlay is already false and would otherwise stay so.
    Invoke("EnablePlay", kRearmDelay);
}
