// Every level of the shipped levels list, played by the built-in player from the boot scene with
// a fresh data folder saved at that level, must be won within 90 s of game time: the finish,
// the final flip where the level has targets, the win screen collected by the screen player and
// the level flow's completion. A level that is too hard, or one the player gets stuck in, fails
// here with the last thing the player reached. A level that places pick-up coins or coin pads
// along its course must pay more than its final targets alone: the course's coins are in reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameTestKit.h"
#include "app/RunTest.h"
#include "engine/core/Log.h"
#include "game/core/CoinAmount.h"
#include "game/core/DataManager.h"
#include "game/core/LevelManager.h"
#include "game/player/AutoPlayer.h"
#include "game/ui/ScreenAutoPlayer.h"

namespace {

// The levels list as the boot scene's level flow holds it, read once.
const std::vector<std::string>& ShippedLevels() {
    static const std::vector<std::string> levels = [] {
        std::ifstream in(std::filesystem::path(SOMERSAULT_ASSET_DIR) / "scenes" / "Boot.json");
        const auto boot = nlohmann::json::parse(in);
        for (const auto& object : boot["objects"])
            for (const auto& component : object.value("components", nlohmann::json::array()))
                if (component.value("type", "") == "LevelManager") return component["levels"].get<std::vector<std::string>>();
        return std::vector<std::string>{};
    }();
    return levels;
}

// One case per entry of the list, read when the cases are made.
std::vector<int> ShippedLevelIndices() {
    std::vector<int> indices(ShippedLevels().size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
    return indices;
}

// Whether the level's file places pick-up coins or coin pads (a coin prefab or a coin trigger).
bool PlacesCourseCoins(const std::string& level) {
    std::ifstream in(std::filesystem::path(SOMERSAULT_ASSET_DIR) / "scenes" / (level + ".json"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("prefabs/coins/Coin") != std::string::npos || text.find("\"CoinTriggerObject\"") != std::string::npos;
}

class LevelsPlayable : public ::testing::TestWithParam<int> {};

TEST_P(LevelsPlayable, AutoplayWinsTheLevelWithinNinetySeconds) {
    eng::Log::SetQuiet(true);
    const std::vector<std::string>& levels = ShippedLevels();
    const int index = GetParam();
    ASSERT_LT(index, static_cast<int>(levels.size()));
    const std::string& name = levels[static_cast<size_t>(index)];
    const std::string data = apptest::TempDir("levels-playable-" + name);

    auto engine = kit::MakeEngine(data, eng::Platform::Desktop, std::string("Default"));
    engine->prefs.SetInt(LevelManager::kCurrentKey, index);
    engine->prefs.SetInt(LevelManager::kFakeKey, index);
    ScreenAutoPlayer::Install(*engine);
    ASSERT_TRUE(kit::LoadBoot(*engine));

    double startedAt = -1, wonAt = -1;
    std::string reached = "nothing";
    CoinAmount coinsAtStart = 0, coinsAtWin = 0, padsReward = 0, courseCoins = 0;
    auto decimal = [](const nlohmann::ordered_json& v) {
        CoinAmount a = 0;
        CoinAmountFromDecimal(v.get<std::string>(), a);
        return a;
    };
    auto coins = [] { return DataManager::instance() ? CoinAmount(DataManager::instance()->coinsAmount) : CoinAmount(0); };
    int token = engine->trace.listeners.Subscribe([&](std::string_view ev, const nlohmann::ordered_json& j) {
        if (ev == "scene_loaded" && j["scene"] == name && startedAt < 0) {
            startedAt = engine->time.time;
            coinsAtStart = coins();
        }
        if (startedAt < 0 || wonAt >= 0) return;
        if (ev == "finish" || ev == "final_flip" || ev == "final_target" || ev == "win_window" || ev == "collect" || ev == "death" ||
            ev == "chest" || ev == "teleport" || ev == "platform_carry")
            reached = std::string(ev);
        if (ev == "feet_landed") reached = "a landing at z " + std::to_string(j["z"].get<float>());
        if (ev == "final_target") padsReward += decimal(j["reward"]);
        if (ev == "pickup") courseCoins += decimal(j["value"]);
        if (ev == "coin_trigger" && !j["inFinalTarget"].get<bool>()) courseCoins += decimal(j["amount"]);
        if (ev == "level_completed") {
            wonAt = engine->time.time;
            coinsAtWin = coins();
        }
    });
    AutoPlayer player(*engine);
    constexpr double kFrame = 1.0 / 60.0;
    for (int frame = 0; frame < 60 * 200 && wonAt < 0 && (startedAt < 0 || engine->time.time - startedAt <= 90); ++frame) {
        player.Tick();
        engine->Frame(kFrame);
    }
    engine->trace.listeners.Unsubscribe(token);

    ASSERT_GE(startedAt, 0) << name << " was not loaded";
    ASSERT_GE(wonAt, 0) << name << " not won in 90 s; last reached: " << reached;
    EXPECT_LE(wonAt - startedAt, 90.0);
    if (PlacesCourseCoins(name)) {
        EXPECT_GT(courseCoins, 0) << name << ": no coin of the course was picked up";
        EXPECT_GT(coinsAtWin - coinsAtStart, padsReward) << name << ": the level paid no more than its final targets";
    }
    engine.reset();
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelsPlayable, ::testing::ValuesIn(ShippedLevelIndices()),
                         [](const ::testing::TestParamInfo<int>& p) { return ShippedLevels()[static_cast<size_t>(p.param)]; });

}  // namespace
