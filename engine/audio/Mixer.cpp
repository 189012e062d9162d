/*
 * Renders and advances a fixed pool of voices that the game addresses by id. Play() claims the
 * first idle voice and packs its slot and generation into the id; the setters and queries resolve
 * that id through Find(), which rejects it once the voice has stopped or been reused. Advance()
 * and MixInto() both move heads through AdvanceVoice(), so looping and ending follow one rule. The
 * private helpers take no lock themselves and rely on the caller holding the mutex.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// An id holds the slot in its low 8 bits, enough for kMaxVoices, and the generation in the 23
// above: slot 3 in generation 1 gives 1 * 256 + 3 = 259.
constexpr int kSlotBits = 8;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr uint32_t kGenerationMask = 0x7FFFFFu;  // keeps ids positive
constexpr float kMaxPitch = 16.0f;

float ClampPitch(float pitch) { return std::clamp(pitch, 0.0f, kMaxPitch); }

}  // namespace

Mixer::Mixer(int voiceCount) : voices(static_cast<size_t>(std::clamp(voiceCount, 1, kMaxVoices))) {}

Mixer::Voice* Mixer::Find(int id) {
    if (id < 0) return nullptr;
    uint32_t slot = static_cast<uint32_t>(id) & kSlotMask;
    uint32_t generation = static_cast<uint32_t>(id) >> kSlotBits;
    if (slot >= voices.size()) return nullptr;
    Voice& voice = voices[slot];
    return voice.playing && voice.generation == generation ? &voice : nullptr;
}

const Mixer::Voice* Mixer::Find(int id) const { return const_cast<Mixer*>(this)->Find(id); }

int Mixer::Play(const AudioClip* clip, const VoiceParams& params) {
    // Rejecting empty clips and bad rates here lets later code read frame 0 and divide by the
    // clip's rate without checking.
    if (!clip || clip->Frames() == 0 || clip->SampleRate() <= 0) return kInvalidVoice;
    std::lock_guard lock(mutex);
    for (size_t slot = 0; slot < voices.size(); ++slot) {
        Voice& voice = voices[slot];
        if (voice.playing) continue;
        // A new generation for each start makes ids from the slot's earlier sounds stale; 0 is
        // skipped when the counter wraps.
        voice.generation = (voice.generation + 1) & kGenerationMask;
        if (voice.generation == 0) voice.generation = 1;
        voice.clip = clip;
        voice.position = 0.0;
        voice.params = params;
        voice.params.pitch = ClampPitch(params.pitch);
        voice.playing = true;
        return static_cast<int>((voice.generation << kSlotBits) | static_cast<uint32_t>(slot));
    }
    return kInvalidVoice;
}

void Mixer::Stop(int id) {
    std::lock_guard lock(mutex);
    if (Voice* voice = Find(id)) voice->playing = false;
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex);
    for (Voice& voice : voices) voice.playing = false;
}

// MixInto() holds the same mutex, so no render is still reading the clip when this returns.
void Mixer::StopClip(const AudioClip* clip) {
    std::lock_guard lock(mutex);
    for (Voice& voice : voices) {
        if (voice.clip == clip) voice.playing = false;
    }
}

bool Mixer::IsPlaying(int id) const {
    std::lock_guard lock(mutex);
    return Find(id) != nullptr;
}

void Mixer::SetVolume(int id, float volume) {
    std::lock_guard lock(mutex);
    if (Voice* voice = Find(id)) voice->params.volume = volume;
}

void Mixer::SetPitch(int id, float pitch) {
    std::lock_guard lock(mutex);
    if (Voice* voice = Find(id)) voice->params.pitch = ClampPitch(pitch);
}

void Mixer::SetLoop(int id, bool loop) {
    std::lock_guard lock(mutex);
    if (Voice* voice = Find(id)) voice->params.loop = loop;
}

void Mixer::SetPan(int id, float pan) {
    std::lock_guard lock(mutex);
    if (Voice* voice = Find(id)) voice->params.pan = std::clamp(pan, -1.0f, 1.0f);
}

void Mixer::SetSpatialGain(int id, float gain) {
    std::lock_guard lock(mutex);
    if (Voice* voice = Find(id)) voice->params.spatialGain = gain;
}

double Mixer::PlayheadSeconds(int id) const {
    std::lock_guard lock(mutex);
    const Voice* voice = Find(id);
    return voice ? voice->position / voice->clip->SampleRate() : -1.0;
}

void Mixer::SetListenerVolume(float volume) {
    std::lock_guard lock(mutex);
    listenerVolume = std::max(0.0f, volume);
}

float Mixer::ListenerVolume() const {
    std::lock_guard lock(mutex);
    return listenerVolume;
}

int Mixer::ActiveVoices() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.playing; }));
}

void Mixer::AdvanceVoice(Voice& voice, double frames) {
    double length = voice.clip->Frames();
    voice.position += frames;
    if (voice.position < length) return;
    // The remainder carries the overshoot into the next pass: at length 100, a head moved to 103
    // resumes at 3, and steps longer than the clip wrap too.
    if (voice.params.loop) {
        voice.position = std::fmod(voice.position, length);
    } else {
        voice.playing = false;
    }
}

void Mixer::Advance(double seconds) {
    if (drivenByDevice.load() || seconds <= 0.0) return;
    std::lock_guard lock(mutex);
    for (Voice& voice : voices) {
        if (voice.playing) AdvanceVoice(voice, seconds * voice.params.pitch * voice.clip->SampleRate());
    }
}

void Mixer::MixInto(float* out, int frames, int channels, int rate) {
    if (!out || frames <= 0 || channels <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
    // The buffer is already silent here, so a bad rate yields silence and not a division by zero.
    if (rate <= 0) return;
    std::lock_guard lock(mutex);
    for (Voice& voice : voices) {
        if (voice.playing) MixVoice(voice, out, frames, channels, rate);
    }
    for (size_t i = 0, n = static_cast<size_t>(frames) * channels; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::MixVoice(Voice& voice, float* out, int frames, int channels, int rate) const {
    const AudioClip& clip = *voice.clip;
    const int length = clip.Frames();
    const int clipChannels = clip.Channels();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz output steps by 0.5,
    // so every second output frame falls between two samples.
    const double step = static_cast<double>(voice.params.pitch) * clip.SampleRate() / rate;
    const float gain = voice.params.volume * voice.params.spatialGain * listenerVolume;
    const float pan = std::clamp(voice.params.pan, -1.0f, 1.0f);
    // Panning only turns down the far side: pan 0.5 gives left 0.5 and right 1, and the centre
    // leaves both at full gain.
    const float leftGain = gain * std::min(1.0f, 1.0f - pan);
    const float rightGain = gain * std::min(1.0f, 1.0f + pan);

    for (int f = 0; f < frames && voice.playing; ++f) {
        const int i = static_cast<int>(voice.position);
        const float t = static_cast<float>(voice.position - i);
        // Past the last frame a loop interpolates into its start; a one-shot holds its last frame.
        const int next = i + 1 < length ? i + 1 : (voice.params.loop ? 0 : i);
        float left = clip.Sample(i, 0);
        left += (clip.Sample(next, 0) - left) * t;
        float right = left;
        if (clipChannels > 1) {
            right = clip.Sample(i, 1);
            right += (clip.Sample(next, 1) - right) * t;
        }
        float* frame = out + static_cast<size_t>(f) * channels;
        // Mono output averages both sides without panning; with more than two channels, those past
        // the second get nothing.
        if (channels == 1) {
            frame[0] += gain * 0.5f * (left + right);
        } else {
            frame[0] += leftGain * left;
            frame[1] += rightGain * right;
        }
        // Moving the head per output frame lets a one-shot end mid-buffer, which stops the loop
        // before a read past its last frame.
        AdvanceVoice(voice, step);
    }
}

}  // namespace eng
