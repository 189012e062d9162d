/*
 * Drives the level manager through engine frames and checks which scene becomes active and what
 * happens to its two counters, both in memory and in the saved preferences. Start writes the
 * counters to the preferences before it adds the manager and runs a frame, so the manager meets
 * them as a returning player's save. A test then calls a manager method, runs a frame or more so
 * the scene load can take effect, and compares counters and scene. Start rebuilds the engine,
 * which lets one test go through several independent saves.
 */
#include <gtest/gtest.h>

#include "game/core/DataManager.h"
#include "game/core/EditorRegistry.h"
#include "GameTestKit.h"
#include "game/core/LevelManager.h"

namespace {

// Valid indices are 0 to 5. The wrap cases rely on index 4 being "Level5" and on index 5 being the
// last.
const std::vector<std::string> kLevels{"Level1", "Level2", "Level3", "Level4", "Level5", "Level6"};

class LevelFlow : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetQuiet(true); }

    // A level flow whose saved counters are (current, fake), with or without the race cohort.
    LevelManager* Start(int current, int fake, bool raceCohort) {
        engine.reset();  // one engine at a time: the current engine is restored on destruction
        engine = kit::MakeEngine("", eng::Platform::Desktop, raceCohort ? std::optional<std::string>("RaceLevel") : std::nullopt);
        // Both counters must be saved before the manager is added, because it takes its starting
        // values from the preferences.
        engine->prefs.SetInt(LevelManager::kCurrentKey, current);
        engine->prefs.SetInt(LevelManager::kFakeKey, fake);
        auto* lm = engine->world.CreateObject("LevelManager")->AddComponent<LevelManager>();
        // The list and the race name are set before the first frame, so start-up work done in that
        // frame already sees them.
        lm->levels = kLevels;
        lm->RaceLevel = "Race";
        kit::RunFrames(*engine, 1);
        return lm;
    }
    std::string Active() const { return engine->scenes.ActiveScene().name; }
    void Next(LevelManager* lm) {
        lm->LoadNextLevel();
        kit::RunFrames(*engine, 1);
    }
    // Members and preferences are compared separately: a counter changed in memory but not saved
    // passes the first pair and fails the second.
    void ExpectCounters(LevelManager* lm, int current, int fake) {
        EXPECT_EQ(lm->currentLevelCounterID, current);
        EXPECT_EQ(lm->fakeLevelCounter, fake);
        EXPECT_EQ(engine->prefs.GetInt(LevelManager::kCurrentKey), current) << "saved at once";
        EXPECT_EQ(engine->prefs.GetInt(LevelManager::kFakeKey), fake);
    }
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(LevelFlow, RaceCadenceAndWrapRule) {
    struct Step {
        int current, fake;
        const char* scene;
    };
    struct Case {
        const char* what;
        int current, fake;
        bool race;
        std::vector<Step> steps;  // expected counters and scene after each LoadNextLevel
    };
    // In the cohort the race takes the place of the level when the fake counter reaches 4 or 9:
    // from (3, 3) one step gives (4, 4) and "Race" where others get "Level5". Past index 5 the
    // current counter returns to 4, not 0, so from (5, 7) it runs 4, 5, 4 while the fake one goes
    // on to 8, 9, 10.
    const Case cases[] = {
        {"race cohort: the fifth shown level is the race, levels[4] is skipped", 3, 3, true, {{4, 4, "Race"}, {5, 5, "Level6"}}},
        {"no cohort: the same counters play levels[4]", 3, 3, false, {{4, 4, "Level5"}, {5, 5, "Level6"}}},
        {"after the last level play continues at levels[4]", 5, 7, false, {{4, 8, "Level5"}, {5, 9, "Level6"}, {4, 10, "Level5"}}},
        {"the race rule still follows the fake counter after wrapping", 5, 8, true, {{4, 9, "Race"}, {5, 10, "Level6"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelManager* lm = Start(c.current, c.fake, c.race);
        for (const Step& s : c.steps) {
            Next(lm);
            ExpectCounters(lm, s.current, s.fake);
            EXPECT_EQ(Active(), s.scene);
        }
    }
}

TEST_F(LevelFlow, LoadLevelAtIdxSetsBothCountersToTheLevelBeforeAndIgnoresTheRace) {
    struct Case {
        int idx, current, fake;
        const char* scene;
    };
    // The argument counts levels from 1: 5 stores 4 in both counters and loads levels[4]. For 0
    // the current counter is held at 0 but the fake one becomes -1.
    for (Case c : {Case{1, 0, 0, "Level1"}, Case{0, 0, -1, "Level1"}, Case{5, 4, 4, "Level5"}}) {
        SCOPED_TRACE(c.idx);
        // The race cohort is on here because index 5 leaves the fake counter at 4, where
        // LoadNextLevel would show the race; getting "Level5" proves that a direct load bypasses
        // it.
        LevelManager* lm = Start(2, 7, true);
        lm->LoadLevelAtIdx(c.idx);
        kit::RunFrames(*engine, 1);
        ExpectCounters(lm, c.current, c.fake);
        EXPECT_EQ(Active(), c.scene);
    }
}

TEST_F(LevelFlow, FinishingTheTutorialFromSettingsChangesNoCounter) {
    LevelManager* lm = Start(2, 2, false);
    lm->ShowTutorial();
    kit::RunFrames(*engine, 1);
    // This 2 is the tutorial scene's build index; that the level counters are also 2 is a
    // coincidence.
    EXPECT_EQ(engine->scenes.ActiveScene().buildIndex, 2);
    EXPECT_TRUE(lm->onTutorialLevel);
    // While onTutorialLevel is set, LoadNextLevel only leaves the tutorial: it clears the flag and
    // loads levels[2] without counting. The second call is an ordinary step to (3, 3).
    Next(lm);
    EXPECT_FALSE(lm->onTutorialLevel);
    ExpectCounters(lm, 2, 2);
    EXPECT_EQ(Active(), "Level3") << "the next level is the one the counters name";
    Next(lm);
    ExpectCounters(lm, 3, 3);
}

TEST_F(LevelFlow, TheEditorsLevelChangeJumpsToThatShownLevel) {
    LevelManager* lm = Start(0, 0, false);
    EXPECT_EQ(LevelsEvents::Get().CurrentLevel, 0);
    // The event's value is an index from 0, so 3 loads levels[3]. The fake counter ends one behind
    // the current one, at 2, and CurrentLevel agrees with the fake one.
    LevelsEvents::Get().OnLevelChange.Invoke(3);
    kit::RunFrames(*engine, 1);
    ExpectCounters(lm, 3, 2);
    EXPECT_EQ(Active(), "Level4");
    EXPECT_EQ(LevelsEvents::Get().CurrentLevel, 2);
}

TEST_F(LevelFlow, CompletingALevelResetsItsStateSavesAndTraces) {
    LevelManager* lm = Start(0, 0, false);
    auto* data = engine->world.CreateObject("Data")->AddComponent<DataManager>();
    data->coinsAmount = 77;
    int reached = 0, zeroed = 0;
    // Both hooks are static and capture this test's locals by reference, so they are set back to
    // null right after the call; left in place they would dangle for later tests.
    LevelManager::clearReachedEnd = [&] { ++reached; };
    LevelManager::zeroEarnedCoins = [&] { ++zeroed; };
    std::vector<nlohmann::ordered_json> completed;
    engine->trace.listeners.Subscribe([&](std::string_view ev, const nlohmann::ordered_json& line) {
        if (ev == "level_completed") completed.push_back(line);
    });
    // Time starts slowed so that the 1.0 checked below shows a reset and not the default.
    engine->time.timeScale = 0.4;
    lm->LevelCompleted();
    LevelManager::clearReachedEnd = nullptr;
    LevelManager::zeroEarnedCoins = nullptr;
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(zeroed, 1);
    EXPECT_DOUBLE_EQ(engine->time.timeScale, 1.0);
    EXPECT_EQ(engine->prefs.GetString("coinsAmount"), "77");
    ASSERT_EQ(completed.size(), 1u);
    // The trace line carries the counters after the advance: started at (0, 0), it reports (1, 1).
    EXPECT_EQ(completed[0]["currentLevelCounterID"], 1);
    EXPECT_EQ(completed[0]["fakeLevelCounter"], 1);
}

TEST_F(LevelFlow, GoingBackHoldsAtTheFirstLevelAndASecondManagerGoes) {
    LevelManager* lm = Start(1, 1, true);
    lm->LoadPreviousLevel();
    kit::RunFrames(*engine, 1);
    ExpectCounters(lm, 0, 0);
    EXPECT_EQ(Active(), "Level1");
    lm->LoadPreviousLevel();
    kit::RunFrames(*engine, 1);
    ExpectCounters(lm, 0, 0);
    EXPECT_EQ(Active(), "Level1") << "held at the first level, not sent to the race";

    // The newcomer's whole object has to go, not just its component, and instance() has to stay on
    // the first manager.
    engine->world.CreateObject("Another")->AddComponent<LevelManager>();
    kit::RunFrames(*engine, 1);
    EXPECT_EQ(LevelManager::instance(), lm);
    EXPECT_EQ(engine->world.Find("Another"), nullptr);
}

TEST_F(LevelFlow, ASavedIndexBeyondTheListIsWrappedAtStartUp) {
    LevelManager* lm = Start(40, 40, false);
    auto op = lm->LoadLastLevelAsync();
    kit::RunFrames(*engine, 3);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(Active(), "Level5");
    EXPECT_EQ(engine->prefs.GetInt(LevelManager::kCurrentKey), 4);
}

// A save may hold any int. The counters are held to ±kMaxLevelCounter (the index then wraps as
// usual), the held values are saved, and no step of the flow overflows or leaves that range.
TEST_F(LevelFlow, SavedCountersOutsideThePlayableRangeAreHeldWithAWarning) {
    struct Case {
        int current, fake;
        int heldFake;
        const char* scene;
    };
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int. The
    // 1000000 case shows that the limit also catches values nowhere near overflow.
    for (Case c : {Case{2147483647, 2147483647, LevelManager::kMaxLevelCounter, "Level5"},
                   Case{-2147483647 - 1, -2147483647 - 1, -LevelManager::kMaxLevelCounter, "Level1"},
                   Case{1000000, 1000000, LevelManager::kMaxLevelCounter, "Level5"}}) {
        SCOPED_TRACE(c.current);
        // The capture has to exist before Start, since the warning is logged while the manager
        // starts up.
        eng::LogCapture log;
        LevelManager* lm = Start(c.current, c.fake, false);
        EXPECT_TRUE(log.Contains("FakeCurrentLevelCounterID")) << "a warning names the saved key";
        EXPECT_EQ(lm->fakeLevelCounter, c.heldFake);
        EXPECT_EQ(engine->prefs.GetInt(LevelManager::kFakeKey), c.heldFake);
        auto op = lm->LoadLastLevelAsync();
        kit::RunFrames(*engine, 3);
        EXPECT_TRUE(op->isDone);
        EXPECT_EQ(Active(), c.scene);
        // One more step from a held value must not carry the fake counter past the limit.
        Next(lm);
        EXPECT_LE(lm->fakeLevelCounter, LevelManager::kMaxLevelCounter);
        EXPECT_GE(lm->fakeLevelCounter, -LevelManager::kMaxLevelCounter);
    }
    // Arguments are held to the same range as saves. LoadLevelAtIdx stores the index minus one,
    // which would overflow for the smallest int if it were not held first.
    for (int value : {2147483647, -2147483647 - 1}) {
        LevelManager* lm = Start(0, 0, false);
        lm->LoadLevelAtIdx(value);
        kit::RunFrames(*engine, 1);
        EXPECT_GE(lm->fakeLevelCounter, -LevelManager::kMaxLevelCounter) << value;
        EXPECT_LE(lm->fakeLevelCounter, LevelManager::kMaxLevelCounter) << value;
        lm->LevelChanged(value);
        kit::RunFrames(*engine, 1);
        EXPECT_GE(lm->fakeLevelCounter, -LevelManager::kMaxLevelCounter) << value;
        EXPECT_LE(lm->fakeLevelCounter, LevelManager::kMaxLevelCounter) << value;
    }
}

}  // namespace
