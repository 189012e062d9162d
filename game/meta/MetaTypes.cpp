#include "game/meta/MetaTypes.h"

#include "engine/core/Engine.h"
#include "game/meta/BinaryPrefs.h"

namespace game {

void RegisterMetaTypes() {}

void InstallMetaServices(eng::Engine& engine) {
    // The store subscribes to this engine's notifications, whichever engine is current now.
    eng::Engine* wasCurrent = eng::Engine::Current();
    engine.MakeCurrent();
    BinaryPrefs::RunOnStart();
    if (wasCurrent) wasCurrent->MakeCurrent();
}

}  // namespace game
