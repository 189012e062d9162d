/*
 * Checks who moves the mixer's play heads: an open SDL device, or the frame loop through Advance.
 * The tests open a device on a mixer, play a clip of known length and advance by less or more than
 * that length to see whether the voice ends. SDL's driver is picked through an environment
 * variable, so it has to be set before OpenSdl runs.
 */
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace eng {
namespace {

// Chooses SDL's audio driver for one test and restores the environment afterwards.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        // The old value is copied before setenv runs, since that call may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous = old, hadPrevious = true;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        if (hadPrevious) setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string previous;
    bool hadPrevious = false;
};

// 60000 samples at 1000 Hz last 60 s, so the device callback cannot play the clip out in the short
// time a test takes.
AudioClip LongClip() { return AudioClip::FromSamples("long", 1, 1000, std::vector<float>(60000, 0.1f)); }

TEST(AudioDevice, UnavailableDriverFallsBackToSilenceAndFrameTimeStillAdvances) {
    ScopedAudioDriver driver("no_such_driver");
    Mixer mixer;
    AudioDevice device = AudioDevice::OpenSdl(mixer);
    EXPECT_TRUE(device.IsSilent());
    EXPECT_FALSE(device.SilentReason().empty());
    EXPECT_FALSE(mixer.DrivenByDevice());

    const AudioClip clip = AudioClip::FromSamples("short", 1, 1000, std::vector<float>(500, 0.1f));
    int id = mixer.Play(&clip);
    mixer.Advance(0.4);
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.Advance(0.2);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(AudioDevice, RealDeviceOwnsThePlayheadsUntilClosed) {
    ScopedAudioDriver driver("dummy");
    const AudioClip clip = LongClip();
    Mixer mixer;
    int id = mixer.Play(&clip);
    {
        AudioDevice device = AudioDevice::OpenSdl(mixer);
        if (device.IsSilent()) GTEST_SKIP() << "SDL has no dummy audio driver: " << device.SilentReason();
        EXPECT_EQ(device.DriverName(), "dummy");
        // The callback advances the voice; frame time on top would play it twice as fast.
        mixer.Advance(120.0);
        EXPECT_TRUE(mixer.IsPlaying(id));
        AudioDevice moved = std::move(device);
        EXPECT_FALSE(moved.IsSilent());
        EXPECT_TRUE(device.IsSilent());
        EXPECT_TRUE(mixer.DrivenByDevice());
    }
    EXPECT_FALSE(mixer.DrivenByDevice());
    // With the device closed frame time counts again, and 120 s is well past the 60 s clip.
    mixer.Advance(120.0);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(AudioDevice, SilentDeviceLeavesTheFrameLoopInCharge) {
    const AudioClip clip = LongClip();
    Mixer mixer;
    AudioDevice device = AudioDevice::OpenSilent(mixer);
    EXPECT_TRUE(device.IsSilent());
    // The empty reason tells silence that was asked for from a failed open, which gives one.
    EXPECT_TRUE(device.SilentReason().empty());
    int id = mixer.Play(&clip);
    mixer.Advance(59.0);
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.Advance(2.0);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

}  // namespace
}  // namespace eng
