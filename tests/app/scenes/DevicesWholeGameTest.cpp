// Whole-game runs through the devices: the built-in player starts from the boot scene with a
// fresh data folder saved at a level and plays through the input layer until the level is
// won. On the way it must ride a moving platform, go through a portal, break a crate, pick up
// stars and coins and be paid the star bonus on the win screen; a chest level ends through
// the chest (touched, opening, burst, then the win screen), and after the last level of the list
// play goes on at the fifth.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "app/RunTest.h"
#include "engine/core/Log.h"
#include "game/core/LevelManager.h"
#include "game/player/AutoPlayer.h"
#include "game/ui/ScreenAutoPlayer.h"

namespace {

struct LevelRun {
    std::vector<std::string> events;  // "event" or "event:detail"
    bool won = false;
    std::string next;  // the scene the level flow loads after the win
    bool Saw(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    long Index(const std::string& e) const {
        auto it = std::find(events.begin(), events.end(), e);
        return it == events.end() ? -1 : it - events.begin();
    }
};

LevelRun PlayLevel(const std::string& name) {
    eng::Log::SetQuiet(true);
    const std::string data = apptest::TempDir("devices-" + name);
    LevelRun run;
    auto engine = kit::MakeEngine(data, eng::Platform::Desktop, std::string("Default"));
    const int index = std::stoi(name.substr(5)) - 1;
    engine->prefs.SetInt(LevelManager::kCurrentKey, index);
    engine->prefs.SetInt(LevelManager::kFakeKey, index);
    ScreenAutoPlayer::Install(*engine);
    if (!kit::LoadBoot(*engine)) return run;
    bool inLevel = false;
    int token = engine->trace.listeners.Subscribe([&](std::string_view ev, const nlohmann::ordered_json& j) {
        if (ev == "scene_loaded" && run.won && run.next.empty()) run.next = j["scene"].get<std::string>();
        if (ev == "scene_loaded") inLevel = j["scene"] == name;
        if (!inLevel || run.won) return;
        std::string e(ev);
        if (ev == "platform_carry") e += j["on"].get<bool>() ? ":on" : ":off";
        if (ev == "teleport" || ev == "chest") e += ":" + j[ev == "teleport" ? "phase" : "state"].get<std::string>();
        if (ev == "star_bonus") e += ":" + j["amount"].get<std::string>();
        run.events.push_back(e);
        if (ev == "level_completed") run.won = true;
    });
    AutoPlayer player(*engine);
    for (int frame = 0; frame < 60 * 120 && run.next.empty(); ++frame) {
        player.Tick();
        engine->Frame(1.0 / 60.0);
    }
    engine->trace.listeners.Unsubscribe(token);
    engine.reset();
    std::filesystem::remove_all(data);
    return run;
}

TEST(DevicesWholeGame, RidesAPlatformGoesThroughAPortalBreaksACrateAndIsPaidForStars) {
    const LevelRun run = PlayLevel("Level18");
    ASSERT_TRUE(run.won);
    for (const char* e : {"platform_carry:on", "teleport:vanish", "teleport:move", "teleport:appear", "broken", "star", "pickup",
                          "final_target", "win_window", "collect"})
        EXPECT_TRUE(run.Saw(e)) << "never saw " << e;
    // One star in the level: 100 coins of bonus on the win screen, after it opened.
    EXPECT_TRUE(run.Saw("star_bonus:100"));
    EXPECT_LT(run.Index("win_window"), run.Index("star_bonus:100"));
}

TEST(DevicesWholeGame, AChestLevelEndsThroughTheChest) {
    const LevelRun run = PlayLevel("Level20");
    ASSERT_TRUE(run.won);
    EXPECT_FALSE(run.Saw("final_target"));
    const long touched = run.Index("chest:touched"), opening = run.Index("chest:opening"), burst = run.Index("chest:burst"),
               window = run.Index("win_window");
    ASSERT_GE(touched, 0);
    EXPECT_LT(touched, opening);
    EXPECT_LT(opening, burst);
    EXPECT_LT(burst, window);
    EXPECT_TRUE(run.Saw("collect"));
    for (const char* e : {"platform_carry:on", "teleport:appear", "broken", "star", "pickup"}) EXPECT_TRUE(run.Saw(e)) << "never saw " << e;
    // The last level of the list: play goes on at the fifth.
    EXPECT_EQ(run.next, "Level5");
}

}  // namespace
