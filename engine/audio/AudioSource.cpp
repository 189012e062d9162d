/*
 * Plays sounds through the shared mixer: one main voice for Play() and a set of slots for
 * overlapping one-shots, which share the source's volume, pitch and pause state. Starting a voice
 * registers the source through Track(). Refresh() forgets finished voices and works out distance
 * gain and pan, then ApplyAll() writes the settings to the mixer. The AudioSystem is looked up on
 * first need and kept in `system`, so methods that use it directly count on System() having
 * succeeded before.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace eng {

AudioSource::~AudioSource() {
    if (system) system->Untrack(this);
}

AudioSystem* AudioSource::System() {
    if (!system) system = AudioSystem::Get();
    return system;
}

// Clears the path as well, because GetClip() prefers a path over a direct clip.
void AudioSource::SetClip(const AudioClip* c) {
    directClip = c;
    clip.clear();
}

const AudioClip* AudioSource::GetClip() {
    if (clip.empty()) return directClip;
    AudioSystem* s = System();
    return s ? s->Clip(clip) : nullptr;
}

// With minDistance 1 and maxDistance 11, a source 6 away gets 0.5 in linear mode and 1/6 in
// inverse mode; at 20 away these are 0 and 1/11. The small floor under minDistance avoids 0/0 when
// both it and the distance are 0.
float AudioSource::Attenuation(float distance) const {
    const float lo = std::max(minDistance, 1e-4f);
    const float hi = std::max(maxDistance, lo);
    const float d = std::clamp(distance, lo, hi);
    if (rolloffMode == AudioRolloffMode::Linear) return hi > lo ? 1.0f - (d - lo) / (hi - lo) : (distance <= lo ? 1.0f : 0.0f);
    // Inverse distance, held at its value from maxDistance on.
    return lo / d;
}

// Muting only silences, so the sound moves on unheard; pausing also holds the play head.
void AudioSource::Apply(int id, float volumeScale, float gain, float voicePan) const {
    Mixer& mixer = system->GetMixer();
    mixer.SetVolume(id, mute || paused ? 0.0f : volume * volumeScale);
    mixer.SetPitch(id, paused ? 0.0f : pitch);  // pitch 0 holds the play head where it is
    mixer.SetSpatialGain(id, gain);
    mixer.SetPan(id, voicePan);
}

void AudioSource::ApplyAll() {
    if (!system) return;
    if (voice != Mixer::kInvalidVoice) {
        Apply(voice, 1, spatialGain, pan);
        system->GetMixer().SetLoop(voice, loop);
    }
    for (const OneShot& s : oneShots)
        if (s.voice != Mixer::kInvalidVoice) Apply(s.voice, s.scale, spatialGain, pan);
}

// Returns false once no voice is left, and then drops the pause so that it cannot hold back a
// later sound.
bool AudioSource::Refresh(const Vec3& listenerPosition, const Vec3& listenerRight) {
    Mixer& mixer = system->GetMixer();
    if (voice != Mixer::kInvalidVoice && !mixer.IsPlaying(voice)) voice = Mixer::kInvalidVoice;
    bool any = voice != Mixer::kInvalidVoice;
    for (OneShot& s : oneShots) {
        if (s.voice != Mixer::kInvalidVoice && !mixer.IsPlaying(s.voice)) s.voice = Mixer::kInvalidVoice;
        any = any || s.voice != Mixer::kInvalidVoice;
    }
    if (!any) {
        paused = false;
        return false;
    }
    const float blend = Clamp01(spatialBlend);
    spatialGain = 1;
    pan = 0;
    if (blend > 0) {
        const Vec3 offset = transform().GetPosition() - listenerPosition;
        const float distance = glm::length(offset);
        // Blends between full gain and distance gain: attenuation 0.5 at blend 0.5 gives 0.75.
        spatialGain = 1 + (Attenuation(distance) - 1) * blend;
        // Almost on top of the listener there is no usable direction, so the pan stays centred.
        if (distance > 1e-4f) pan = blend * std::clamp(glm::dot(offset / distance, listenerRight), -1.0f, 1.0f);
    }
    ApplyAll();
    return true;
}

void AudioSource::Track() {
    system->Track(this);
    // Start at the right loudness: a device may mix before the next frame's refresh.
    Refresh(system->ListenerPosition(), system->ListenerRight());
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || !System()) return;
    if (voice != Mixer::kInvalidVoice) system->GetMixer().Stop(voice);
    paused = false;
    const AudioClip* c = GetClip();
    // Starts at volume 0; Track() sets the real volume, gain and pan straight afterwards.
    voice = system->GetMixer().Play(c, {.volume = 0, .pitch = pitch, .loop = loop});
    if (voice != Mixer::kInvalidVoice) Track();
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
    if (!IsActiveAndEnabled() || !System() || !c) return;
    // The slot of a finished shot is free; with all eight busy the oldest gives way.
    OneShot* slot = nullptr;
    for (OneShot& s : oneShots)
        if (s.voice == Mixer::kInvalidVoice || !system->GetMixer().IsPlaying(s.voice)) {
            slot = &s;
            break;
        }
    if (!slot) {
        system->GetMixer().Stop(oneShots[0].voice);
        std::rotate(oneShots.begin(), oneShots.begin() + 1, oneShots.end());
        slot = &oneShots.back();
    }
    // A shot fired during a pause is held at its start and begins with UnPause().
    slot->voice = system->GetMixer().Play(c, {.volume = 0, .pitch = paused ? 0.0f : pitch});
    slot->scale = volumeScale;
    if (slot->voice != Mixer::kInvalidVoice) Track();
}

void AudioSource::PlayOneShot(const std::string& path, float volumeScale) {
    if (AudioSystem* s = System()) PlayOneShot(s->Clip(path), volumeScale);
}

void AudioSource::StopVoices() {
    if (!system) return;
    Mixer& mixer = system->GetMixer();
    mixer.Stop(voice);
    voice = Mixer::kInvalidVoice;
    for (OneShot& s : oneShots) {
        mixer.Stop(s.voice);
        s.voice = Mixer::kInvalidVoice;
    }
    system->Untrack(this);
}

void AudioSource::Stop() {
    StopVoices();
    paused = false;
}

void AudioSource::Pause() {
    // One-shots count as playing here and are paused along with the main voice; with nothing
    // sounding, the flag stays clear.
    if (paused || !IsPlaying()) return;
    paused = true;
    ApplyAll();
}

void AudioSource::UnPause() {
    if (!paused) return;
    paused = false;
    ApplyAll();
}

bool AudioSource::IsPlaying() const {
    if (!system || paused) return false;
    const Mixer& mixer = system->GetMixer();
    if (mixer.IsPlaying(voice)) return true;
    return std::any_of(oneShots.begin(), oneShots.end(), [&](const OneShot& s) { return mixer.IsPlaying(s.voice); });
}

// Follows the main voice only, not the one-shots; a negative play head from the mixer reads as 0.
double AudioSource::GetTime() const {
    if (!system) return 0;
    const double t = system->GetMixer().PlayheadSeconds(voice);
    return t < 0 ? 0 : t;
}

void AudioSource::OnEnable() {
    // OnDisable() stops the voices, so enabling again restarts the clip rather than resuming it.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace eng
