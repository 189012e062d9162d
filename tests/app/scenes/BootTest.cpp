/*
 * Starts the game from its boot scene on temporary data folders and checks which scene comes up
 * first for a given platform, cohort and set of saved values. Boot() makes an engine, listens to
 * its trace, steps frames and returns what it saw as a BootRun, so a test can make several
 * launches on one folder and see what carried over. Saved values are planted by a bare engine that
 * must be gone before the launch that reads them. Tests that look at the live world after the load
 * keep their own engine instead of calling Boot().
 */
#include <gtest/gtest.h>

#include "engine/core/SceneIO.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "GameTestKit.h"
#include "game/audio/AudioManager.h"
#include "game/core/MainMenu.h"
#include "game/publisher/AnalyticsStorageHelper.h"

namespace {

struct BootRun {
    std::string firstScene;
    bool sawNinetyWhileHeld = false;
    bool canvasTextReadNinety = false;  // the boot screen's UI text, not only the trace
    int launches = 0;
};

// One run from the boot scene, as `somersault --headless` does it.
BootRun Boot(const std::string& dataDir, eng::Platform platform, std::optional<std::string> cohort, int frames = 30) {
    BootRun run;
    auto engine = kit::MakeEngine(dataDir, platform, cohort);
    // The canvas is read inside the event because it goes away with the boot scene, so nothing is
    // left to read once the frames have run. The listener holds a reference to `run`, which is
    // declared before the engine and so outlives it.
    engine->trace.listeners.Subscribe([&](std::string_view ev, const nlohmann::ordered_json& line) {
        if (ev != "loading_text" || line["text"] != "90%" || line["activationHeld"] != true) return;
        run.sawNinetyWhileHeld = true;
        eng::GameObject* go = engine->world.Find("LoadingCanvas/LoadingText");
        eng::Text* text = go ? go->GetComponent<eng::Text>() : nullptr;
        run.canvasTextReadNinety = text && text->text == "90%" && eng::UiRootCanvas(go) != nullptr;
    });
    EXPECT_TRUE(kit::LoadBoot(*engine));
    // At the default of 30 frames of 1/60 s, the first scene has to be active within half a second
    // of game time.
    for (int i = 0; i < frames; ++i) engine->Frame(1.0 / 60.0);
    run.firstScene = engine->scenes.ActiveScene().name;
    run.launches = AnalyticsStorageHelper::Instance().GetAppLaunchCount();
    engine->Shutdown();
    return run;
}

TEST(Boot, FirstSceneByPlatformAndCohortOnAFreshDataFolder) {
    eng::Log::SetQuiet(true);
    struct Case {
        eng::Platform platform;
        std::optional<std::string> cohort;
        const char* scene;
    };
    // The last case shows that the cohort name is matched by case: "Onboarding" starts Level1,
    // just as no cohort does. On iOS the gender choice comes first with or without the onboarding
    // cohort.
    for (const Case& c : {Case{eng::Platform::Desktop, std::nullopt, "Level1"}, Case{eng::Platform::Android, std::nullopt, "Level1"},
                          Case{eng::Platform::IOS, std::nullopt, "GenderSelect"}, Case{eng::Platform::Android, "onboarding", "tutorialVid"},
                          Case{eng::Platform::Desktop, "onboarding", "tutorialVid"}, Case{eng::Platform::IOS, "onboarding", "GenderSelect"},
                          Case{eng::Platform::Android, "Onboarding", "Level1"}}) {
        kit::TempDir data;
        BootRun run = Boot(data.Str(), c.platform, c.cohort);
        EXPECT_EQ(run.firstScene, c.scene) << eng::PlatformName(c.platform) << " / " << c.cohort.value_or("no cohort");
        EXPECT_TRUE(run.sawNinetyWhileHeld) << "the loading text reads 90% while the scene waits for activation";
        EXPECT_TRUE(run.canvasTextReadNinety) << "the 90% is shown by the boot canvas's text";
    }
}

TEST(Boot, SavedStateSteersTheSecondLaunch) {
    eng::Log::SetQuiet(true);
    kit::TempDir data;
    // Both launches share one folder, so the 2 on the next line can only come from a count the
    // first launch saved.
    EXPECT_EQ(Boot(data.Str(), eng::Platform::Android, std::nullopt).launches, 1);
    EXPECT_EQ(Boot(data.Str(), eng::Platform::Android, std::nullopt).launches, 2);

    // A finished tutorial keeps an onboarding player out of it; a saved gender skips the choice on iOS.
    {
        // The block ends this engine's life before Boot() opens the same folder with another one.
        eng::EngineConfig cfg;
        cfg.dataDir = data.Str();
        eng::Engine engine(cfg);
        engine.prefs.SetInt("tutDone", 1);
        engine.prefs.SetInt("gender", 2);
        // The counters start at zero, so 2 stands for the third level and both launches below
        // expect Level3.
        engine.prefs.SetInt("CurrentLevelCounterID", 2);
        engine.prefs.SetInt("FakeCurrentLevelCounterID", 2);
    }
    EXPECT_EQ(Boot(data.Str(), eng::Platform::Android, "onboarding").firstScene, "Level3");
    EXPECT_EQ(Boot(data.Str(), eng::Platform::IOS, std::nullopt).firstScene, "Level3");
}

TEST(Boot, TheAudioManagerOfTheBootSceneServesTheFirstLevel) {
    eng::Log::SetQuiet(true);
    kit::TempDir data;
    auto engine = kit::MakeEngine(data.Str());
    ASSERT_TRUE(kit::LoadBoot(*engine));
    kit::RunFrames(*engine, 30);
    ASSERT_EQ(engine->scenes.ActiveScene().name, "Level1");
    AudioManager* am = AudioManager::Instance();
    ASSERT_NE(am, nullptr) << "the manager survives the load";
    // Exactly one manager means the level did not bring a second one beside the one carried over
    // from the boot scene.
    EXPECT_EQ(engine->world.CountObjectsOfType<AudioManager>(), 1);
    eng::AudioSource* coin = am->PlaySound("sounds/coin.wav");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->IsPlaying());
    EXPECT_EQ(engine->world.Find("LoadingCanvas"), nullptr) << "the loading screen goes with the boot scene";
    engine->Shutdown();
}

TEST(Boot, TheDeveloperSwitchErasesSavesAndTheRemoteRecordIsRead) {
    eng::Log::SetQuiet(true);
    kit::TempDir data;
    {
        eng::EngineConfig cfg;
        cfg.dataDir = data.Str();
        eng::Engine engine(cfg);
        // If this 3 outlived the erase, the game would start on the fourth level, so ending on
        // Level1 shows that it is gone.
        engine.prefs.SetInt("CurrentLevelCounterID", 3);
    }
    auto engine = kit::MakeEngine(data.Str());
    // The record has to be in place before the scene with MainMenu is built and run, since the
    // test expects its value in MainMenu::config() afterwards.
    Halyard::SetConfigOverride("records", {{"BackflipConfig", {{"increaseInputArea", true}}}});
    eng::BuildResult r = eng::BuildScene(
        *engine, nlohmann::json::parse(R"({"objects": [
            {"name": "MainMenu", "components": [{"type": "MainMenu", "bDeleteSaves": true}]},
            {"name": "LevelManager", "components": [{"type": "LevelManager", "levels": ["Level1", "Level2", "Level3", "Level4", "Level5"]}]}]})"),
        "inline-boot.json");
    ASSERT_TRUE(r.ok) << r.error;
    kit::RunFrames(*engine, 10);
    EXPECT_EQ(engine->scenes.ActiveScene().name, "Level1");
    EXPECT_TRUE(MainMenu::config().increaseInputArea);
    EXPECT_NE(engine->world.Find("MainMenu"), nullptr) << "the loader survives the scene load";
}

}  // namespace
