// The foundations' engine: the game's lower layers registered (view, publisher, shop, core) and
// the core services installed.
#pragma once
#include "engine/view/ViewTypes.h"
#include "game/core/CoreTypes.h"
#include "game/publisher/PublisherTypes.h"
#include "game/shop/ShopTypes.h"
#include "support/EngineKit.h"

namespace kit {

inline void RegisterAll() {
    eng::RegisterViewTypes();
    game::RegisterPublisherTypes();
    game::RegisterShopTypes();
    game::RegisterCoreTypes();
}

inline std::unique_ptr<eng::Engine> MakeEngine(const std::string& dataDir, eng::Platform platform = eng::Platform::Desktop,
                                               std::optional<std::string> cohort = std::nullopt) {
    return MakeEngineWith(RegisterAll, game::InstallCoreServices, dataDir, platform, cohort);
}

}  // namespace kit
