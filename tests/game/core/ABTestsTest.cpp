/*
 * Checks that ABTestIs matches the player's cohort against a test's name as exact text, and that
 * it answers true only after the services have started. The cohort arrives by three routes: an
 * override set before the first frame, an argument to MakeEngine, and SetPlayerCohort on a running
 * engine.
 */
#include <gtest/gtest.h>

#include "game/core/ABTests.h"
#include "game/core/FoundationTestKit.h"

namespace {

TEST(ABTestIs, MatchesTheCohortNameExactlyAndNothingElse) {
    eng::Log::SetQuiet(true);
    struct Case {
        std::optional<std::string> cohort;
        bool race;
    };
    for (const Case& c : {Case{"RaceLevel", true}, Case{"racelevel", false}, Case{"RACELEVEL", false}, Case{"RaceLevel ", false},
                          Case{" RaceLevel", false}, Case{"", false}, Case{std::nullopt, false}, Case{"Incremental", false}}) {
        // Each case gets a new engine, because the override has to be in place before the frame
        // that readies the services.
        auto engine = kit::MakeEngine("");
        Halyard::SetCohortOverride(c.cohort);
        kit::RunFrames(*engine, 1);  // the services become ready
        EXPECT_EQ(ABTestIs(ABTests::RaceLevel), c.race) << (c.cohort ? "'" + *c.cohort + "'" : "no cohort");
    }
}

TEST(ABTestIs, EveryTestAnswersToItsOwnNameAndPlainCohortsCompareAsText) {
    eng::Log::SetQuiet(true);
    auto engine = kit::MakeEngine("");
    kit::RunFrames(*engine, 1);
    for (auto& [name, value] : eng::EnumNames<ABTests>::Get()) {
        Halyard::SetPlayerCohort(name);
        for (auto& [other, otherValue] : eng::EnumNames<ABTests>::Get())
            EXPECT_EQ(ABTestIs(static_cast<ABTests>(otherValue)), value == otherValue) << name << " vs " << other;
    }
    Halyard::SetPlayerCohort("Incremental");
    EXPECT_TRUE(CohortIs("Incremental"));
    EXPECT_FALSE(CohortIs("RestartFS"));
    EXPECT_FALSE(ABTestIs(static_cast<ABTests>(42)));
}

TEST(ABTestIs, IsFalseUntilTheServicesAreReadyAndAsksAfreshEachCall) {
    eng::Log::SetQuiet(true);
    auto engine = kit::MakeEngine("", eng::Platform::Desktop, "onboarding");
    EXPECT_FALSE(ABTestIs(ABTests::onboarding)) << "no cohort before the services are ready";
    kit::RunFrames(*engine, 1);
    EXPECT_TRUE(ABTestIs(ABTests::onboarding));
    // No frame runs between this change and the checks below, so an answer remembered from the
    // call above would fail them.
    Halyard::SetPlayerCohort("portals");
    EXPECT_FALSE(ABTestIs(ABTests::onboarding));
    EXPECT_TRUE(ABTestIs(ABTests::portals));
}

}  // namespace
