/*
 * Copies a scene source's settings onto a source obtained from the audio manager, then destroys
 * the original, even when there is no manager or it returned nothing.
 */
#include "game/audio/AmbienceSoundGenerator.h"

#include "game/audio/AudioManager.h"

void AmbienceSoundGenerator::Start() {
    eng::AudioSource* scene = audioSource.Get();
    if (!scene) return;
    const bool spatial = scene->spatialBlend > 0;
    if (AudioManager* manager = AudioManager::Instance()) {
        eng::AudioSource* played = manager->PlaySound(scene->clip, AudioManager::SoundType::ambience, scene->volume, scene->loop,
                                                      scene->pitch, spatial ? gameObject : nullptr);
        audioManagerAudioSource = played;
        // PlaySound takes no rolloff settings, so they are copied onto the returned source
        // afterwards, while the scene's source still exists.
        if (played && spatial) {
            played->rolloffMode = scene->rolloffMode;
            played->minDistance = scene->minDistance;
            played->maxDistance = scene->maxDistance;
        }
    }
    gameObject->GetWorld().Destroy(scene);
}

void AmbienceSoundGenerator::OnDestroy() {
    if (eng::AudioSource* s = audioManagerAudioSource.Get()) gameObject->GetWorld().Destroy(s);
}
