// A new player on every platform and in the cohorts that change the first launch: from a fresh
// data folder, with the built-in player at the finger (it taps the gender choice, follows the
// tutorial and taps the screens' buttons), the run must get through whatever comes first (the
// gender choice, the tutorials) and two playable levels. The second launch must then go
// straight to the level that was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/core/Log.h"
#include "game/player/AutoPlayer.h"
#include "game/ui/ScreenAutoPlayer.h"

namespace {

bool IsPlayable(const std::string& scene) { return scene.rfind("Level", 0) == 0 || scene == "Race"; }

struct Launch {
    std::vector<std::string> scenes;  // every scene loaded, in order
    std::string stuckAt;               // the scene the run was still in when it gave up
};

// Plays from the boot scene until the second playable level is loaded, for at most
// `limitSeconds` of game time: a step that waits forever shows up as the scene it waits in.
Launch Play(const std::string& data, eng::Platform platform, const std::optional<std::string>& cohort, double limitSeconds) {
    Launch run;
    auto engine = kit::MakeEngine(data, platform, cohort);
    ScreenAutoPlayer::Install(*engine);
    int playable = 0;
    engine->trace.listeners.Subscribe([&](std::string_view ev, const nlohmann::ordered_json& j) {
        if (ev != "scene_loaded") return;
        run.scenes.push_back(j["scene"].get<std::string>());
        if (IsPlayable(run.scenes.back())) ++playable;
    });
    EXPECT_TRUE(kit::LoadBoot(*engine));
    AutoPlayer player(*engine);
    for (int frame = 0; playable < 2 && frame < 60 * limitSeconds; ++frame) {
        player.Tick();
        engine->Frame(1.0 / 60.0);
    }
    if (playable < 2) run.stuckAt = engine->scenes.ActiveScene().name;
    engine->Shutdown();
    return run;
}

TEST(FirstLaunch, EveryPlatformAndCohortReachesTheSecondLevelAndTheNextLaunchResumesThere) {
    eng::Log::SetQuiet(true);
    struct Case {
        eng::Platform platform;
        std::optional<std::string> cohort;
        std::vector<std::string> before;  // what a new player meets before the first level
    };
    const std::vector<std::string> none, gender{"GenderSelect"}, tutorials{"tutorialVid", "tutorialInteractive"},
        genderTutorials{"GenderSelect", "tutorialVid", "tutorialInteractive"};
    for (const Case& c : {Case{eng::Platform::Desktop, std::nullopt, none}, Case{eng::Platform::Android, std::nullopt, none},
                          Case{eng::Platform::IOS, std::nullopt, gender}, Case{eng::Platform::Desktop, "onboarding", tutorials},
                          Case{eng::Platform::Android, "onboarding", tutorials}, Case{eng::Platform::IOS, "onboarding", genderTutorials},
                          Case{eng::Platform::Desktop, "RaceLevel", none}, Case{eng::Platform::Android, "RaceLevel", none},
                          Case{eng::Platform::IOS, "RaceLevel", gender}}) {
        const std::string what = std::string(eng::PlatformName(c.platform)) + " / " + c.cohort.value_or("no cohort");
        SCOPED_TRACE(what);
        kit::TempDir data;
        Launch first = Play(data.Str(), c.platform, c.cohort, 150);
        ASSERT_TRUE(first.stuckAt.empty()) << "stuck in " << first.stuckAt;
        // Boot, then what comes before play, then the levels.
        std::vector<std::string> opening(first.scenes.begin() + 1, first.scenes.end() - 2);
        EXPECT_EQ(first.scenes.front(), "Boot");
        EXPECT_EQ(opening, c.before);
        const std::string& second = first.scenes.back();
        EXPECT_NE(second, "Race") << "no race before the fifth level";

        Launch next = Play(data.Str(), c.platform, c.cohort, 2);
        ASSERT_GE(next.scenes.size(), 2u);
        EXPECT_EQ(next.scenes[1], second) << "the second launch goes straight to the saved level";
    }
}

}  // namespace
