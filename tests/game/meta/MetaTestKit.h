// The meta store's engine: a fresh data folder per case, the core and meta services installed,
// and a small reflected record to store.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "game/core/CoreTypes.h"
#include "game/meta/MetaTypes.h"
#include "support/EngineKit.h"

namespace kit {

struct SavedRun {
    ENG_RECORD(SavedRun)
    int coins = 0;
    double seconds = 0;
    std::string name;
    bool operator==(const SavedRun&) const = default;
    static void Reflect(eng::TypeBuilder<SavedRun>& t) {
        t.Field("coins", &SavedRun::coins);
        t.Field("seconds", &SavedRun::seconds);
        t.Field("name", &SavedRun::name);
    }
};

// An engine on the data folder, with no project or scenes: the store needs none.
inline std::unique_ptr<eng::Engine> MakeMetaEngine(const std::string& dataDir) {
    eng::EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.loadProject = false;
    auto engine = std::make_unique<eng::Engine>(cfg);
    game::InstallCoreServices(*engine);
    game::InstallMetaServices(*engine);
    return engine;
}

inline bool StoreFileExists(const std::string& dir, const std::string& key) {
    return std::filesystem::exists(dir + "/" + key + ".tarvexsave");
}

}  // namespace kit
