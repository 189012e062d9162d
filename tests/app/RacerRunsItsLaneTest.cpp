// The computer racer on the shipped race scene, through the runner: it must run its lane to its
// own finish in a time of the built-in player's order and stay on the course doing it, and a
// player who holds back long enough must lose to it. A racer tuned to another body's landings
// hops in place, tips back or falls off, and the race is no contest.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "RunTest.h"
#include "TraceLines.h"

using namespace apptest;

namespace {

struct RaceTimes {
    double player = -1, racer = -1;  // game seconds from the race's start to each lane's finish
    double lowestRacer = 1e9;       // lowest height of the racer's main body at its pose switches
    double furthestBack = 1e9;      // its smallest z there
};

RaceTimes RunRace(const std::string& name, const std::string& args) {
    const std::string data = TempDir(name);
    const std::string trace = TempDir(name + ".jsonl");
    RunResult r = RunGame("--headless --cohort RaceLevel --scene Race --data-dir " + data + " --trace " + trace + " " + args);
    EXPECT_EQ(r.code, 0) << name << ": " << r.err;
    const auto lines = TraceLines(trace);
    RaceTimes t;
    const int start = Find(lines, "race_start");
    EXPECT_GE(start, 0) << name << ": the race never started";
    if (start >= 0) {
        const double at = lines[static_cast<size_t>(start)]["gt"].get<double>();
        for (size_t i = static_cast<size_t>(start); i < lines.size(); ++i) {
            const auto& e = lines[i];
            if (e["event"] == "race_finish") (e["lane"] == "ai" ? t.racer : t.player) = e["gt"].get<double>() - at;
            if (e["event"] == "racer_pose" && t.racer < 0) {
                t.lowestRacer = std::min(t.lowestRacer, e["y"].get<double>());
                t.furthestBack = std::min(t.furthestBack, e["z"].get<double>());
            }
        }
    }
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(trace);
    return t;
}

// The lanes' ground lies 1 below the start platform's top; a body lower than that is off the course.
constexpr double kCourseGround = -1.0;
constexpr double kBehindStart = -1.0;  // the racer starts at z = 0

TEST(RacerRun, TheRacerRunsItsLaneToItsFinishWithinTwiceThePlayersTimeOnEverySeed) {
    for (const char* seed : {"1", "7", "42"}) {
        const RaceTimes t = RunRace(std::string("racer-seed-") + seed, std::string("--autoplay --seconds 40 --seed ") + seed);
        ASSERT_GT(t.player, 0) << "seed " << seed << ": the built-in player never finished";
        ASSERT_GT(t.racer, 0) << "seed " << seed << ": the racer never reached its finish";
        EXPECT_LE(t.racer, 2 * t.player) << "seed " << seed << ": the racer is no contest (player " << t.player << " s)";
        EXPECT_GT(t.lowestRacer, kCourseGround) << "seed " << seed << ": the racer fell off the course";
        EXPECT_GT(t.furthestBack, kBehindStart) << "seed " << seed << ": the racer went backwards";
    }
}

TEST(RacerRun, APlayerWhoStartsLateLosesToTheRacer) {
    const std::string script = std::string(SOMERSAULT_ASSET_DIR) + "/../docs/race-late-start.json";
    const RaceTimes t = RunRace("racer-late", "--script " + script + " --seconds 90");
    ASSERT_GT(t.racer, 0) << "the racer never reached its finish";
    EXPECT_TRUE(t.player < 0 || t.racer < t.player) << "racer " << t.racer << " s, player " << t.player << " s";
    // The script replays the built-in player's presses 12 s late: the racer must be through first.
    EXPECT_LT(t.racer, 12) << "the racer must finish before the late player's first jump, 12.5 s into the race";
}

}  // namespace
