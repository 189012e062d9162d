/*
 * Checks how AudioManager turns a clip name and a sound type into a playing source from its pool.
 * Most tests start from a manager that has already had its first frame, request cues, then look at
 * the returned source and the pool's counts. Cues end only as frames advance, so a test that
 * expects sources to be reused plays them out first and lets the next request reclaim them. The
 * last test uses the shipped prefab instead and takes it through a scene load.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "AudioTestKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneIO.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerLinks.h"
#include "game/player/QX_Controller.h"
#include "game/scoring/CueSound.h"
#include "support/AllocationCounter.h"

namespace {

using audiokit::kClick;
using audiokit::kCoin;
using audiokit::kMusic;
using SoundType = AudioManager::SoundType;

class Manager : public audiokit::AudioFixture {
protected:
    // The base constructor has already installed the engine and audio system when this initializer
    // runs. MakeManager also runs one frame, so the pool is warm before the test body starts.
    AudioManager* am = MakeManager();
};

TEST_F(Manager, BeforeTheFirstFrameItPreHeatsTenSourcesAndLeavesItsParentToSurviveLoads) {
    eng::GameObject* holder = world().CreateObject("Holder");
    eng::GameObject* go = world().CreateObject("SecondManager", holder);
    auto* second = go->AddComponent<AudioManager>();
    // The template has to be set before the first frame, because that frame fills the pool from
    // it.
    second->audioSourceTemplate = MakeTemplate(go);
    Frames(1);
    ASSERT_NE(second->audioPool, nullptr);
    EXPECT_EQ(second->audioPool->FreeCount(), AudioManager::kPreHeatSources);
    EXPECT_EQ(go->transform.Parent(), nullptr);
    EXPECT_TRUE(go->keepAliveAcrossScenes);
}

TEST_F(Manager, OnlySoundAndMusicArePlayable) {
    const std::map<SoundType, bool> table{{SoundType::sound, true}, {SoundType::voice, false}, {SoundType::music, true}, {SoundType::ambience, false}};
    for (auto [type, playable] : table) EXPECT_EQ(AudioManager::CanPlaySound(type), playable) << SoundTypeName(type);
    EXPECT_FALSE(AudioManager::ABTestPlaysVoices());
    EXPECT_FALSE(AudioManager::ABTestPlaysAmbience());
}

TEST_F(Manager, VoiceAndAmbienceRequestsReturnNoneAndTouchNoSource) {
    const int freeBefore = am->audioPool->FreeCount();
    // The child count is compared as well, since a source created for a refused request would show
    // up as a new child of the manager.
    const int children = am->gameObject->transform.ChildCount();
    for (SoundType type : {SoundType::voice, SoundType::ambience}) {
        EXPECT_EQ(am->PlaySound(kCoin, type), nullptr) << SoundTypeName(type);
        EXPECT_EQ(am->PlaySound(std::vector<std::string>{kCoin, kClick}, type), nullptr) << SoundTypeName(type);
    }
    EXPECT_EQ(am->audioPool->FreeCount(), freeBefore);
    EXPECT_EQ(am->audioPool->InUseCount(), 0);
    EXPECT_EQ(am->gameObject->transform.ChildCount(), children);
    EXPECT_EQ(eng::AudioSystem::Get()->PlayingSources(), 0);
}

TEST_F(Manager, ACueIsTwoDimensionalOrPlacedAtItsSourceObject) {
    eng::GameObject* at = world().CreateObject("Chest");
    at->transform.SetPosition({4, 1, 30});
    at->transform.SetEulerAngles({0, 90, 0});

    eng::AudioSource* flat = am->PlaySound(kCoin, SoundType::sound, 0.5f, false, 1.2f);
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(flat->IsPlaying());
    EXPECT_EQ(flat->spatialBlend, 0);
    EXPECT_EQ(flat->clip, kCoin);
    EXPECT_FLOAT_EQ(flat->volume, 0.5f);
    EXPECT_FLOAT_EQ(flat->pitch, 1.2f);

    eng::AudioSource* placed = am->PlaySound(kCoin, SoundType::sound, 1, false, 1, at);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->spatialBlend, 1);
    EXPECT_LT(glm::distance(placed->transform().GetPosition(), at->transform.GetPosition()), 1e-4f);
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_GT(std::abs(glm::dot(placed->transform().GetRotation(), at->transform.GetRotation())), 0.9999f);

    // The same pooled source later serves a 2D cue again.
    PlayOut();
    // Asking for as many cues as were pre-heated, all in one frame, hands out every pooled source,
    // including the one that was placed at the chest.
    for (int i = 0; i < AudioManager::kPreHeatSources; ++i) EXPECT_EQ(am->PlaySound(kClick)->spatialBlend, 0);
}

TEST_F(Manager, TheLoopArgumentIsIgnoredAndTheTemplatesFlagKept) {
    // The first manager filled its pool while this flag was still false, so its sources keep loop
    // off. Only the manager created below copies the changed template. Each manager is then asked
    // for the opposite of what its sources hold, and the request has no effect.
    am->audioSourceTemplate->loop = true;
    auto* fresh = world().CreateObject("Looping")->AddComponent<AudioManager>();
    fresh->audioSourceTemplate = am->audioSourceTemplate;
    Frames(1);
    EXPECT_TRUE(fresh->PlaySound(kClick, SoundType::sound, 1, false)->loop);
    EXPECT_FALSE(am->PlaySound(kClick, SoundType::sound, 1, true)->loop);
}

TEST_F(Manager, MutingSilencesTheListenerAndMarksNewCuesUntilUnmuted) {
    am->ToggleMute(true);
    EXPECT_EQ(eng::AudioListener::GetVolume(), 0);
    std::set<eng::AudioSource*> mutedSources;
    // Taking the whole pre-heated pool marks each source as muted. The second loop gets those same
    // sources back, so it proves that the flag is rewritten on each play and not left over from
    // the last use.
    for (int i = 0; i < AudioManager::kPreHeatSources; ++i) {
        eng::AudioSource* s = am->PlaySound(kClick);
        EXPECT_TRUE(s->mute);
        mutedSources.insert(s);
    }
    PlayOut();
    am->ToggleMute(false);
    EXPECT_EQ(eng::AudioListener::GetVolume(), 1);
    for (int i = 0; i < AudioManager::kPreHeatSources; ++i) {
        eng::AudioSource* s = am->PlaySound(kClick);
        EXPECT_TRUE(mutedSources.count(s)) << "a source muted before is reused";
        EXPECT_FALSE(s->mute);
    }
}

TEST_F(Manager, MusicReplacesMusicAndStopMusicStopsIt) {
    eng::AudioSource* first = am->PlaySound(kMusic, SoundType::music);
    eng::AudioSource* effect = am->PlaySound(kCoin);
    // Five frames are about 0.08 s, shorter than either clip, so both sources are still playing
    // when the second music starts.
    Frames(5);
    ASSERT_TRUE(first->IsPlaying());
    eng::AudioSource* second = am->PlaySound(kMusic, SoundType::music);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->IsPlaying()) << "the previous music stops";
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_TRUE(effect->IsPlaying()) << "plain sounds are not music";
    EXPECT_EQ(am->musicAudioSource.Get(), second);

    am->StopMusic();
    EXPECT_FALSE(second->IsPlaying());
    PlayOut();
    // Music started on the source the last piece left: it plays.
    eng::AudioSource* third = am->PlaySound(kMusic, SoundType::music);
    EXPECT_TRUE(third->IsPlaying());
}

TEST_F(Manager, AListPicksEachClipAtRandomAndAnEmptyListPlaysNothing) {
    const std::vector<std::string> clips{kClick, kCoin, "sounds/landing.wav"};
    std::set<std::string> heard;
    // Sixty draws make a miss negligible: if the three clips are equally likely, one given clip
    // stays unheard with a chance of (2/3)^60, about 3 in 10^11.
    for (int i = 0; i < 60; ++i) {
        eng::AudioSource* s = am->PlaySound(clips);
        ASSERT_NE(s, nullptr);
        heard.insert(s->clip);
        // Stopping the source and moving on a frame lets the next request reclaim it, so the pool
        // does not grow during the loop.
        s->Stop();
        Frames(1);
    }
    EXPECT_EQ(heard.size(), clips.size());
    EXPECT_EQ(am->PlaySound(std::vector<std::string>{}), nullptr);
}

TEST_F(Manager, ManyCuesAFrameStayWithinTheWarmPool) {
    // Warm up the pool past its pre-heated size, then a steady stream allocates nothing.
    const std::string click = kClick;  // callers keep their clips as strings
    for (int round = 0; round < 3; ++round) {
        // Twelve cues in one frame are two more than the ten pre-heated sources, so the first
        // round grows the pool and the later rounds reuse it.
        for (int i = 0; i < 12; ++i) am->PlaySound(click);
        PlayOut();
    }
    const int children = am->gameObject->transform.ChildCount();
    counting = true;
    allocations = 0;
    for (int i = 0; i < 12; ++i) am->PlaySound(click);
    // Counting stops before the checks, so that allocations made by the test framework are not
    // included.
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(am->gameObject->transform.ChildCount(), children);
}

TEST_F(Manager, TheSubsystemHooksPlayThroughThePool) {
    ASSERT_TRUE(PlayerHooks::playSound);
    ASSERT_TRUE(CueSound::play);
    eng::GameObject* body = world().CreateObject("Body");
    // The second argument marks a voice. With true the pool stays untouched, and with false the
    // same hook takes one source.
    PlayerHooks::playSound("sounds/voice_male_1.wav", true, 1, body);
    EXPECT_EQ(am->audioPool->InUseCount(), 0) << "jump voices are never heard";
    PlayerHooks::playSound(kCoin, false, 1, body);
    EXPECT_EQ(am->audioPool->InUseCount(), 1);
    eng::AudioSource* cue = CueSound::Play(kCoin, 1, false, 1);
    ASSERT_NE(cue, nullptr);
    // No source object was given, so the cue stays under the manager.
    EXPECT_EQ(cue->gameObject->transform.Parent(), am->gameObject);
}

TEST_F(Manager, ItFollowsThePlayersMainBodyAfterTheFrameUpdates) {
    Frames(1);
    EXPECT_EQ(am->transform().GetPosition(), eng::Vec3(0)) << "no player: it stays";
    eng::GameObject* pelvis = world().CreateObject("Pelvis");
    auto* body = pelvis->AddComponent<eng::Rigidbody>();
    // A kinematic body is not moved by gravity, so the pelvis stays where the test puts it while
    // the frame runs.
    body->isKinematic = true;
    eng::GameObject* player = world().CreateObject("Player");
    // The player stays inactive until bodyMain is set, so its controller is never active without a
    // body to follow.
    player->SetActive(false);
    player->AddComponent<QX_Controller>()->bodyMain = body;
    player->SetActive(true);
    pelvis->transform.SetPosition({1, 2, 40});
    Frames(1);
    EXPECT_LT(glm::distance(am->transform().GetPosition(), eng::Vec3(1, 2, 40)), 1e-4f);
    // This cue has no source object, so its position is simply that of the manager it hangs under,
    // which has just moved to the body.
    eng::AudioSource* placedUnder = am->PlaySound(kCoin);
    EXPECT_LT(glm::distance(placedUnder->transform().GetPosition(), eng::Vec3(1, 2, 40)), 1e-4f)
        << "2D cues sit on the manager, near the listener";
}

using AudioPrefab = audiokit::AudioFixture;

TEST_F(AudioPrefab, TheShippedManagerHasItsTemplateAndOutlivesASceneLoad) {
    eng::GameObject* go = eng::InstantiatePrefab(*engine, "prefabs/audio/AudioManager.json");
    ASSERT_NE(go, nullptr);
    auto* am = go->GetComponent<AudioManager>();
    ASSERT_NE(am, nullptr);
    ASSERT_TRUE(am->audioSourceTemplate);
    EXPECT_FALSE(am->audioSourceTemplate->playOnAwake);
    // A scene of one plain object, in a folder in front of the shipped assets: the load, not
    // what the scene holds, is what the manager must outlive.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("somersault-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene is loaded.
    std::ofstream(dir / "scenes" / "Plain.json") << R"({"objects": [{"name": "Plain"}]})";
    // The fallback must be set first, while Root() still names the shipped folder. In the other
    // order both would point at the scratch folder and the shipped assets would be out of reach.
    engine->assets.SetFallback(engine->assets.Root());
    engine->assets.SetRoot(dir.string());
    const eng::SceneInfo scene{"Plain", "scenes/Plain.json", -1};
    engine->Frame(1.0 / 60.0);
    std::string error;
    ASSERT_TRUE(engine->scenes.LoadSceneNow(scene, &error)) << error;
    engine->Frame(1.0 / 60.0);
    // The same instance with a full set of free sources shows that neither the manager nor its
    // pooled children were lost in the load.
    EXPECT_EQ(AudioManager::Instance(), am);
    EXPECT_EQ(am->audioPool->FreeCount(), AudioManager::kPreHeatSources);
    EXPECT_TRUE(am->PlaySound(kCoin)->IsPlaying());
    std::filesystem::remove_all(dir);
}

}  // namespace
