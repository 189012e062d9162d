// The A/B cohorts the game checks, and the check itself: a test holds when the player's cohort
// from the publisher equals the test's name exactly (case and every character count). The
// cohort is asked afresh on each call. "RestartFS" and "Incremental" are compared as text with
// CohortIs. QX_GAME.ABTestIs forwards to ABTestIs.
#pragma once
#include <string_view>

#include "engine/core/Serialize.h"

enum class ABTests {
    onboarding = 0,
    flipCoins = 1,
    boxesFinalTargets = 2,
    portals = 3,
    changeTrickFinalFlip = 4,
    AdvancedShop = 5,
    RaceLevel = 6,
    AndroidHats = 7,
    Counter = 8,
    NoHats = 9,
};

ENG_ENUM(ABTests, {{"onboarding", 0}, {"flipCoins", 1}, {"boxesFinalTargets", 2}, {"portals", 3}, {"changeTrickFinalFlip", 4},
                   {"AdvancedShop", 5}, {"RaceLevel", 6}, {"AndroidHats", 7}, {"Counter", 8}, {"NoHats", 9}})

const char* ABTestName(ABTests test);  // "" for a value outside the list
bool ABTestIs(ABTests test);
// The player's cohort equals `cohort` exactly; false when there is no cohort.
bool CohortIs(std::string_view cohort);
