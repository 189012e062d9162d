// levelcheck [--assets DIR]: checks every level of the levels list (DIR in front of the shipped
// assets). Prints one line per level; exit 0 when every level is sound, 1 otherwise, 2 on bad input.
#include <cstring>
#include <iostream>

#include "app/somersault/Modules.h"
#include "app/tools/levelcheck/LevelCheck.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    eng::EngineConfig cfg;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            cfg.assetDir = argv[++i];
            cfg.assetFallbackDir = SOMERSAULT_ASSET_DIR;
        } else {
            std::cerr << "usage: levelcheck [--assets DIR]\n";
            return 2;
        }
    }
    eng::Log::SetQuiet(true);
    somersault::RegisterAllTypes();
    eng::Engine engine(cfg);
    if (!engine.startupError.empty()) {
        std::cerr << engine.startupError << "\n";
        return 2;
    }
    somersault::InstallSystems(engine);
    std::string error;
    const std::vector<std::string> levels = levelcheck::LevelsList(engine, error);
    if (levels.empty()) {
        std::cout << (error.empty() ? "scenes/Boot.json: LevelManager.levels: empty" : error) << "\n";
        return 1;
    }
    bool sound = true;
    for (const std::string& name : levels) {
        levelcheck::LevelReport r = levelcheck::CheckLevel(engine, name);
        std::cout << r.Line() << "\n";
        sound &= r.Sound();
    }
    return sound ? 0 : 1;
}
