// Offline earnings across launches of the headless game on one data folder, the wall clock set
// by --now: a launch an hour after the last one pays the whole cap and offers it in a pop-up,
// a collect click pays it into the saved coins, and a launch whose clock went backwards pays
// nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "RunTest.h"
#include "TraceLines.h"
#include "engine/core/Prefs.h"

namespace {

using apptest::Find;
using apptest::RunGame;
using apptest::TraceLines;

constexpr long long kFirst = 1800000000;

struct Launch {
    std::vector<nlohmann::json> lines;
    nlohmann::json prefs;
};

long long Coins(const nlohmann::json& prefs) {
    return prefs.contains("coinsAmount") ? std::stoll(prefs["coinsAmount"].get<std::string>()) : 0;
}

Launch LaunchAt(const std::string& data, long long now, const std::string& extra = "") {
    const std::string trace = data + "-trace.jsonl";
    apptest::RunResult r = RunGame("--headless --data-dir " + data + " --scene Level5 --cohort Incremental --seconds 4 --now " +
                                   std::to_string(now) + " --trace " + trace + " " + extra);
    EXPECT_EQ(r.code, 0) << r.err;
    Launch l{TraceLines(trace), nlohmann::json::parse(RunGame("--headless --data-dir " + data + " --dump-prefs").out)};
    std::filesystem::remove(trace);
    return l;
}

TEST(OfflineEarningsRun, AnHourAwayPaysTheCapOnReturnAndABackwardClockPaysNothing) {
    const std::string data = apptest::TempDir("offline");
    {
        // A player who bought the offline-earnings upgrade to level 4 (cap 2000 coins).
        eng::Prefs prefs;
        ASSERT_TRUE(prefs.Open(data));
        prefs.SetInt("TarvexIncrementalLevelOfflineEarnings", 4);
        ASSERT_TRUE(prefs.Commit());
    }
    // The first launch only writes the login mark.
    Launch first = LaunchAt(data, kFirst);
    EXPECT_EQ(Find(first.lines, "offline_earnings"), -1);
    ASSERT_TRUE(std::filesystem::exists(data + "/OfflineEarnings.tarvexsave"));

    // An hour later: the whole cap, in the pop-up; the collect button pays it.
    const std::string script = data + "-collect.json";
    {
        std::ofstream(script) << R"([{"after": "offline_earnings", "delay": 0.5, "click": "IncrementalManager/OfflinePopUp/Box/CollectButton"}])";
    }
    Launch back = LaunchAt(data, kFirst + 3600, "--script " + script);
    int at = Find(back.lines, "offline_earnings");
    ASSERT_GE(at, 0);
    EXPECT_EQ(back.lines[static_cast<size_t>(at)]["amount"], 2000);
    EXPECT_GE(back.lines[static_cast<size_t>(at)]["seconds"].get<long long>(), 3600);
    int paid = Find(back.lines, "offline_earnings_paid");
    ASSERT_GE(paid, 0) << "the collect click did not pay";
    EXPECT_EQ(back.lines[static_cast<size_t>(paid)]["amount"], 2000);
    EXPECT_EQ(Find(back.lines, "script_miss"), -1);
    // The reward's coins fly to the player and are counted in: the total ends 2000 higher.
    int lastCoins = -1;
    for (size_t i = static_cast<size_t>(paid); i < back.lines.size(); ++i)
        if (back.lines[i]["event"] == "coins") lastCoins = static_cast<int>(i);
    ASSERT_GE(lastCoins, 0) << "no coin of the reward arrived";
    EXPECT_EQ(std::stoll(back.lines[static_cast<size_t>(lastCoins)]["total"].get<std::string>()), Coins(first.prefs) + 2000);

    // A clock set back a day: the time away is negative, and pays nothing.
    Launch backwards = LaunchAt(data, kFirst - 86400);
    at = Find(backwards.lines, "offline_earnings");
    ASSERT_GE(at, 0);
    EXPECT_EQ(backwards.lines[static_cast<size_t>(at)]["amount"], 0);
    EXPECT_EQ(Find(backwards.lines, "offline_earnings_paid"), -1);
    std::filesystem::remove(script);
    std::filesystem::remove_all(data);
}

TEST(OfflineEarningsRun, ABadNowIsRefusedWithOneLine) {
    for (const char* bad : {"-1", "abc", "1e9", "253402300800", ""}) {
        apptest::RunResult r = RunGame(std::string("--headless --seconds 1 --now '") + bad + "'");
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_NE(r.err.find("--now"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
