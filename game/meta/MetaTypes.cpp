/*
 * Makes the meta types known to the engine's reflection and lets the incremental manager install
 * its hooks, then separately starts the preference store for a given engine.
 */
#include "game/meta/MetaTypes.h"

#include "engine/core/Engine.h"
#include "game/meta/BinaryPrefs.h"
#include "game/meta/IncrementalButton.h"
#include "game/meta/IncrementalConfig.h"
#include "game/meta/IncrementalManager.h"
#include "game/meta/OfflineEarnings.h"
#include "game/meta/PlayerBooster.h"

namespace game {

void RegisterMetaTypes() {
    eng::RegisterType<IncrementalConfig>();
    eng::RegisterType<IncrementalManager>();
    eng::RegisterType<IncrementalButton>();
    eng::RegisterType<IncrementUpgradePair>();
    eng::RegisterType<PlayerBooster>();
    eng::RegisterType<LastShown>();
    eng::RegisterType<OfflinePopUp>();
    eng::RegisterType<OfflineEarnings>();
    IncrementalManager::InstallHooks();
}

// Leaves the current engine as it found it, except that when none was current the given one stays
// current.
void InstallMetaServices(eng::Engine& engine) {
    // The store subscribes to this engine's notifications, whichever engine is current now.
    eng::Engine* wasCurrent = eng::Engine::Current();
    // Must come before RunOnStart, which would otherwise subscribe to whichever engine happened to
    // be current.
    engine.MakeCurrent();
    BinaryPrefs::RunOnStart();
    if (wasCurrent) wasCurrent->MakeCurrent();
}

}  // namespace game
