/*
 * Checks the publisher layer through real engine launches on a temporary data folder:
 * configuration, start-up, rewarded and interstitial ads, analytics and translations. A test calls
 * Launch() with settings that go into publisher.json, then Run() to let simulated time pass, since
 * start-up and ads finish only as the engine runs. Results come back through callbacks, through
 * the static getters and through the "ad" and "analytics" trace lines the fixture collects.
 * Launching again within a test keeps the folder, which is how persistence is checked.
 */
#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/AnalyticsStorageHelper.h"
#include "game/publisher/Halyard.h"
#include "game/publisher/Localization.h"

namespace {

// The data folder lasts for one test, while the engine may be replaced several times within it.
class Services : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetQuiet(true);
        std::random_device rd;
        // The random suffix keeps runs at the same time from sharing a folder.
        dir = std::filesystem::temp_directory_path() / ("somersault-pub-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The engine goes first, so that it no longer uses the folder when that is deleted.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void Launch(const nlohmann::json& dataFolderConfig = nullptr) {
        // The old engine is destroyed before the new one starts, so two never work on the same
        // folder at once.
        engine.reset();
        // With no argument the JSON is null and the file from an earlier launch stays as it was.
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the engine starts.
        if (!dataFolderConfig.is_null()) std::ofstream(dir / "publisher.json") << dataFolderConfig.dump();
        eng::EngineConfig cfg;
        cfg.dataDir = dir.string();
        cfg.loadProject = false;
        engine = std::make_unique<eng::Engine>(cfg);
        Halyard::Install(*engine);
        // Subscribed after Install(), so anything traced during installation is not collected.
        // Lines also add up across launches until a test clears them.
        engine->trace.listeners.Subscribe([this](std::string_view ev, const nlohmann::ordered_json& line) {
            if (ev == "ad" || ev == "analytics") traced.push_back(line);
        });
    }
    void Run(double seconds) { engine->RunFor(seconds); }

    std::filesystem::path dir;
    std::unique_ptr<eng::Engine> engine;
    std::vector<nlohmann::ordered_json> traced;
};

TEST_F(Services, ConfigurationLayersOverrideOneAnother) {
    Launch({{"cohort", "portals"}, {"language", "Japanese"}});
    // The cohort reads as empty until start-up has finished, so a little time must pass before it
    // is checked.
    Run(0.1);
    EXPECT_EQ(Halyard::GetPlayerCohort(), "portals") << "the data folder's file overrides the shipped defaults";
    EXPECT_EQ(Localization::CurrentLanguage(), "Japanese");
    EXPECT_FALSE(Halyard::GetAbTests().empty()) << "kept from the defaults";
    Halyard::SetCohortOverride("RaceLevel");
    EXPECT_EQ(Halyard::GetPlayerCohort(), "RaceLevel") << "a flag overrides both";
    // An override of "no cohort" is itself an override: the result is empty and does not fall back
    // to "portals" from the file.
    Halyard::SetCohortOverride(std::nullopt);
    EXPECT_EQ(Halyard::GetPlayerCohort(), std::nullopt);
    EXPECT_FALSE(Halyard::GetItemOrDefault<BackflipConfig>().increaseInputArea);
    Halyard::SetConfigOverride("records", {{"BackflipConfig", {{"increaseInputArea", true}}}});
    EXPECT_TRUE(Halyard::GetItem<BackflipConfig>()->increaseInputArea);
    // A string where a bool belongs makes the whole record invalid, so GetItem() returns nothing
    // instead of a record with defaults.
    Halyard::SetConfigOverride("records", {{"BackflipConfig", {{"increaseInputArea", "yes"}}}});
    EXPECT_FALSE(Halyard::GetItem<BackflipConfig>()) << "an invalid record reads as absent";
}

TEST_F(Services, InitFinishedIsCalledOnceWhenReadyAndAtOnceAfterwards) {
    Launch({{"initSeconds", 0.5}});
    int calls = 0;
    Halyard::SubscribeOnInitFinishedEvent([&](bool) { ++calls; });
    // 0.3 seconds is short of the 0.5 set for start-up; the next run brings the total to 0.7 and
    // passes it.
    Run(0.3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Halyard::GetPlayerCohort());
    Run(0.4);
    EXPECT_EQ(calls, 1);
    Run(1);
    EXPECT_EQ(calls, 1);
    // No time is run after this, so a late subscriber must be called from within the subscription
    // itself.
    Halyard::SubscribeOnInitFinishedEvent([&](bool) { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST_F(Services, RewardedVideosEndAsConfiguredAndEveryRequestIsTraced) {
    struct Case {
        const char* behaviour;
        const char* traced;
        bool available;
        std::optional<bool> result;  // after the ad's time
    };
    // A closed video differs from a missing one: it was available and did play, yet both report
    // false. Inside the loop c.traced is the expected result text, while plain traced is the
    // fixture's list.
    for (Case c : {Case{"completes", "completed", true, true}, Case{"closed", "closed", true, false},
                   Case{"unavailable", "unavailable", false, false}}) {
        SCOPED_TRACE(c.behaviour);
        // Earlier cases leave their lines behind, and traced[0] below must belong to this one.
        traced.clear();
        Launch({{"rewardedVideo", c.behaviour}, {"adSeconds", 1.0}});
        int loaded = 0;
        int token = Halyard::SubscribeOnRewardedVideoLoaded([&] { ++loaded; });
        Run(0.1);
        EXPECT_EQ(Halyard::IsRewardedVideoAvailable(), c.available);
        EXPECT_EQ(loaded, c.available ? 1 : 0);
        std::vector<bool> results;
        Halyard::ShowRewardedVideo([&](bool ok) { results.push_back(ok); }, "Triple_Coins");
        // Just longer than the one-second ad, so its end and its callback both fall inside this
        // run.
        Run(1.1);
        ASSERT_EQ(results.size(), 1u) << "one call per request";
        EXPECT_EQ(results[0], *c.result);
        ASSERT_FALSE(traced.empty());
        EXPECT_EQ(traced[0]["kind"], "rewarded");
        EXPECT_EQ(traced[0]["placement"], "Triple_Coins");
        EXPECT_EQ(traced[0]["result"], c.traced);
        Halyard::UnSubscribeOnRewardedVideoLoaded(token);
        Halyard::ShowRewardedVideo([](bool) {}, "Skip_level");
        Run(1.1);
        // The first load counts 1 and the reload after the first video counts 2. The second video
        // comes after unsubscribing, so its reload must not make it 3.
        EXPECT_EQ(loaded, c.available ? 2 : 0) << "no call after unsubscribing";
    }
}

TEST_F(Services, InterstitialsCallBackOnceShownOrNotAndObeyThePacing) {
    Launch({{"interstitial", "unavailable"}});
    Run(0.1);
    int done = 0;
    Halyard::ShowInterstitial([&] { ++done; }, false, "Restart");
    // No time has run since the request, so the callback has to come before ShowInterstitial()
    // returns.
    EXPECT_EQ(done, 1) << "no ad: the caller goes on at once";
    EXPECT_EQ(traced.back()["result"], "unavailable");

    Launch({{"interstitial", "shown"}, {"adSeconds", 1.0}});
    Run(0.1);
    AdsManager::SetInterstitialAdsDisplayConditions(45, 45, 3, 45, 45, 45.0);
    // Only 0.1 seconds into the run, the pacing refuses this request. The caller still gets its
    // callback at once, just as when no ad exists.
    Halyard::ShowInterstitial([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(traced.back()["result"], "paced") << "too early in the run";
    // Passing true gets the ad shown although the pacing has just refused one.
    Halyard::ShowInterstitial([&] { ++done; }, true, "After_Race");
    EXPECT_TRUE(Halyard::IsAdShowing());
    EXPECT_EQ(done, 2) << "a shown ad calls back when it ends";
    Run(1.1);
    EXPECT_EQ(done, 3);
    // Of the three requests on this folder just the one really shown is counted, not the
    // unavailable or the paced one.
    EXPECT_EQ(AnalyticsStorageHelper::Instance().GetShowInterstitialCount(), 1);
}

TEST_F(Services, AnalyticsGoToTheLogFileAndTheTraceAndCountersPersist) {
    Launch();
    Halyard::TrackCustomEvent("level_start", nlohmann::ordered_json{{"level", 3}}, "custom",
                              std::vector<AnalyticsProvider>{AnalyticsProvider::TarvexAnalytics});
    // The level is passed as text and read back below as the number 7.
    Halyard::OnGameFinished(true, 0, "7");
    Run(0.1);
    EXPECT_EQ(AnalyticsStorageHelper::Instance().GetAppLaunchCount(), 1);
    EXPECT_EQ(AnalyticsStorageHelper::Instance().GetGameCount(), 1);
    EXPECT_EQ(AnalyticsStorageHelper::Instance().GetCurrentLevel(), 7);
    // Read while the engine is still running, so the lines must reach the file as events happen
    // and not at shutdown.
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["properties"]["level"], 3);
    EXPECT_EQ(lines[0]["providers"][0], "TarvexAnalytics");
    EXPECT_EQ(lines[1]["event"], "game_finished");
    EXPECT_EQ(lines[1]["properties"]["won"], true);
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0]["name"], "level_start");

    // Same folder, new engine: the launch count rises to 2, while the game count is read back
    // unchanged.
    Launch();
    EXPECT_EQ(AnalyticsStorageHelper::Instance().GetAppLaunchCount(), 2);
    EXPECT_EQ(AnalyticsStorageHelper::Instance().GetGameCount(), 1);
}

TEST_F(Services, TranslationsFallBackToEnglishThenToTheKey) {
    Launch({{"language", "Japanese"}});
    const char* keys[] = {"best", "continue", "collect", "tut_3", "tut_4", "tut_5", "tut_hint_1", "tut_hint_2", "combo_nice"};
    for (const char* key : keys) {
        // Differing from the key shows that a translation was found, and differing from the
        // English text shows that it did not come from the fallback.
        std::string ja = Localization::GetTranslation(key);
        EXPECT_NE(ja, key) << key;
        EXPECT_NE(ja, Localization::GetTranslation(key, "English")) << key;
    }
    EXPECT_TRUE(Localization::CurrentLanguageIsAsian());
    eng::LogCapture log;
    EXPECT_EQ(Localization::GetTranslation("no_such_key"), "no_such_key");
    EXPECT_EQ(Localization::GetTranslation("no_such_key", std::nullopt, false), "");
    // Each failed lookup warns, including the one told not to return the key.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no_such_key"), 2);
    // A language without translations gives the English text and does not count as Asian.
    Halyard::SetConfigOverride("language", "Klingon");
    EXPECT_EQ(Localization::GetTranslation("best"), "BEST");
    EXPECT_FALSE(Localization::CurrentLanguageIsAsian());
}

}  // namespace
