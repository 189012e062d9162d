// Whole runs of the executable that check what a level promises the player around the body:
// haptic pulses on a press and a release (none when muted), the lose sound at a death, and a
// level opened by name with --scene set up as after the boot scene, so the built-in player wins
// it and the flow goes on.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RunTest.h"
#include "TraceLines.h"
#include "ShippedLevels.h"
#include "engine/core/Prefs.h"

using namespace apptest;

namespace {

const std::string kFinishAssets =
    std::string("--assets ") + (std::filesystem::path(TEST_APP_ASSETS).parent_path() / "assets-finish").string();



TEST(Feedback, APressPulsesLightAndAReleaseMediumUnlessHapticsAreMuted) {
    const std::string script = TempDir("haptic-script.json");
    // The boot scene has loaded the first level well before 1.5 s.
    std::ofstream(script) << R"([{"at": 1.5, "press": [540, 768]}, {"at": 1.9, "release": [540, 768]}])";
    for (bool muted : {false, true}) {
        const std::string data = TempDir(muted ? "haptic-muted" : "haptic-on");
        if (muted) {
            std::filesystem::create_directories(data);
            eng::Prefs prefs;
            ASSERT_TRUE(prefs.Open(data));
            prefs.SetInt("hapticsMuted", 1);
        }
        const std::string trace = TempDir("haptic-trace.jsonl");
        RunResult r = RunGame("--headless --seconds 2.5 --data-dir " + data + " --script " + script + " --trace " + trace);
        ASSERT_EQ(r.code, 0) << r.err;
        const auto lines = TraceLines(trace);
        const int crouch = Find(lines, "pose", 0, "state", "prepare");
        const int jump = Find(lines, "pose", 0, "state", "push");
        ASSERT_GE(crouch, 0) << "the press did not crouch the body";
        ASSERT_GT(jump, crouch) << "the release did not jump";
        const int light = Find(lines, "haptic", 0, "kind", "light");
        const int medium = Find(lines, "haptic", 0, "kind", "medium");
        if (muted) {
            EXPECT_EQ(Find(lines, "haptic"), -1) << "a haptic pulse with \"hapticsMuted\" = 1";
        } else {
            ASSERT_GE(light, 0) << "no light pulse on the press";
            ASSERT_GE(medium, 0) << "no medium pulse on the release";
            EXPECT_EQ(lines[static_cast<size_t>(light)]["frame"], lines[static_cast<size_t>(crouch)]["frame"]);
            EXPECT_EQ(lines[static_cast<size_t>(medium)]["frame"], lines[static_cast<size_t>(jump)]["frame"]);
        }
        std::filesystem::remove_all(data);
        std::filesystem::remove_all(trace);
    }
    std::filesystem::remove_all(script);
}

TEST(Feedback, ADeathPlaysTheLoseSoundAndTheRetryReloadsTheLevel) {
    // The fixture level whose first jump ends in the pit, opened by name and played by the
    // built-in player through the input layer.
    const std::string data = TempDir("death");
    const std::string trace = TempDir("death-trace.jsonl");
    RunResult r = RunGame("--headless --seconds 20 --autoplay --scene DeathJump " + kFinishAssets + " --data-dir " + data +
                          " --trace " + trace);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = TraceLines(trace);
    ASSERT_EQ(Find(lines, "scene_loaded"), Find(lines, "scene_loaded", 0, "scene", "Boot")) << "not started from the boot scene";
    const int level = Find(lines, "scene_loaded", 0, "scene", "DeathJump");
    ASSERT_GE(level, 0);
    const int death = Find(lines, "death", static_cast<size_t>(level));
    ASSERT_GE(death, 0);
    const int lose = Find(lines, "sound", static_cast<size_t>(level), "clip", "sounds/lose.wav");
    ASSERT_GE(lose, 0) << "no lose sound at the death";
    EXPECT_EQ(lines[static_cast<size_t>(lose)]["frame"], lines[static_cast<size_t>(death)]["frame"]);
    EXPECT_GE(Find(lines, "scene_loaded", static_cast<size_t>(death), "scene", "DeathJump"), 0)
        << "after the death the level was not loaded again";
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(trace);
}

class SceneEntry : public ::testing::TestWithParam<int> {};

TEST_P(SceneEntry, ALevelOpenedByNameIsSetUpAsAfterTheBootSceneAndItsWinMovesTheFlowOn) {
    const int index = GetParam();
    const auto& levels = apptest::ShippedLevels();
    const std::string scene = levels[static_cast<size_t>(index)];
    const int n = index + 1;
    const std::string data = TempDir("entry-" + scene);
    const std::string trace = TempDir("entry-trace-" + scene + ".jsonl");
    RunResult r = RunGame("--headless --seconds 110 --autoplay --scene " + scene + " --data-dir " + data + " --trace " + trace);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("without player data"), std::string::npos) << r.err;
    const auto lines = TraceLines(trace);
    ASSERT_EQ(Find(lines, "scene_loaded"), Find(lines, "scene_loaded", 0, "scene", "Boot"));
    const int level = Find(lines, "scene_loaded", 0, "scene", scene);
    ASSERT_GE(level, 0);
    const int done = Find(lines, "level_completed", static_cast<size_t>(level));
    ASSERT_GE(done, 0) << scene << " opened by name never reached level_completed";
    // The player data is loaded, so the level's coins reach the saved total.
    std::string total = "0";
    for (int i = level; i < done; ++i)
        if (lines[static_cast<size_t>(i)]["event"] == "coins") total = lines[static_cast<size_t>(i)]["total"].get<std::string>();
    EXPECT_NE(total, "0") << "no coins were credited in " << scene;
    // Level flow counts from the opened level: the one after it is due next, and it loads.
    EXPECT_EQ(lines[static_cast<size_t>(done)]["currentLevelCounterID"], n);
    EXPECT_EQ(lines[static_cast<size_t>(done)]["fakeLevelCounter"], n);
    // After the last level the flow wraps to a level of its loop; any level will do here.
    const size_t after = static_cast<size_t>(done);
    const bool last = static_cast<size_t>(index) + 1 == levels.size();
    const std::string next = last ? "" : levels[static_cast<size_t>(index) + 1];
    bool wentOn = false;
    for (size_t i = after; i < lines.size() && !wentOn; ++i)
        if (lines[i]["event"] == "scene_loaded") {
            const std::string loaded = lines[i]["scene"].get<std::string>();
            wentOn = last ? loaded.rfind("Level", 0) == 0 : loaded == next;
        }
    EXPECT_TRUE(wentOn) << "the flow did not go on after the win of " << scene;
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(trace);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SceneEntry, ::testing::ValuesIn(apptest::ShippedLevelIndices()),
                         [](const ::testing::TestParamInfo<int>& i) { return apptest::ShippedLevels()[static_cast<size_t>(i.param)]; });

}  // namespace
