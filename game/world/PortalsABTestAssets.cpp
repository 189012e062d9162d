/*
 * Applies the cohort choice once, in Awake, so changing `show` later has no effect.
 */
#include "game/world/PortalsABTestAssets.h"

#include "engine/core/GameObject.h"
#include "game/core/ABTests.h"

void PortalsABTestAssets::Awake() {
    if (ABTestIs(ABTests::portals)) gameObject->SetActive(show);
    else if (show) gameObject->SetActive(false);
}
