// The jump booster on the shipped level 1, measured by the jump trial: the first press held for a
// second (half the booster's charge) lifts the body higher the higher the booster's level, and
// only in the "Incremental" cohort.
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "game/player/JumpTrial.h"
#include "game/publisher/Halyard.h"

namespace {

int boosterLevel = 0;
const char* cohort = nullptr;

void InstallWithBooster(eng::Engine& engine) {
    somersault::InstallSystems(engine);
    engine.prefs.SetInt("TarvexIncrementalLevelBooster", boosterLevel);
    Halyard::SetCohortOverride(cohort ? std::optional<std::string>(cohort) : std::nullopt);
}

float Rise(int level, const char* withCohort) {
    boosterLevel = level;
    cohort = withCohort;
    JumpTrialSettings s;
    s.registerTypes = somersault::RegisterAllTypes;
    s.installSystems = InstallWithBooster;
    s.crouchSeconds = 1.0;
    s.tuckDelay = 0.1;
    s.releaseBefore = -1;
    JumpTrialResult r = RunJumpTrial(s);
    EXPECT_TRUE(r.tookOff) << "level " << level;
    return r.rise;
}

TEST(BoosterJump, AHigherBoosterLevelLiftsTheFirstJumpInTheCohortOnly) {
    eng::Log::SetQuiet(true);
    const float none = Rise(0, "Incremental");
    const float low = Rise(1, "Incremental");
    const float high = Rise(5, "Incremental");
    const float outside = Rise(5, nullptr);
    std::printf("rise: level 0 %.3f m, level 1 %.3f m, level 5 %.3f m, level 5 outside the cohort %.3f m\n", none, low, high, outside);
    EXPECT_GT(low, none + 0.02f);
    EXPECT_GT(high, low + 0.05f);
    EXPECT_NEAR(outside, none, 0.01f);
}

}  // namespace
