// An AudioDevice connects a Mixer to the sound card. OpenSdl() opens SDL2's default output
// (float stereo at 48 kHz) and renders the mixer from SDL's audio callback; when no device can
// be opened (no sound card, no driver, a headless machine) it logs why and hands back a silent
// device instead, so the game always carries on. OpenSilent() gives that silent device directly,
// for headless runs.
//
// The game calls mixer.Advance(frameTime) every frame whichever device it has: with a silent
// device that is what moves play heads, deterministically; with a real device the mixer ignores
// it because the callback already advances the voices by what it rendered.
//
// The device must be destroyed before its mixer. Moving a device keeps the callback bound to the
// same mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"

namespace eng {

class AudioDevice {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    static AudioDevice OpenSdl(Mixer& mixer);
    static AudioDevice OpenSilent(Mixer& mixer);

    AudioDevice(AudioDevice&& other) noexcept;
    AudioDevice& operator=(AudioDevice&& other) noexcept;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    bool IsSilent() const { return deviceId == 0; }
    // Why the device is silent (empty for a real device or a deliberately silent one).
    const std::string& SilentReason() const { return silentReason; }
    // The SDL driver in use ("pulseaudio", "alsa", ...) or "silent".
    const std::string& DriverName() const { return driverName; }

    // Pauses or resumes output (e.g. on losing application focus). No effect when silent.
    void SetPaused(bool paused);

private:
    explicit AudioDevice(Mixer& mixer) : mixer(&mixer) {}
    void Close();

    Mixer* mixer;
    uint32_t deviceId = 0;
    bool ownsSubsystem = false;
    std::string silentReason;
    std::string driverName = "silent";
};

}  // namespace eng
