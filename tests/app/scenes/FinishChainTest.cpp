// The end of a level played for real in the whole game's engine, on the shipped first level and
// on the short fixture levels of tests/app/assets-finish (their prefabs and data come from the
// shipped folder behind it): from
// the boot scene with a fresh data folder the built-in player jumps once onto the goal, the
// finish hands control back for the final flip, a pad pays, the win screen is tapped by the
// screen player and the level flow moves on. A missing link shows as the first event not
// reached. The death level's first jump ends in the pit instead: lose window, retry, the same
// level again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmpxx.h>
#include <nlohmann/json.hpp>

#include "GameTestKit.h"
#include "app/RunTest.h"
#include "engine/core/Log.h"
#include "game/core/LevelManager.h"
#include "game/player/AutoPlayer.h"
#include "game/publisher/Halyard.h"
#include "game/ui/ScreenAutoPlayer.h"

namespace {

using Json = nlohmann::ordered_json;

std::string Text(const Json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }

// The fixture levels in front of the shipped assets, as `--assets tests/app/assets-finish` runs them.
std::unique_ptr<eng::Engine> FixtureEngine(const std::string& dataDir, eng::Platform platform) {
    kit::RegisterAll();
    eng::EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.platform = platform;
    cfg.assetDir = (std::filesystem::path(TEST_APP_ASSETS).parent_path() / "assets-finish").string();
    cfg.assetFallbackDir = SOMERSAULT_ASSET_DIR;
    auto engine = std::make_unique<eng::Engine>(cfg);
    somersault::InstallSystems(*engine);
    Halyard::SetCohortOverride(std::nullopt);
    return engine;
}

// Every traced event of a run, in order, with the helpers the checks below need.
struct Recording {
    std::vector<std::string> events;
    std::vector<Json> lines;

    // The first `event` at or after `from` whose line passes `ok`; -1 when there is none.
    int Find(const std::string& event, int from = 0, bool (*ok)(const Json&) = nullptr) const {
        for (size_t i = static_cast<size_t>(std::max(from, 0)); i < events.size(); ++i)
            if (events[i] == event && (!ok || ok(lines[i]))) return static_cast<int>(i);
        return -1;
    }
    static bool Interstitial(const Json& j) { return j["kind"] == "interstitial"; }
    bool InterstitialBetween(int a, int b) const {
        const int ad = Find("ad", a + 1, Interstitial);
        return ad >= 0 && ad < b;
    }
    std::string LastCoinsUpTo(int until) const {
        std::string total;
        for (int i = 0; i <= until && i < static_cast<int>(events.size()); ++i)
            if (events[static_cast<size_t>(i)] == "coins") total = Text(lines[static_cast<size_t>(i)]["total"]);
        return total;
    }
};

struct Step {
    const char* event;
    bool (*matches)(const Json&);
};

// Plays from wherever the engine is until `done` holds or `seconds` of game time have passed.
void Play(eng::Engine& engine, AutoPlayer& player, double seconds, const std::function<bool()>& done) {
    constexpr double kFrame = 1.0 / 60.0;
    for (double t = 0; t < seconds && !done(); t += kFrame) {
        player.Tick();
        engine.Frame(kFrame);
    }
}

struct PlatformCase {
    const char* name;
    eng::Platform platform;
    bool shipped;  // the shipped first level instead of the fixture's one-jump course
};

// The shipped game as the runner plays it, or the fixture levels in front of it.
std::unique_ptr<eng::Engine> ChainEngine(const std::string& dataDir, const PlatformCase& c) {
    return c.shipped ? kit::MakeEngine(dataDir, c.platform, std::string("Default")) : FixtureEngine(dataDir, c.platform);
}

class FinishChain : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(FinishChain, FirstLevelEndsThroughFinalFlipPadAndWinScreenAndSavesTheCoins) {
    eng::Log::SetQuiet(true);
    const std::string data = apptest::TempDir(std::string("finish-chain-") + GetParam().name);
    const eng::Platform platform = GetParam().platform;
    const bool shipped = GetParam().shipped;
    const std::vector<Step> chain = {
        {"scene_loaded", shipped ? +[](const Json& j) { return j["scene"] == "Level1"; } : +[](const Json& j) { return j["scene"] == "FinishShort"; }},
        {"finish", nullptr},
        {"final_flip", nullptr},
        {"final_target", nullptr},
        {"win_window", nullptr},
        {"collect", nullptr},
        {"level_completed", [](const Json& j) { return j["currentLevelCounterID"] == 1 && j["fakeLevelCounter"] == 1; }},
        {"scene_loaded", shipped ? +[](const Json& j) { return j["scene"] == "Level2"; } : +[](const Json& j) { return j["scene"] == "FinishNext"; }},
    };
    Recording rec;
    std::vector<int> at;  // where each link of the chain was met
    {
        auto engine = ChainEngine(data, GetParam());
        ScreenAutoPlayer::Install(*engine);
        ASSERT_TRUE(kit::LoadBoot(*engine));
        int token = engine->trace.listeners.Subscribe([&](std::string_view ev, const Json& j) {
            rec.events.emplace_back(ev);
            rec.lines.push_back(j);
            if (at.size() < chain.size() && ev == chain[at.size()].event && (!chain[at.size()].matches || chain[at.size()].matches(j)))
                at.push_back(static_cast<int>(rec.events.size()) - 1);
        });
        AutoPlayer player(*engine);
        Play(*engine, player, 90, [&] { return at.size() == chain.size(); });
        engine->trace.listeners.Unsubscribe(token);
    }  // the engine's end commits the saved settings

    EXPECT_EQ(rec.Find("death"), -1) << "the body died on the fixture level";
    ASSERT_EQ(at.size(), chain.size()) << "stopped before \"" << chain[at.size()].event << "\"";
    enum { kLoaded, kFinish, kFlip, kTarget, kWin, kCollect, kCompleted, kNext };

    // A pad pays twice its multiplier on the first level (displayed level counter 0).
    const Json& pad = rec.lines[static_cast<size_t>(at[kTarget])];
    EXPECT_EQ(Text(pad["reward"]), std::to_string(2 * std::stoi(Text(pad["multiplier"]))));

    // Where the interstitial falls: before the window on Android, on the way out elsewhere.
    if (platform == eng::Platform::Android) {
        EXPECT_TRUE(rec.InterstitialBetween(at[kTarget], at[kWin])) << "no interstitial before the win window";
        EXPECT_FALSE(rec.InterstitialBetween(at[kCollect], at[kNext])) << "a second interstitial on the way out";
    } else {
        EXPECT_FALSE(rec.InterstitialBetween(at[kTarget], at[kWin])) << "an interstitial before the win window";
        EXPECT_TRUE(rec.InterstitialBetween(at[kCollect], at[kCompleted])) << "no interstitial after collect";
    }

    // The shipped first level is long enough for flips: at least one clean landing after a flip
    // scored a combo with its message before the finish.
    if (shipped) {
        const int combo = rec.Find("combo", at[kLoaded]);
        ASSERT_GE(combo, 0) << "no combo on the first level";
        EXPECT_LT(combo, at[kFinish]);
        EXPECT_FALSE(Text(rec.lines[static_cast<size_t>(combo)]["message"]).empty());
    }

    // The pad's reward reaches the coin total only through the flying coins, after collect.
    const std::string atCollect = rec.LastCoinsUpTo(at[kCollect]);
    const std::string last = rec.LastCoinsUpTo(at[kNext]);
    ASSERT_FALSE(last.empty()) << "no coins event in the trace";
    EXPECT_EQ(mpz_class(last) - mpz_class(atCollect.empty() ? "0" : atCollect), mpz_class(Text(pad["reward"])))
        << "coins before collect " << atCollect << ", after " << last;

    // What the player keeps: the saved total is the last traced total, both counters at 1.
    apptest::RunResult dump = apptest::RunGame("--dump-prefs --data-dir " + data);
    ASSERT_EQ(dump.code, 0) << dump.err;
    const auto prefs = nlohmann::json::parse(dump.out);
    ASSERT_TRUE(prefs.contains("coinsAmount")) << dump.out;
    EXPECT_EQ(Text(prefs["coinsAmount"]), last);
    EXPECT_EQ(prefs[LevelManager::kCurrentKey], 1);
    EXPECT_EQ(prefs[LevelManager::kFakeKey], 1);
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Platforms, FinishChain,
                         ::testing::Values(PlatformCase{"Desktop", eng::Platform::Desktop, false},
                                           PlatformCase{"Android", eng::Platform::Android, false},
                                           PlatformCase{"ShippedDesktop", eng::Platform::Desktop, true},
                                           PlatformCase{"ShippedAndroid", eng::Platform::Android, true}),
                         [](const ::testing::TestParamInfo<PlatformCase>& p) { return std::string(p.param.name); });

// The death level's first jump comes down past the platform's edge into the death volume: the
// lose window opens, retry is tapped, an interstitial plays and the same level loads again.
TEST(FinishChainDeath, FirstJumpIntoThePitThenRetryReloadsTheLevelAfterAnInterstitial) {
    eng::Log::SetQuiet(true);
    auto engine = FixtureEngine("", eng::Platform::Desktop);
    ScreenAutoPlayer::Install(*engine);
    ASSERT_TRUE(kit::LoadBoot(*engine));
    Recording rec;
    int token = engine->trace.listeners.Subscribe([&](std::string_view ev, const Json& j) {
        rec.events.emplace_back(ev);
        rec.lines.push_back(j);
    });
    AutoPlayer player(*engine);
    auto loaded = [&rec](const char* scene, int from) {
        for (int i = rec.Find("scene_loaded", from); i >= 0; i = rec.Find("scene_loaded", i + 1))
            if (rec.lines[static_cast<size_t>(i)]["scene"] == scene) return i;
        return -1;
    };
    // The boot scene goes on to the first level; the death level is played from there, with the
    // boot scene's flow and player data still alive.
    Play(*engine, player, 10, [&] { return loaded("FinishShort", 0) >= 0; });
    ASSERT_GE(loaded("FinishShort", 0), 0);
    engine->scenes.LoadScene("DeathJump");
    Play(*engine, player, 2, [&] { return loaded("DeathJump", 0) >= 0; });
    const int first = loaded("DeathJump", 0);
    ASSERT_GE(first, 0);
    Play(*engine, player, 30, [&] { return loaded("DeathJump", first + 1) >= 0; });
    engine->trace.listeners.Unsubscribe(token);

    const int death = rec.Find("death", first);
    ASSERT_GE(death, 0) << "the first jump did not die";
    EXPECT_EQ(rec.Find("feet_landed", first), -1) << "the first jump landed on a floor";
    const int lose = rec.Find("lose_window", death);
    ASSERT_GE(lose, 0);
    const int tap = rec.Find("autoplay_tap", lose);
    ASSERT_GE(tap, 0) << "retry was not tapped";
    const int again = loaded("DeathJump", first + 1);
    ASSERT_GE(again, 0) << "the level was not loaded again";
    EXPECT_TRUE(rec.InterstitialBetween(tap, again)) << "no interstitial between retry and the reload";
}

}  // namespace
