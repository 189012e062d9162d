// The race as a player of the RaceLevel cohort meets it: from a fresh data folder the built-in
// player plays the levels up to the fifth, which is the race; the countdown runs, both
// ragdolls race, the result window shows its prize and the flow goes on to the next level.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RunTest.h"
#include "TraceLines.h"

using namespace apptest;

namespace {

TEST(RaceRun, TheFifthLevelIsARaceThatEndsInAResultAndTheFlowGoesOn) {
    const std::string data = TempDir("race-run");
    const std::string trace = TempDir("race-run.jsonl");
    RunResult r = RunGame("--headless --seconds 210 --autoplay --cohort RaceLevel --data-dir " + data + " --trace " + trace);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = TraceLines(trace);
    const int race = Find(lines, "scene_loaded", 0, "scene", "Race");
    ASSERT_GE(race, 0) << "the race never loaded";
    int completed = 0;
    for (int i = 0; i < race; ++i) completed += lines[static_cast<size_t>(i)]["event"] == "level_completed";
    EXPECT_EQ(completed, 4) << "four levels before the race";
    const int countdown = Find(lines, "race_countdown", static_cast<size_t>(race));
    const int start = Find(lines, "race_start", static_cast<size_t>(race));
    ASSERT_GE(countdown, 0);
    ASSERT_GE(start, countdown);
    EXPECT_NEAR(lines[static_cast<size_t>(start)]["gt"].get<double>() - lines[static_cast<size_t>(countdown)]["gt"].get<double>(), 3.0, 0.02);
    // Both ragdolls race: the racer's poses change after the start, and so do the player's.
    EXPECT_GE(Find(lines, "racer_pose", static_cast<size_t>(start)), 0);
    EXPECT_GE(Find(lines, "pose", static_cast<size_t>(start)), 0);
    const int result = Find(lines, "race_result", static_cast<size_t>(start));
    ASSERT_GE(result, 0) << "no result window";
    const auto& res = lines[static_cast<size_t>(result)];
    const bool won = res["winner"] == "player";
    EXPECT_TRUE(won || res["winner"] == "ai");
    EXPECT_EQ(res["prize"], won ? 400 : 100) << "the fifth level's race (four levels played)";
    const int first = Find(lines, "race_finish", static_cast<size_t>(start));
    ASSERT_GE(first, 0);
    EXPECT_EQ(lines[static_cast<size_t>(first)]["lane"], won ? "player" : "ai") << "the first finisher is the winner";
    const int prize = Find(lines, "race_prize", static_cast<size_t>(result));
    ASSERT_GE(prize, 0) << "the prize was never taken";
    const int done = Find(lines, "level_completed", static_cast<size_t>(result));
    ASSERT_GE(done, 0);
    EXPECT_EQ(lines[static_cast<size_t>(done)]["fakeLevelCounter"], 5);
    EXPECT_GE(Find(lines, "scene_loaded", static_cast<size_t>(done), "scene", "Level6"), 0) << "the race took the fifth level's place";
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(trace);
}

TEST(RaceRun, EveryRaceSceneStartsTheNextObstacleSet) {
    const std::string data = TempDir("race-sets");
    for (int i = 0; i < 4; ++i) {
        const std::string trace = TempDir("race-sets-" + std::to_string(i) + ".jsonl");
        RunResult r = RunGame("--headless --seconds 0.5 --cohort RaceLevel --scene Race --data-dir " + data + " --trace " + trace);
        ASSERT_EQ(r.code, 0) << r.err;
        const auto lines = TraceLines(trace);
        const int at = Find(lines, "race_obstacles");
        ASSERT_GE(at, 0);
        EXPECT_EQ(lines[static_cast<size_t>(at)]["set"], i % 3) << "race " << i;
        std::filesystem::remove_all(trace);
    }
    std::filesystem::remove_all(data);
}

}  // namespace
