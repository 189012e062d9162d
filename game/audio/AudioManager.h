// The one entry point through which the game plays its sound cues. It lives from the boot scene
// to the end of the run, follows the player's body so that cues placed under it stay near the
// listener, and draws its sources from a pool so frequent cues reuse finished sources. A cue is
// two-dimensional, or three-dimensional at a given object. Character voices and ambience are
// switched off in this game: asking for them plays nothing. A new piece of music stops the one
// before. Muting (from the settings screen) silences the listener and marks every new cue muted.
//
//   if (AudioManager* am = AudioManager::Instance()) am->PlaySound("sounds/coin.wav");
//   am->PlaySound(voiceClips, AudioManager::SoundType::voice, 1, false, 1, body);  // none
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/audio/AudioSourcePool.h"
#include "game/core/SingletonMB.h"

class AudioManager : public SingletonMB<AudioManager> {
    ENG_COMPONENT(AudioManager, SingletonMB<AudioManager>)
public:
    enum class SoundType { sound = 0, voice = 1, music = 2, ambience = 3 };
    static constexpr int kPreHeatSources = 10;

    eng::Handle<eng::AudioSource> audioSourceTemplate;
    std::unique_ptr<AudioSourcePool> audioPool;
    eng::Handle<eng::AudioSource> musicAudioSource;
    bool muted = false;
    std::vector<eng::Handle<eng::AudioSource>> audioSourcesList;  // kept for scene data; never filled

    // The source now playing `audioClip` (an asset path), or none. `loop` has no effect: a
    // pooled source keeps its template's loop flag.
    eng::AudioSource* PlaySound(const std::string& audioClip, SoundType soundType = SoundType::sound, float volume = 1,
                                bool loop = false, float pitch = 1, eng::GameObject* sourceObject = nullptr);
    // One clip of the list, drawn uniformly; none for an empty list.
    eng::AudioSource* PlaySound(const std::vector<std::string>& audioClipsList, SoundType soundType = SoundType::sound,
                                float volume = 1, bool loop = false, float pitch = 1, eng::GameObject* sourceObject = nullptr);

    static bool CanPlaySound(SoundType soundType);
    static bool ABTestPlaysAmbience() { return false; }
    static bool ABTestPlaysVoices() { return false; }

    void ToggleMute(bool on);
    void StopMusic();

    void Start() override;
    void LateUpdate() override;

    static void Reflect(eng::TypeBuilder<AudioManager>& t) {
        t.Field("audioSourceTemplate", &AudioManager::audioSourceTemplate)
            .Field("audioSourcesList", &AudioManager::audioSourcesList)
            .Method("StopMusic", &AudioManager::StopMusic);
    }

private:
    AudioSourcePool& Pool();
};

const char* SoundTypeName(AudioManager::SoundType type);
