/*
 * Tests the mixer alone, without an engine or a device. Voices are started with Play and then
 * moved either by Advance, which only passes time, or by MixInto, which renders samples and moves
 * the play heads by the time rendered. Constant clips make gains readable from any sample, and a
 * ramp makes the play head's position readable from the output.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

// One second of a constant level at 1 kHz: easy to reason about in frames and amplitude.
AudioClip ConstantClip(float level, int channels = 1, int rate = 1000, int frames = 1000) {
    // Samples are interleaved, so the buffer holds frames times channels: 100 stereo frames need
    // 200 values.
    return AudioClip::FromSamples("constant", channels, rate, std::vector<float>(static_cast<size_t>(frames * channels), level));
}

// Steps the mixer like the frame loop does, at 60 frames per second.
void RunFrames(Mixer& mixer, int frames) {
    for (int i = 0; i < frames; ++i) mixer.Advance(1.0 / 60.0);
}

TEST(MixerPlayback, OneShotStopsWhenItsClipHasPlayedOutAtItsPitch) {
    const AudioClip clip = ConstantClip(0.5f);  // 1 s long
    struct Case { float pitch; int framesStillPlaying; };
    // At pitch 1 the clip lasts 60 frames, at pitch 2 it lasts 30, at pitch 0.5 it lasts 120.
    for (Case c : {Case{1.0f, 59}, Case{2.0f, 29}, Case{0.5f, 119}}) {
        // A new mixer for each case keeps the voice count below free of voices from the case
        // before.
        Mixer mixer;
        int id = mixer.Play(&clip, {.pitch = c.pitch});
        ASSERT_NE(id, Mixer::kInvalidVoice);
        RunFrames(mixer, c.framesStillPlaying);
        EXPECT_TRUE(mixer.IsPlaying(id)) << "pitch " << c.pitch;
        // The second of these frames goes past the end, so rounding at exactly one clip length
        // does not matter.
        RunFrames(mixer, 2);
        EXPECT_FALSE(mixer.IsPlaying(id)) << "pitch " << c.pitch;
        EXPECT_EQ(mixer.ActiveVoices(), 0);
    }
}

TEST(MixerPlayback, LoopingVoiceKeepsPlayingAndWrapsItsPlayhead) {
    const AudioClip clip = ConstantClip(0.5f);
    Mixer mixer;
    int id = mixer.Play(&clip, {.loop = true});
    mixer.Advance(3.25);
    ASSERT_TRUE(mixer.IsPlaying(id));
    EXPECT_NEAR(mixer.PlayheadSeconds(id), 0.25, 1e-9);

    // Turning the loop off lets the current pass finish and end the voice.
    mixer.SetLoop(id, false);
    // The play head goes from 0.25 to 0.95, still inside the clip; the next 0.1 takes it to 1.05,
    // past the end.
    mixer.Advance(0.7);
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.Advance(0.1);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(MixerPlayback, StoppedSlotIsReusedAndItsOldIdGoesStale) {
    const AudioClip clip = ConstantClip(0.5f);
    // With room for only two voices, stopping the first leaves one free slot, so the third voice
    // has to land in it.
    Mixer mixer(2);
    int first = mixer.Play(&clip);
    int second = mixer.Play(&clip);
    EXPECT_EQ(mixer.Play(&clip), Mixer::kInvalidVoice) << "pool is full";

    mixer.Stop(first);
    int third = mixer.Play(&clip, {.volume = 0.25f});
    ASSERT_NE(third, Mixer::kInvalidVoice);
    EXPECT_NE(third, first);
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_TRUE(mixer.IsPlaying(third));

    // Calls through the stale id must not reach the voice now in that slot.
    mixer.Stop(first);
    mixer.SetVolume(first, 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(third));
    // With the second voice gone the output is the third alone. Had the stale SetVolume got
    // through, it would be 0, not 0.125.
    mixer.Stop(second);
    std::vector<float> out(2);
    mixer.MixInto(out.data(), 1, 2, 1000);
    EXPECT_FLOAT_EQ(out[0], 0.5f * 0.25f);
}

TEST(MixerPlayback, NullOrEmptyClipGetsNoVoice) {
    Mixer mixer;
    const AudioClip empty = AudioClip::FromSamples("empty", 1, 1000, {});
    EXPECT_EQ(mixer.Play(nullptr), Mixer::kInvalidVoice);
    EXPECT_EQ(mixer.Play(&empty), Mixer::kInvalidVoice);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

// The first four fields are inputs; left and right are the expected channel gains, before the
// clip's own level of 0.8.
struct GainCase {
    float volume;
    float listener;
    float pan;
    float spatial;
    float left;
    float right;
};

// Empty, but TEST_P needs a fixture class that carries the parameter type.
class MixerGain : public ::testing::TestWithParam<GainCase> {};

TEST_P(MixerGain, MixScalesTheClipByEveryGain) {
    const GainCase c = GetParam();
    const AudioClip clip = ConstantClip(0.8f);
    Mixer mixer;
    mixer.SetListenerVolume(c.listener);
    mixer.Play(&clip, {.volume = c.volume, .pan = c.pan, .spatialGain = c.spatial});
    std::vector<float> out(2 * 64, -9.0f);  // garbage that MixInto must overwrite
    mixer.MixInto(out.data(), 64, 2, 1000);
    for (int f = 0; f < 64; ++f) {
        // ASSERT stops at the first wrong frame, so a bad gain does not print 64 failures.
        ASSERT_FLOAT_EQ(out[2 * f], 0.8f * c.left) << "frame " << f;
        ASSERT_FLOAT_EQ(out[2 * f + 1], 0.8f * c.right) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerGain,
                         ::testing::Values(GainCase{1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f},
                                           GainCase{0.5f, 1.0f, 0.0f, 1.0f, 0.5f, 0.5f},
                                           GainCase{1.0f, 0.5f, 0.0f, 0.5f, 0.25f, 0.25f},
                                           GainCase{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                                           GainCase{1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 0.0f},
                                           GainCase{0.5f, 1.0f, 0.5f, 1.0f, 0.25f, 0.5f}));

TEST(MixerRender, ResamplesByPitchWithLinearInterpolation) {
    // A ramp 0, 0.1, 0.2, ... at the output rate: pitch 2 reads every other sample, pitch 0.5
    // lands half-way between samples.
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.01f * static_cast<float>(i);
    const AudioClip clip = AudioClip::FromSamples("ramp", 1, 1000, ramp);
    struct Case { float pitch; int outputRate; float perFrame; };
    // The step through the clip is pitch * clip rate / output rate. The last case moves 1 * 1000 /
    // 500 = 2 samples per output frame, the same as pitch 2 at 1000 Hz.
    for (Case c : {Case{1.0f, 1000, 0.01f}, Case{2.0f, 1000, 0.02f}, Case{0.5f, 1000, 0.005f}, Case{1.0f, 500, 0.02f}}) {
        Mixer mixer;
        mixer.Play(&clip, {.pitch = c.pitch});
        std::vector<float> out(10);
        mixer.MixInto(out.data(), 10, 1, c.outputRate);
        for (int f = 0; f < 10; ++f) EXPECT_NEAR(out[f], c.perFrame * f, 1e-5) << "pitch " << c.pitch << " frame " << f;
    }
}

TEST(MixerRender, RenderingAdvancesAndEndsVoicesLikeAdvance) {
    const AudioClip clip = ConstantClip(0.5f, 2, 1000, 100);
    Mixer mixer;
    int id = mixer.Play(&clip);
    std::vector<float> out(2 * 150);
    mixer.MixInto(out.data(), 60, 2, 1000);
    EXPECT_NEAR(mixer.PlayheadSeconds(id), 0.06, 1e-9);
    // 40 of the clip's 100 frames are left, so frames 0 to 39 carry sound and the other 110 must
    // be written as silence.
    mixer.MixInto(out.data(), 150, 2, 1000);
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_FLOAT_EQ(out[2 * 39], 0.5f);  // last frame of the clip
    EXPECT_FLOAT_EQ(out[2 * 40], 0.0f);  // silence after it, not a repeat
}

TEST(MixerRender, VoicesAddUpAndTheSumIsClampedToFullScale) {
    const AudioClip clip = ConstantClip(0.4f);
    Mixer mixer;
    mixer.Play(&clip);
    mixer.Play(&clip);
    std::vector<float> out(1);
    mixer.MixInto(out.data(), 1, 1, 1000);
    EXPECT_FLOAT_EQ(out[0], 0.8f);
    mixer.Play(&clip);
    mixer.MixInto(out.data(), 1, 1, 1000);
    // Three voices add up to 1.2, which is held at 1.
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

}  // namespace
}  // namespace eng
