/*
 * Turns an enum value into its registered name and compares that text with the player's current
 * cohort.
 */
#include "game/core/ABTests.h"

#include "game/publisher/Halyard.h"

const char* ABTestName(ABTests test) {
    for (auto& [name, value] : eng::EnumNames<ABTests>::Get())
        if (value == static_cast<int>(test)) return name.c_str();
    return "";
}

bool CohortIs(std::string_view cohort) {
    std::optional<std::string> current = Halyard::GetPlayerCohort();
    return current && *current == cohort;
}

bool ABTestIs(ABTests test) {
    const char* name = ABTestName(test);
    // The empty-name check makes an unlisted value false without asking for the cohort.
    return *name && CohortIs(name);
}
