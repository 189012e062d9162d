/*
 * Exercises automatic quality from ranking a device to moving between levels while the game runs.
 * A typical case builds a QualityEngine whose remote record carries the settings, poses the device
 * or saved prefs, calls AutoQuality::Initialize and then runs the engine for a moment. What
 * happened is read back from the traced quality and analytics lines, the prefs and the engine's
 * own level. Record, device and prefs have to be in place before Initialize, because the first
 * level is settled from them. AutoQuality is reached through static calls, so its state is shared
 * by the whole process and not held by the engine under test.
 */
#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

#include "QualityTestKit.h"
#include "game/quality/AutoQualityIO.h"
#include "game/quality/QualityControllers.h"

namespace {

using namespace Tarvex::Analysis::Optimization;
using qkit::Device;
using qkit::QualityEngine;

// A default-built AutoQualityData supplies the thresholds, and ranks run from 0 to 2. The two big
// machines differ only in the multi-threading flag, which alone takes the result from 2 to 0. A
// memory or clock reading of 0 means the device did not report it, so it holds the rank at 1 and
// does not drop it to 0.
TEST(AutoQualityRank, DevicesRankAgainstTheBaseTables) {
    struct Case {
        const char* what;
        eng::DeviceInfo device;
        int rank;
    };
    const AutoQualityData data;
    for (const Case& c : {Case{"a low phone", Device(2000, 4, 1500, 2000, false, 40), 0},
                          Case{"a mid phone", Device(3000, 4, 1800, 3000, true, 45), 1},
                          Case{"this machine (software GL: no graphics memory of its own)", Device(24100, 15, 2596, 0, true, 50), 1},
                          Case{"a big machine with a 8 GB card", Device(32000, 16, 3000, 8000, true, 50), 2},
                          Case{"a big machine whose graphics are single-threaded", Device(32000, 16, 3000, 8000, false, 50), 0},
                          Case{"a device that reads no graphics memory", Device(8000, 8, 2000, 0, true, 50), 1},
                          Case{"a device that reads no clock", Device(8000, 8, 0, 8000, true, 50), 1},
                          Case{"below every level", Device(500, 1, 800, 256, true, 20), 0}})
        EXPECT_EQ(data.GetRank(c.device), c.rank) << c.what;
}

// Several sources can name the first level, and the traced reason tells which one won. A saved
// level comes before a forced one, and a forced one before the device's rank. The posed device
// ranks 2, so an answer of 0 or 1 can only have come from another source.
TEST(AutoQualityRank, TheFirstLevelSettledOnComesFromTheRankASavedLevelOrAForcedOne) {
    struct Case {
        const char* what;
        nlohmann::json record;
        int saved;  // -1: none saved
        int level;
        const char* reason;
    };
    // A forced index is cut to the top level, so 9 gives 2 with three levels. In the last case
    // reuseSavedRank is off, so the saved 0 is passed over and the forced 1 stands.
    for (const Case& c : {Case{"the device's rank", {{"refreshQuality", false}}, -1, 2, "rank"},
                          Case{"a forced level", {{"forceQualityIndex", 0}, {"refreshQuality", false}}, -1, 0, "forced"},
                          Case{"a forced level past the top", {{"forceQualityIndex", 9}, {"refreshQuality", false}}, -1, 2, "forced"},
                          Case{"a saved level wins over a forced one", {{"forceQualityIndex", 2}, {"refreshQuality", false}}, 0, 0, "saved"},
                          Case{"a saved level is not reused when told not to",
                               {{"reuseSavedRank", false}, {"forceQualityIndex", 1}, {"refreshQuality", false}}, 0, 1, "forced"}}) {
        QualityEngine q(c.record);
        q.Quality().device = Device(24100, 15, 2596, 24100, true, 50);
        // A case marked -1 leaves the key absent; writing -1 would test a stored value, not a
        // missing one.
        if (c.saved >= 0) q.engine->prefs.SetInt(AutoQuality::kSavedQualityIndex, c.saved);
        AutoQuality::Initialize();
        q.Run(0.1);
        // A run of 0.1 s ends well before a 2 s sampling span, so the ranking is the one line
        // expected. The lines below index the first entry, hence an assertion that stops here.
        ASSERT_EQ(q.quality.size(), 1u) << c.what;
        EXPECT_EQ(q.quality[0]["level"], c.level) << c.what;
        EXPECT_EQ(q.quality[0]["reason"], c.reason) << c.what;
        EXPECT_EQ(q.Quality().Level(), c.level) << c.what << ": the engine's level follows";
    }
}

// Follows the launch count and the saved level over two launches. The count picks the name of the
// launch event: absent gives FirstLaunchRanking, 1 gives LaunchRanking.
TEST(AutoQualityRank, TheFirstLaunchIsReportedOnceAndClosingSavesTheLevel) {
    QualityEngine q(nlohmann::json{{"refreshQuality", false}});
    q.Quality().device = Device(3000, 4, 1800, 3000, true, 45);
    AutoQuality::Initialize();
    AutoQuality::Initialize();  // the banner asks too: one ranking
    q.Run(0.1);
    EXPECT_EQ(q.AnalyticsNames(), std::vector<std::string>{"FirstLaunchRanking"});
    EXPECT_EQ(q.engine->prefs.GetInt(AutoQuality::kLaunchCount), 1);
    // The posed device ranks 1, so one step up gives 2. That is the level shutdown must save, not
    // the one first ranked.
    AutoQuality::IncreaseQuality();
    q.engine->Shutdown();
    EXPECT_EQ(q.engine->prefs.GetInt(AutoQuality::kSavedQualityIndex, -1), 2);
    EXPECT_EQ(q.AnalyticsNames(), (std::vector<std::string>{"FirstLaunchRanking", "RankingChange", "ClosureRanking"}));
    // Shutdown itself has to return the shared state to None, since the engine object is still
    // alive here and a second engine is about to start.
    EXPECT_EQ(AutoQuality::GetState(), AutoQuality::State::None);
    EXPECT_EQ(AutoQuality::Subscribe([](int) {}), nullptr) << "no subscription after closing";

    // The next launch reports a later ranking and starts from the saved level.
    QualityEngine next(nlohmann::json{{"refreshQuality", false}});
    // The prefs of an earlier launch are written by hand, so this half does not depend on prefs
    // passing from one engine to the other.
    next.engine->prefs.SetInt(AutoQuality::kLaunchCount, 1);
    next.engine->prefs.SetInt(AutoQuality::kSavedQualityIndex, 2);
    AutoQuality::Initialize();
    next.Run(0.1);
    EXPECT_EQ(next.AnalyticsNames(), std::vector<std::string>{"LaunchRanking"});
    EXPECT_EQ(next.engine->prefs.GetInt(AutoQuality::kLaunchCount), 1) << "the count never goes past 1";
    EXPECT_EQ(next.quality.at(0)["reason"], "saved");
}

// The flag that stops a saved level from being read at launch also stops one from being written at
// closing, so the key never appears.
TEST(AutoQualityRank, ClosingWithoutReuseLeavesTheSavedLevelAlone) {
    QualityEngine q(nlohmann::json{{"reuseSavedRank", false}, {"refreshQuality", false}});
    AutoQuality::Initialize();
    q.Run(0.1);
    q.engine->Shutdown();
    EXPECT_FALSE(q.engine->prefs.HasKey(AutoQuality::kSavedQualityIndex));
}

// The loop samples every 2 s; a sample counts only when it and the one before are past the
// same threshold. The posed frame time sets what each span measures.
TEST(AutoQualityLoop, StepsDownAfterTwoLowSamplesAndUpAfterThreeHighOnes) {
    // One stretch of a run: the frame time the engine is made to report, and how long to keep
    // reporting it.
    struct Phase {
        double frameSeconds;
        double seconds;
    };
    struct Case {
        const char* what;
        int start;
        std::vector<Phase> phases;
        std::vector<std::tuple<int, std::string, int>> steps;  // (level, reason, second) after the ranking
    };
    // At 10 frames a second the samples at 0 and 2 s both count, giving the step at 2; those at 4
    // and 6 s give the next. At 120 the sample at 2 s follows a low one and is dropped, so 4, 6
    // and 8 s make the three needed, then 10, 12 and 14. A run of 7.5 s ends just before that
    // first step.
    for (const Case& c : {
             // Samples every 2 s from the start; the first one measures from frame 0.
             Case{"low frame rates step down twice, then stop at the bottom", 2, {{0.1, 13}}, {{1, "fps_low", 2}, {0, "fps_low", 6}}},
             // The first sample (from frame 0) is low, so the first high one after it does not count.
             Case{"high frame rates step up, then stop at the top", 0, {{1.0 / 120, 15}}, {{1, "fps_high", 8}, {2, "fps_high", 14}}},
             Case{"high frame rates give nothing before four high spans", 0, {{1.0 / 120, 7.5}}, {}},
             Case{"a frame rate between the thresholds changes nothing", 1, {{1.0 / 40, 20}}, {}},
         }) {
        // Forcing the index and ignoring saved levels makes the case start at its own level
        // whatever the device ranks.
        QualityEngine q(nlohmann::json{{"forceQualityIndex", c.start}, {"reuseSavedRank", false}});
        AutoQuality::Initialize();
        for (const Phase& p : c.phases) {
            q.Quality().measuredFrameSeconds = p.frameSeconds;
            q.Run(p.seconds);
        }
        std::vector<std::tuple<int, std::string, int>> steps;
        // Entry 0 is the ranking, so the steps begin at 1. Times are rounded to whole seconds
        // because a sample lands on a frame near its due time, not exactly on it.
        for (size_t i = 1; i < q.quality.size(); ++i)
            steps.emplace_back(q.quality[i]["level"].get<int>(), q.quality[i]["reason"].get<std::string>(),
                               static_cast<int>(std::lround(q.quality[i]["t"].get<double>())));
        EXPECT_EQ(steps, c.steps) << c.what;
    }
}

TEST(AutoQualityControllers, ControllersAreMadeByNameAndUnknownNamesAreSkipped) {
    // The capture has to exist before Initialize runs, or the message about the unknown name would
    // be missed.
    eng::LogCapture log;
    const std::string ns = "Tarvex.Analysis.Optimization.";
    QualityEngine q(nlohmann::json{{"forceQualityIndex", 0},
                                   {"reuseSavedRank", false},
                                   {"refreshQuality", false},
                                   {"activeControllers", {ns + "ResolutionScaleController", ns + "NoSuchController", ns + "QualitySettingsController"}},
                                   {"controllersData", {{ns + "ResolutionScaleController", {0.3, 0.9, 1.2}}}}});
    AutoQuality::Initialize();
    q.Run(0.1);
    std::vector<std::string> made;
    for (const auto& c : AutoQuality::Controllers()) made.push_back(c->FullTypeName());
    // The controllers keep the order of activeControllers, and the unknown name between them
    // leaves no gap or null entry.
    EXPECT_EQ(made, (std::vector<std::string>{ns + "ResolutionScaleController", ns + "QualitySettingsController"}));
    EXPECT_TRUE(log.Contains("NoSuchController"));
    // Level 0's resolution value of 0.3 is applied as 0.5; 1.2 at the top as 1.
    EXPECT_FLOAT_EQ(q.Quality().ScreenScale(), 0.5f);
    // A level change reaches the controllers inside the call; no frame is run before the scale is
    // read.
    AutoQuality::SetQualityLevel(1);
    EXPECT_FLOAT_EQ(q.Quality().ScreenScale(), 0.9f);
    AutoQuality::SetQualityLevel(2);
    EXPECT_FLOAT_EQ(q.Quality().ScreenScale(), 1.0f);
    EXPECT_EQ(q.Quality().Level(), 2);
    q.engine->Shutdown();
    for (const auto& c : AutoQuality::Controllers()) EXPECT_TRUE(c->IsDisposed()) << "the quit notification disposes " << c->FullTypeName();
}

// The name has no entry in controllersData, so the values must be created on request: three of
// them, one for each quality level.
TEST(AutoQualityControllers, AControllerWithoutValuesGetsOnePerLevelCreated) {
    QualityEngine q(nlohmann::json{{"refreshQuality", false}});
    AutoQuality::Initialize();
    q.Run(0.1);
    std::optional<std::vector<float>> values = AutoQuality::GetOrCreateData<std::vector<float>>("Some.Controller");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->size(), 3u);
}

TEST(AutoQualitySettings, ThePlatformAssetsReadAndTheirControllerParamsBecomeTheMap) {
    QualityEngine q;
    for (eng::Platform p : {eng::Platform::Desktop, eng::Platform::Android, eng::Platform::IOS}) {
        // A fresh capture for each platform keeps one asset's errors from being counted against
        // the next.
        eng::LogCapture log;
        std::string problem;
        AutoQualityData d = AutoQualityIO::ReadAsScriptable(p).ToData(&problem);
        EXPECT_TRUE(problem.empty()) << AutoQualityIO::AssetPath(p) << ": " << problem;
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << AutoQualityIO::AssetPath(p);
        EXPECT_FALSE(d.activeControllers.empty()) << AutoQualityIO::AssetPath(p);
        EXPECT_EQ(d.cpuThresholds.size(), 3u);
    }
    AutoQualityData android = AutoQualityIO::ReadAsScriptable(eng::Platform::Android).ToData();
    EXPECT_EQ(android.controllersData.count("Tarvex.Analysis.Optimization.ResolutionScaleController"), 1u);
    // The round trip through the asset form keeps the map.
    AutoQualityScriptable s;
    s.FromData(android);
    EXPECT_EQ(s.ToData().controllersData, android.controllersData);
}

// Finding the text at position 0 pins how it begins and leaves what follows open. The -1 is the
// default index, meaning that no level is forced.
TEST(AutoQualitySettings, TheTextFormListsEveryLevelButTheLast) {
    AutoQualityData d;
    const std::string text = d.ToString({"Low", "Medium", "High"});
    EXPECT_EQ(text.find("autoInit: True\n forceQualityIndex: -1\n reuseSavedRank: True\nLow \nCPU - RAM 1200 freq 1400 Core count 2 \n"
                        "GPU - RAM 1200 shader lvl DX10 Multi-thread False \nMedium \n"),
              0u)
        << text;
    EXPECT_EQ(text.find("High"), std::string::npos);
    EXPECT_NE(text.find("Active controllers: \nTarvex.Analysis.Optimization.QualitySettingsController\n"), std::string::npos);
}

// A span of 0 would leave no wait between samples. The record is turned down with a logged message
// naming the field, and the span read afterwards is 2000.
TEST(AutoQualitySettings, ARemoteRecordThatWouldSpinTheLoopIsRefused) {
    eng::LogCapture log;
    QualityEngine q(nlohmann::json{{"refreshSpanMilliseconds", 0}});
    AutoQuality::Initialize();
    q.Run(0.1);
    EXPECT_EQ(AutoQuality::Data().refreshSpanMilliseconds, 2000) << "the platform asset's settings stand in";
    EXPECT_TRUE(log.Contains("refreshSpanMilliseconds"));
}

}  // namespace
