/*
 * Feeds a mixer's output to SDL, or stands in silently when there is no device. The mixer is told
 * who moves the play heads: OpenSdl() hands them to the callback before output starts, and Close()
 * takes them back once the device is shut. SDL runs the callback on its own thread, so the order
 * of those steps matters. Ownership of the device and of the SDL audio subsystem moves with the
 * object.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

namespace eng {
namespace {

// SDL passes the length in bytes: 1024 stereo float frames arrive as 8192 bytes, 8 per frame.
void Callback(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(userdata);
    const int frames = length / static_cast<int>(sizeof(float) * AudioDevice::kChannels);
    mixer->MixInto(reinterpret_cast<float*>(stream), frames, AudioDevice::kChannels, AudioDevice::kSampleRate);
}

}  // namespace

AudioDevice AudioDevice::OpenSilent(Mixer& mixer) {
    mixer.SetDrivenByDevice(false);
    return AudioDevice(mixer);
}

AudioDevice AudioDevice::OpenSdl(Mixer& mixer) {
    AudioDevice device(mixer);
    mixer.SetDrivenByDevice(false);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        device.silentReason = std::string("cannot start SDL audio: ") + SDL_GetError();
        std::fprintf(stderr, "[audio] %s; playing silently\n", device.silentReason.c_str());
        return device;
    }
    // Set before the open is tried, so that Close() balances the init on failure too.
    device.ownsSubsystem = true;

    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = 1024;
    wanted.callback = Callback;
    // The callback gets the mixer, not the device object, so the device may be moved but the mixer
    // must keep its address.
    wanted.userdata = &mixer;
    SDL_AudioSpec obtained{};
    // No allowed changes: SDL converts to whatever the hardware wants, so the callback's format is fixed.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        device.silentReason = std::string("cannot open an audio device: ") + SDL_GetError();
        std::fprintf(stderr, "[audio] %s; playing silently\n", device.silentReason.c_str());
        device.Close();
        return device;
    }
    device.deviceId = id;
    const char* driver = SDL_GetCurrentAudioDriver();
    device.driverName = driver ? driver : "unknown";
    // From here on the callback moves the play heads; the frame loop's Advance() must not.
    mixer.SetDrivenByDevice(true);
    // SDL opens devices paused; output starts here, after the hand-over to the callback.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

// The source is left with no device and no subsystem, so its destructor shuts nothing down.
AudioDevice::AudioDevice(AudioDevice&& other) noexcept
    : mixer(other.mixer),
      deviceId(std::exchange(other.deviceId, 0)),
      ownsSubsystem(std::exchange(other.ownsSubsystem, false)),
      silentReason(std::move(other.silentReason)),
      driverName(std::move(other.driverName)) {}

AudioDevice& AudioDevice::operator=(AudioDevice&& other) noexcept {
    if (this != &other) {
        Close();
        mixer = other.mixer;
        deviceId = std::exchange(other.deviceId, 0);
        ownsSubsystem = std::exchange(other.ownsSubsystem, false);
        silentReason = std::move(other.silentReason);
        driverName = std::move(other.driverName);
    }
    return *this;
}

AudioDevice::~AudioDevice() { Close(); }

void AudioDevice::SetPaused(bool paused) {
    if (deviceId != 0) SDL_PauseAudioDevice(deviceId, paused ? 1 : 0);
}

// Both steps clear their own marker, so a second call shuts nothing down again; silentReason is
// kept for the caller to read.
void AudioDevice::Close() {
    if (deviceId != 0) {
        // Closing waits for a running callback, so the mixer is not touched afterwards.
        SDL_CloseAudioDevice(deviceId);
        deviceId = 0;
        mixer->SetDrivenByDevice(false);
    }
    if (ownsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem = false;
    }
    driverName = "silent";
}

}  // namespace eng
