// The Mixer plays AudioClips on a fixed pool of voices and renders them into an output buffer.
// The game starts a voice with Play() and steers it by the returned id; an id goes stale once its
// voice stops, and every call with a stale id is a harmless no-op, so callers never need to
// track whether a sound has finished. The pool is sized once at construction: nothing allocates
// while sounds play.
//
// Two ways move play heads: Advance(seconds) for headless and silent runs (the frame loop calls
// it with the frame time, so playback is a pure function of the frames run), and MixInto(), which
// the audio device's callback calls to render real output. While a device drives the mixer,
// Advance() is ignored so positions never move twice.
//
// Thread-safety: every public call takes one internal mutex. The audio thread holds it only for
// the duration of one MixInto() (a few hundred frames), and the game thread's calls are short,
// so neither side waits long. All calls may be made from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;       // playback speed and pitch factor; 2 plays an octave up in half the time
    bool loop = false;
    float pan = 0.0f;         // -1 full left, 0 centre, +1 full right
    float spatialGain = 1.0f; // distance attenuation computed by the caller for positioned sounds
};

class Mixer {
public:
    static constexpr int kDefaultVoices = 32;
    static constexpr int kMaxVoices = 256;
    static constexpr int kInvalidVoice = -1;

    explicit Mixer(int voiceCount = kDefaultVoices);

    // Starts `clip` on a free voice and returns its id, or kInvalidVoice when the clip is null or
    // empty or every voice is busy.
    int Play(const AudioClip* clip, const VoiceParams& params = {});
    void Stop(int id);
    void StopAll();
    // Stops every voice playing `clip`, for unloading it safely.
    void StopClip(const AudioClip* clip);
    bool IsPlaying(int id) const;

    void SetVolume(int id, float volume);
    void SetPitch(int id, float pitch);
    void SetLoop(int id, bool loop);
    void SetPan(int id, float pan);
    void SetSpatialGain(int id, float gain);
    // Position of the voice's play head in clip seconds, or -1 when the id is stale.
    double PlayheadSeconds(int id) const;

    // Global gain applied on top of every voice (the listener volume; 0 mutes).
    void SetListenerVolume(float volume);
    float ListenerVolume() const;

    // Moves every play head by seconds x pitch x clip rate; finished one-shot voices stop.
    // Ignored while a device drives the mixer.
    void Advance(double seconds);
    // Overwrites `out` (frames x channels interleaved floats) with the mix at `rate` Hz and moves
    // the play heads by what was rendered.
    void MixInto(float* out, int frames, int channels, int rate);

    int VoiceCount() const { return static_cast<int>(voices.size()); }
    int ActiveVoices() const;

    // Set by the audio device while its callback renders (and so advances) the voices.
    void SetDrivenByDevice(bool driven) { drivenByDevice.store(driven); }
    bool DrivenByDevice() const { return drivenByDevice.load(); }

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0.0;  // in clip frames
        VoiceParams params;
        uint32_t generation = 0;
        bool playing = false;
    };

    Voice* Find(int id);
    const Voice* Find(int id) const;
    static void AdvanceVoice(Voice& voice, double frames);
    void MixVoice(Voice& voice, float* out, int frames, int channels, int rate) const;

    mutable std::mutex mutex;
    std::vector<Voice> voices;
    float listenerVolume = 1.0f;
    std::atomic<bool> drivenByDevice{false};
};

}  // namespace eng
