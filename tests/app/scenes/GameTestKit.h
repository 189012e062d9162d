// The whole game's engine, as the runner builds it: every type registered and every system
// installed, for tests that load the shipped scenes.
#pragma once
#include "app/somersault/Modules.h"
#include "support/EngineKit.h"

namespace kit {

inline void RegisterAll() { somersault::RegisterAllTypes(); }

inline std::unique_ptr<eng::Engine> MakeEngine(const std::string& dataDir, eng::Platform platform = eng::Platform::Desktop,
                                               std::optional<std::string> cohort = std::nullopt) {
    return MakeEngineWith(RegisterAll, somersault::InstallSystems, dataDir, platform, cohort);
}

}  // namespace kit
