/*
 * Subscribes to two notifications in Awake and answers each with a one-shot clip on the source
 * found on the same object. Without a bus nothing is subscribed, and without a source no clip
 * plays.
 */
#include "game/audio/SoundEventsManager.h"

#include "engine/core/Log.h"
#include "game/core/NotificationsManager.h"

void SoundEventsManager::Awake() {
    source = gameObject->GetComponent<eng::AudioSource>();
    if (NotificationsManager* bus = NotificationsManager::Instance()) {
        bus->AddListener(this, "OnFinishLevel");
        bus->AddListener(this, "OnSuccessfulLand");
    }
}

void SoundEventsManager::OnFinishLevel() {
    if (eng::AudioSource* s = source.Get()) s->PlayOneShot(soundFinshLvl);
}

void SoundEventsManager::OnSuccessfulLand() {
    eng::Log::Info("Player sound lanad");
    if (eng::AudioSource* s = source.Get()) s->PlayOneShot(soundLand);
}
