/*
 * Turns a request for a cue into a configured, playing source from the pool. PlaySound checks that
 * the type is allowed, takes a source, overwrites its placement, clip, volume, pitch and mute
 * state, and starts it; the list overload picks one clip and goes the same way. ToggleMute sets
 * the flag that each new cue copies, and StopMusic acts on the source PlaySound last remembered as
 * music.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "game/player/QX_Controller.h"

const char* SoundTypeName(AudioManager::SoundType type) {
    switch (type) {
        case AudioManager::SoundType::sound: return "sound";
        case AudioManager::SoundType::voice: return "voice";
        case AudioManager::SoundType::music: return "music";
        case AudioManager::SoundType::ambience: return "ambience";
    }
    return "sound";
}

bool AudioManager::CanPlaySound(SoundType soundType) {
    if (soundType == SoundType::voice) return ABTestPlaysVoices();
    if (soundType == SoundType::ambience) return ABTestPlaysAmbience();
    return true;
}

AudioSourcePool& AudioManager::Pool() {
    // A cue asked for before this manager's first frame still gets a warm pool.
    if (!audioPool) {
        audioPool = std::make_unique<AudioSourcePool>(audioSourceTemplate.Get(), gameObject);
        audioPool->PreHeat(kPreHeatSources);
    }
    return *audioPool;
}

void AudioManager::Start() {
    // Builds and warms the pool now, unless an earlier cue already did.
    Pool();
    transform().SetParent(nullptr);
    gameObject->GetWorld().DontDestroyOnLoad(gameObject);
    // A player who switched sound off hears nothing from the first scene on, settings panel or not.
    ToggleMute(gameObject->GetWorld().GetEngine().prefs.GetInt("soundMuted") > 0);
}

void AudioManager::LateUpdate() {
    QX_Controller* player = QX_Controller::Instance();
    if (!player) return;
    // Without a player or a body the manager keeps its last position.
    if (eng::Rigidbody* body = player->bodyMain.Get()) transform().SetPosition(body->transform().GetPosition());
}

eng::AudioSource* AudioManager::PlaySound(const std::string& audioClip, SoundType soundType, float volume, bool /*loop*/,
                                          float pitch, eng::GameObject* sourceObject) {
    // Refused types return before a source is taken, so they use up nothing in the pool.
    if (!CanPlaySound(soundType)) return nullptr;
    eng::AudioSource* source = Pool().GetSource();
    if (sourceObject) {
        source->transform().SetPosition(sourceObject->transform.GetPosition());
        source->transform().SetRotation(sourceObject->transform.GetRotation());
        source->spatialBlend = 1;
    } else {
        // Written in both branches because a reused source still carries the blend of its previous
        // cue.
        source->spatialBlend = 0;
    }
    source->playOnAwake = false;
    source->clip = audioClip;
    source->volume = volume;
    source->pitch = pitch;
    if (soundType == SoundType::music) {
        // A finished piece's source may come back from the pool for the new one.
        if (eng::AudioSource* previous = musicAudioSource.Get(); previous && previous != source) previous->Stop();
        musicAudioSource = source;
    }
    // Written for each cue, so a source last used while muted is heard again after unmuting.
    source->mute = muted;
    source->Play();
    eng::Trace& trace = gameObject->GetWorld().GetEngine().trace;
    if (trace.Active())
        trace.Emit("sound", {{"clip", audioClip}, {"type", SoundTypeName(soundType)}, {"spatial", sourceObject != nullptr}, {"muted", muted}});
    return source;
}

eng::AudioSource* AudioManager::PlaySound(const std::vector<std::string>& audioClipsList, SoundType soundType, float volume,
                                          bool /*loop*/, float pitch, eng::GameObject* sourceObject) {
    // An empty list has no index to draw; with three clips the pick below is 0, 1 or 2.
    if (audioClipsList.empty()) return nullptr;
    const int pick = gameObject->GetWorld().GetEngine().random.Range(0, static_cast<int>(audioClipsList.size()));
    return PlaySound(audioClipsList[static_cast<size_t>(pick)], soundType, volume, false, pitch, sourceObject);
}

void AudioManager::ToggleMute(bool on) {
    muted = on;
    // The listener's volume also reaches cues already playing, which the flag does not, as it is
    // read only when a cue starts.
    eng::AudioListener::SetVolume(on ? 0.0f : 1.0f);
}

void AudioManager::StopMusic() {
    if (eng::AudioSource* m = musicAudioSource.Get()) m->Stop();
}
