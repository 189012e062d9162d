// Engines for tests that run the shipped scenes: the real asset folder and scene list, a fresh
// data folder per case (deleted afterwards), and helpers to run the boot scene the way the
// headless runner does. Each test folder's kit says which types and services its engine has.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/publisher/Halyard.h"

namespace kit {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("somersault-found-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string Str() const { return path.string(); }
    std::filesystem::path path;
};

// An engine on the shipped assets: `registerTypes` runs first, `install` adds the services.
inline std::unique_ptr<eng::Engine> MakeEngineWith(void (*registerTypes)(), void (*install)(eng::Engine&), const std::string& dataDir,
                                                   eng::Platform platform, std::optional<std::string> cohort) {
    registerTypes();
    eng::EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.platform = platform;
    auto engine = std::make_unique<eng::Engine>(cfg);
    install(*engine);
    if (cohort) Halyard::SetCohortOverride(*cohort);
    return engine;
}

// Loads the boot scene (build index 0) at once, as the runner does before its first frame.
inline bool LoadBoot(eng::Engine& engine) {
    const eng::SceneInfo* boot = engine.scenes.At(0);
    return boot && engine.scenes.LoadSceneNow(*boot);
}

inline void RunFrames(eng::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
}

}  // namespace kit
