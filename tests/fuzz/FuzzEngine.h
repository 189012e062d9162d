// One engine for a whole fuzzing run, built like the game's: every component type and engine
// system, saved settings in memory only. Its asset folder is a scratch folder in front of the
// shipped one, so an input is written there as a file and read by the game's own loader, and its
// prefab references still reach the shipped prefabs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/somersault/Modules.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fuzz {

inline std::filesystem::path ScratchDir(const char* what) {
    auto d = std::filesystem::temp_directory_path() / ("somersault-fuzz-" + std::string(what) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
}

inline void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Never destroyed: it lives to the process's exit, past the thread-local engine list it would
// have to leave on destruction.
inline eng::Engine& GameEngine() {
    static eng::Engine* engine = [] {
        eng::Log::SetQuiet(true);
        somersault::RegisterAllTypes();
        eng::EngineConfig cfg;
        cfg.assetDir = ScratchDir("assets").string();
        cfg.assetFallbackDir = SOMERSAULT_ASSET_DIR;
        auto* e = new eng::Engine(cfg);
        somersault::InstallSystems(*e);
        return e;
    }();
    engine->MakeCurrent();
    return *engine;
}

// Puts the input in the scratch asset folder as `relative`, replacing what was read before.
inline void WriteAsset(eng::Engine& engine, const std::string& relative, const uint8_t* data, size_t size) {
    WriteFile(std::filesystem::path(engine.assets.Root()) / relative, data, size);
    engine.assets.Forget(relative);
}

}  // namespace fuzz
