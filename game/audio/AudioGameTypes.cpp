/*
 * Registers the sound components and fills two function hooks, so that their callers can play cues
 * without knowing the audio manager. Both hooks look the manager up at each call, so they can be
 * installed before one exists; until then a cue plays nothing.
 */
#include "game/audio/AudioGameTypes.h"

#include "game/audio/AmbienceSoundGenerator.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSourceDestroyer.h"
#include "game/audio/SoundEventsManager.h"
#include "game/audio/SoundRigidbody.h"
#include "game/player/PlayerLinks.h"
#include "game/scoring/CueSound.h"

namespace game {
void RegisterAudioGameTypes() {
    eng::RegisterType<AudioManager>();
    eng::RegisterType<SoundRigidbody>();
    eng::RegisterType<AmbienceSoundGenerator>();
    eng::RegisterType<SoundEventsManager>();
    eng::RegisterType<AudioSourceDestroyer>();
    PlayerHooks::playSound = [](const std::string& clip, bool voice, float volume, eng::GameObject* source) {
        if (AudioManager* am = AudioManager::Instance())
            am->PlaySound(clip, voice ? AudioManager::SoundType::voice : AudioManager::SoundType::sound, volume, false, 1, source);
    };
    // Unlike the player hook, this one hands the source back; callers must expect null when there
    // is no manager.
    CueSound::play = [](const std::string& clip, float volume, bool loop, float pitch, eng::GameObject* source) -> eng::AudioSource* {
        AudioManager* am = AudioManager::Instance();
        return am ? am->PlaySound(clip, AudioManager::SoundType::sound, volume, loop, pitch, source) : nullptr;
    };
}
}  // namespace game
