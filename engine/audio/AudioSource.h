// AudioSource: a component that plays sounds from its object. It plays one clip at a time with
// Play() (named by its asset path in `clip`, or handed over with SetClip()) and any number of
// fire-and-forget PlayOneShot() sounds beside it, all under the source's volume, pitch, mute and
// pause. A 2D source (spatialBlend 0) plays at its volume wherever it is; a 3D source
// (spatialBlend 1) fades with its distance from the listener between minDistance and
// maxDistance and pans towards its side; values between blend the two.
//
// Playback runs on the AudioSystem's mixer, which the frame loop advances: with the silent
// device a source stops playing exactly when its clip has played out at its pitch. Settings are
// re-applied to the playing voices every frame, so changing volume or pitch takes effect at once.
// A source without an AudioSystem in its engine stays silent and never plays.
#pragma once
#include <array>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

namespace eng {

enum class AudioRolloffMode { Logarithmic, Linear };

}  // namespace eng

ENG_ENUM(eng::AudioRolloffMode, {{"Logarithmic", 0}, {"Linear", 1}})

namespace eng {

class AudioSystem;

class AudioSource : public Component {
    ENG_COMPONENT(AudioSource, Component)
public:
    std::string clip;  // asset path ("sounds/coin.wav"); empty: the clip given to SetClip()
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float spatialBlend = 0;  // 0: 2D, 1: fully 3D
    bool mute = false;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;
    bool playOnAwake = true;

    ~AudioSource() override;

    // Uses a clip directly (it must outlive the source); clears the asset path.
    void SetClip(const AudioClip* c);
    // The clip Play() would start: the asset at `clip`, else the one given to SetClip().
    const AudioClip* GetClip();

    void Play();  // restarts the clip from its beginning
    void Stop();  // the clip and every one-shot
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClip* c, float volumeScale = 1);
    void PlayOneShot(const std::string& path, float volumeScale = 1);
    // The clip or a one-shot is sounding (a paused source is not playing).
    bool IsPlaying() const;
    bool IsPaused() const { return paused; }
    // Position of the clip's play head in seconds; 0 when it is not playing.
    double GetTime() const;

    // Distance gain of a fully 3D source at `distance` from the listener, in [0, 1].
    float Attenuation(float distance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the AudioSystem each frame: applies the settings and the listener's pose to the
    // voices; false once nothing plays any more.
    bool Refresh(const Vec3& listenerPosition, const Vec3& listenerRight);

    static void Reflect(TypeBuilder<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("loop", &AudioSource::loop)
            .Field("spatialBlend", &AudioSource::spatialBlend)
            .Field("mute", &AudioSource::mute)
            .Field("rolloffMode", &AudioSource::rolloffMode)
            .Field("minDistance", &AudioSource::minDistance)
            .Field("maxDistance", &AudioSource::maxDistance)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Method("Play", &AudioSource::Play)
            .Method("Stop", &AudioSource::Stop)
            .Method("Pause", &AudioSource::Pause)
            .Method("UnPause", &AudioSource::UnPause);
    }

private:
    static constexpr int kMaxOneShots = 8;
    struct OneShot {
        int voice = Mixer::kInvalidVoice;
        float scale = 1;
    };

    AudioSystem* System();
    void Apply(int voice, float volumeScale, float spatialGain, float pan) const;
    void ApplyAll();
    void Track();
    void StopVoices();

    AudioSystem* system = nullptr;  // the engine's audio, which outlives every component
    const AudioClip* directClip = nullptr;
    int voice = Mixer::kInvalidVoice;
    std::array<OneShot, kMaxOneShots> oneShots{};
    bool paused = false;
    float spatialGain = 1;
    float pan = 0;
};

}  // namespace eng
