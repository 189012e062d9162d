// A whole game from the boot scene with the built-in player: keys collected over the levels
// open the chest room, whose chests pay into the saved coins; the mystery prize fills by level
// and pays; the leaderboard shows the player's rank rising after wins.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RunTest.h"
#include "TraceLines.h"

using namespace apptest;

namespace {

TEST(MetaRoomsRun, KeysOpenTheChestRoomThePrizeFillsAndTheRankRises) {
    const std::string data = TempDir("meta-run");
    const std::string trace = TempDir("meta-run.jsonl");
    RunResult r = RunGame("--headless --seconds 390 --autoplay --data-dir " + data + " --trace " + trace);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = TraceLines(trace);

    // Keys: one per level at most, counted up to three, and the room opens after the third.
    std::vector<std::string> keyLevels;
    std::string scene;
    int keys = 0, roomOpened = -1, roomClosed = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        if (l["event"] == "scene_loaded") scene = l["scene"].get<std::string>();
        if (l["event"] == "key" && roomOpened < 0) {
            EXPECT_EQ(l["count"].get<int>(), ++keys);
            EXPECT_TRUE(keyLevels.empty() || keyLevels.back() != scene) << "two keys in " << scene;
            keyLevels.push_back(scene);
        }
        if (l["event"] == "chest_room" && l["state"] == "opened" && roomOpened < 0) roomOpened = static_cast<int>(i);
        if (l["event"] == "chest_room" && l["state"] == "closed" && roomClosed < 0) roomClosed = static_cast<int>(i);
    }
    ASSERT_EQ(keys, 3);
    ASSERT_GT(roomOpened, 0) << "three keys and no chest room";
    ASSERT_GT(roomClosed, roomOpened);

    // The chests: nine rewards, one of them the best; the saved coins grow by each coin reward.
    int rewards = 0, bests = 0;
    long long paid = 0;
    std::optional<long long> savedAfterFirst;
    long long firstAmount = 0, lastSaved = 0, lastAmount = 0;
    for (int i = roomOpened; i <= roomClosed; ++i) {
        const auto& l = lines[static_cast<size_t>(i)];
        if (l["event"] == "chest_reward") {
            ++rewards;
            lastAmount = l["amount"].get<long long>();
            if (l["best"].get<bool>()) ++bests;
            else paid += lastAmount;
        }
        if (l["event"] == "prefs_saving" && l["values"].contains("coinsAmount")) {
            lastSaved = std::stoll(l["values"]["coinsAmount"].get<std::string>());
            if (!savedAfterFirst) {
                savedAfterFirst = lastSaved;
                firstAmount = lastAmount;
            }
        }
    }
    EXPECT_EQ(rewards, 9);
    EXPECT_EQ(bests, 1);
    ASSERT_TRUE(savedAfterFirst.has_value()) << "the chests' coins were never saved";
    EXPECT_EQ(lastSaved - (*savedAfterFirst - firstAmount), paid) << "saved coins and chest rewards disagree";
    const int next = Find(lines, "level_completed", static_cast<size_t>(roomClosed));
    EXPECT_GT(next, roomClosed) << "the game went on after the room";

    // The mystery prize: progress grows visit by visit and a full bar is collected.
    int collected = 0, lastProgress = 0;
    for (const auto& l : lines) {
        if (l["event"] != "mystery_prize") continue;
        if (l["state"] == "thrown") {
            EXPECT_GT(l["progress"].get<int>(), lastProgress);
            lastProgress = l["progress"].get<int>();
        }
        if (l["state"] == "collected") {
            ++collected;
            lastProgress = 0;
        }
    }
    EXPECT_GE(collected, 2);

    // The leaderboard: every climb ends higher than it started, and each showing starts where
    // the last one ended.
    int climbs = 0, lastRank = -1;
    for (const auto& l : lines) {
        if (l["event"] != "leaderboard") continue;
        if (l["state"] == "shown" && lastRank > 0) {
            EXPECT_EQ(l["rank"].get<int>(), lastRank);
        }
        if (l["state"] == "climbed") {
            ++climbs;
            EXPECT_LT(l["rank"].get<int>(), l["previous"].get<int>());
            lastRank = l["rank"].get<int>();
        }
    }
    EXPECT_GE(climbs, 2);

    // The coins the data folder holds at the end are the last the trace saved.
    RunResult dump = RunGame("--headless --dump-prefs --data-dir " + data);
    ASSERT_EQ(dump.code, 0) << dump.err;
    const auto prefs = nlohmann::json::parse(dump.out);
    std::string traced;
    for (const auto& l : lines)
        if (l["event"] == "prefs_saving" && l["values"].contains("coinsAmount")) traced = l["values"]["coinsAmount"].get<std::string>();
    EXPECT_EQ(prefs["coinsAmount"].get<std::string>(), traced);
    int keysSince = 0;
    for (size_t i = static_cast<size_t>(roomOpened); i < lines.size(); ++i) keysSince += lines[i]["event"] == "key";
    EXPECT_EQ(prefs.value("Tarvex_Total_Collected_Key", 0), keysSince) << "the room used the keys it opened with";
}

}  // namespace
