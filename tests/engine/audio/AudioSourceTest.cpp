// AudioSource and AudioSystem in a tiny engine with the silent device: playback follows the
// frames run, settings reach the mixer, and 3D sources fade with distance from the listener.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AudioSourceTest : public ::testing::Test {
protected:
    // The engine is declared before the audio reference, so it is fully built when Install
    // receives it.
    AudioSourceTest() : engine(Config()), audio(AudioSystem::Install(engine, AudioBackend::Silent)) {}

    // Static because the initializer list calls it before any member of the fixture exists.
    static EngineConfig Config() {
        EngineConfig cfg;
        cfg.loadProject = false;
        return cfg;
    }

    // A source holding a one-second constant clip, not yet playing.
    AudioSource* MakeSource(const char* name = "speaker", Vec3 position = {0, 0, 0}) {
        GameObject* go = engine.world.CreateObject(name);
        go->transform.SetPosition(position);
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(&clip);
        return source;
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }

    // The next output frame of the mix (stereo); rendering moves play heads by 1 ms only.
    std::pair<float, float> Level() {
        float out[2] = {0, 0};
        audio.GetMixer().MixInto(out, 1, 2, 1000);
        return {out[0], out[1]};
    }

    Engine engine;
    AudioSystem& audio;
    // 1000 samples at 1000 Hz make one second, and the constant 0.5 means a level read from the
    // mix shows the gain wherever the play head stands.
    const AudioClip clip = AudioClip::FromSamples("tone", 1, 1000, std::vector<float>(1000, 0.5f));
};

TEST_F(AudioSourceTest, StopsWhenTheClipHasPlayedOutAtItsPitchAndPlaysAgainAfter) {
    struct Case { float pitch; int framesStillPlaying; };
    AudioSource* source = MakeSource();
    // The clip lasts 60 frames at pitch 1 and 30 at pitch 2. Checking one frame before the end and
    // one after it (59, then 61) keeps rounding at the exact end from deciding the result.
    for (Case c : {Case{1.0f, 59}, Case{2.0f, 29}}) {
        source->pitch = c.pitch;
        for (int pass = 0; pass < 2; ++pass) {  // the second pass checks the source is reusable
            source->Play();
            ASSERT_TRUE(source->IsPlaying()) << "pitch " << c.pitch << " pass " << pass;
            RunFrames(c.framesStillPlaying);
            EXPECT_TRUE(source->IsPlaying()) << "pitch " << c.pitch << " pass " << pass;
            // GetTime counts seconds of the clip, not of the game: 29 frames at pitch 2 give 29 /
            // 60 * 2, about 0.967.
            EXPECT_NEAR(source->GetTime(), c.framesStillPlaying * kFrame * c.pitch, 1e-6);
            RunFrames(2);
            EXPECT_FALSE(source->IsPlaying()) << "pitch " << c.pitch << " pass " << pass;
            EXPECT_EQ(audio.PlayingSources(), 0);
        }
    }
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndStopEndsClipAndOneShots) {
    AudioSource* source = MakeSource();
    source->loop = true;
    source->Play();
    source->PlayOneShot(&clip, 0.5f);
    RunFrames(150);
    EXPECT_TRUE(source->IsPlaying());
    // 150 frames are 2.5 s, so the looping play head has wrapped twice and stands at 0.5.
    EXPECT_NEAR(source->GetTime(), 0.5, 1e-6);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePlayheadUntilUnpaused) {
    AudioSource* source = MakeSource();
    source->Play();
    RunFrames(30);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    RunFrames(120);
    // The 30 frames before the pause put the play head at 0.5 s; the 120 paused frames must not
    // add their 2 s.
    EXPECT_NEAR(source->GetTime(), 0.5, 1e-6);
    EXPECT_FLOAT_EQ(Level().first, 0.0f) << "a paused source is silent";
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // 0.5 s of the clip is left, which is 30 frames; one more takes the play head clearly past the
    // end.
    RunFrames(31);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, MuteAndListenerVolumeGiveSilenceAndVolumeScalesTheMix) {
    AudioSource* source = MakeSource();
    source->volume = 0.5f;
    source->Play();
    // Clip level 0.5 times volume 0.5. No frame has run since Play, so the volume must already
    // apply when the voice starts.
    EXPECT_FLOAT_EQ(Level().first, 0.25f);

    source->mute = true;
    // The flag is a plain field, so a frame has to run before the mix is read for the change to
    // reach the voice.
    RunFrames(1);
    EXPECT_TRUE(source->IsPlaying()) << "a muted source still plays, unheard";
    EXPECT_FLOAT_EQ(Level().first, 0.0f);
    EXPECT_FLOAT_EQ(Level().second, 0.0f);

    source->mute = false;
    AudioListener::SetVolume(0);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Level().first, 0.0f);
    AudioListener::SetVolume(0.5f);
    RunFrames(1);
    // Clip level, source volume and listener volume multiply: 0.5 * 0.5 * 0.5.
    EXPECT_FLOAT_EQ(Level().first, 0.125f);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.5f);
}

TEST_F(AudioSourceTest, DisablingTheObjectStopsItsSoundAndPlayOnAwakeStartsIt) {
    AudioSource* source = MakeSource();
    source->Play();
    source->gameObject->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << "an inactive source cannot play";
    source->gameObject->SetActive(true);  // playOnAwake defaults to true
    EXPECT_TRUE(source->IsPlaying());
    // The object goes at once, so the source pointer must not be used after this; the checks below
    // ask only the mixer and the system.
    engine.world.DestroyImmediate(source->gameObject);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0);
    EXPECT_EQ(audio.PlayingSources(), 0);
}

TEST_F(AudioSourceTest, ClipsLoadOnceByAssetPathAndAMissingOneIsReported) {
    const AudioClip* a = audio.Clip("sounds/click.wav");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(audio.Clip("sounds/click.wav"), a);
    EXPECT_GT(a->LengthSeconds(), 0);

    LogCapture log;
    AudioSource* source = MakeSource();
    // The path takes over from the clip that MakeSource set directly.
    source->clip = "sounds/no_such_sound.wav";
    source->Play();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // Two Play calls on the same missing path log one error, so a sound triggered over and over
    // cannot flood the log.
    EXPECT_EQ(log.Count(LogLevel::Error, "no_such_sound"), 1);

    source->clip = "sounds/click.wav";
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The same pointer as the first lookup shows that the source takes its clip from the system's
    // shared set.
    EXPECT_EQ(source->GetClip(), a);
}

TEST(AudioAttenuation, GainFallsFromOneAtMinDistanceAndHoldsBeyondMax) {
    // Both modes give 1 at distance 2. At 20 the logarithmic one is down to 2 / 20 = 0.1, while
    // the linear one has reached 0.
    struct Case { AudioRolloffMode mode; float atMax; };
    for (Case c : {Case{AudioRolloffMode::Logarithmic, 0.1f}, Case{AudioRolloffMode::Linear, 0.0f}}) {
        // No engine or game object is needed, as Attenuation is given the distance and works from
        // the source's own settings.
        AudioSource source;
        source.rolloffMode = c.mode;
        source.minDistance = 2;
        source.maxDistance = 20;
        EXPECT_FLOAT_EQ(source.Attenuation(0), 1.0f);
        EXPECT_FLOAT_EQ(source.Attenuation(2), 1.0f);
        float previous = 1;
        for (float d = 3; d <= 20; d += 1) {
            float g = source.Attenuation(d);
            EXPECT_LT(g, previous) << "distance " << d;
            previous = g;
        }
        EXPECT_NEAR(source.Attenuation(20), c.atMax, 1e-6);
        // Past maxDistance the gain stays where it was: the logarithmic mode keeps 0.1 at 100 and
        // does not go on to 2 / 100.
        EXPECT_FLOAT_EQ(source.Attenuation(100), source.Attenuation(20));
    }
}

TEST_F(AudioSourceTest, ThreeDSourceFadesWithDistanceFromTheListenerAndPansToItsSide) {
    GameObject* ears = engine.world.CreateObject("ears");
    ears->AddComponent<AudioListener>();
    AudioSource* source = MakeSource("speaker", {0, 0, 1});
    source->spatialBlend = 1;
    source->rolloffMode = AudioRolloffMode::Linear;
    source->minDistance = 1;
    source->maxDistance = 11;
    source->loop = true;
    source->Play();

    float previous = 1;
    for (float distance : {1.0f, 3.0f, 6.0f, 9.0f}) {
        source->transform().SetPosition({0, 0, distance});
        RunFrames(1);
        auto [left, right] = Level();
        // Straight ahead, the left channel gets the full faded level. At distance 6 the linear
        // gain is (11 - 6) / (11 - 1) = 0.5, so 0.25 is expected.
        EXPECT_NEAR(left, 0.5f * source->Attenuation(distance), 1e-5) << distance;
        EXPECT_LE(left, previous) << distance;
        previous = left;
    }
    source->transform().SetPosition({4, 0, 0});  // to the listener's right
    RunFrames(1);
    auto [left, right] = Level();
    // Distance fades both channels alike, so a difference between them can only come from panning.
    EXPECT_GT(right, left);

    source->spatialBlend = 0;  // 2D: distance no longer matters
    source->transform().SetPosition({0, 0, 50});
    RunFrames(1);
    // At 50, far past maxDistance, a 3D source in this mode would be silent; the full 0.5 shows
    // that the blend switched distance off.
    EXPECT_FLOAT_EQ(Level().first, 0.5f);
}

}  // namespace
}  // namespace eng
