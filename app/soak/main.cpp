// Plays N levels with the built-in player in one process, headless, from the boot scene on a
// fresh data folder, the way `somersault --headless --autoplay` plays them, and prints what a
// long session does to the process:
//   levels: levels completed
//   errors: error messages logged (a failed load, a broken object)
//   stalled_levels: levels the built-in player did not win in 180 s of play, skipped through the
//     level flow (the player's fault, not the process's; each is named on standard error)
//   rss_growth_mb: resident memory after the last level minus after the first
// Usage: somersault-soak N [--seed S]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/somersault/Modules.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/LevelManager.h"
#include "game/player/AutoPlayer.h"
#include "game/ui/ScreenAutoPlayer.h"

namespace {

double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int Usage() {
    std::fprintf(stderr, "usage: somersault-soak LEVELS [--seed S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    char* end = nullptr;
    long wanted = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || wanted < 1 || wanted > 1000000) return Usage();
    uint64_t seed = 1;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else return Usage();
    }

    std::filesystem::path data = std::filesystem::temp_directory_path() / ("somersault-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    eng::Log::SetQuiet(true);
    eng::LogCapture log;
    long errors = 0;
    long levels = 0;
    long stalled = 0;  // levels the built-in player did not win in time
    double firstLevelMb = 0, lastMb = 0;
    {
        somersault::RegisterAllTypes();
        eng::EngineConfig cfg;
        cfg.dataDir = data.string();
        cfg.seed = seed;
        eng::Engine engine(cfg);
        if (!engine.startupError.empty()) {
            std::fprintf(stderr, "somersault-soak: %s\n", engine.startupError.c_str());
            return 2;
        }
        somersault::InstallSystems(engine);
        std::string err;
        if (!engine.scenes.LoadSceneNow(*engine.scenes.At(0), &err)) {
            std::fprintf(stderr, "somersault-soak: %s\n", err.c_str());
            return 2;
        }
        AutoPlayer player(engine);
        ScreenAutoPlayer::Install(engine);

        // A level the built-in player wins takes well under two minutes of game time.
        const double levelLimit = 180;
        double levelStarted = 0;
        int counted = -1;
        bool skipped = false;
        while (levels < wanted) {
            player.Tick();
            engine.Frame(1.0 / 60.0);
            if (!log.Entries().empty()) {
                errors += log.Count(eng::LogLevel::Error);
                log.Clear();
            }
            if (!engine.scenes.LoadFailure().empty()) {
                std::fprintf(stderr, "somersault-soak: %s\n", engine.scenes.LoadFailure().c_str());
                break;
            }
            LevelManager* lm = LevelManager::instance();
            if (!lm) continue;
            if (counted < 0) counted = lm->fakeLevelCounter;
            if (lm->fakeLevelCounter != counted) {
                counted = lm->fakeLevelCounter;
                if (skipped) skipped = false;  // moved on by the skip, not won
                else ++levels;
                levelStarted = engine.time.unscaledTime;
                lastMb = ResidentMb();
                if (levels == 1) firstLevelMb = lastMb;
            } else if (engine.time.unscaledTime - levelStarted > levelLimit) {
                // The built-in player is stuck, not the game: say so and go on to the next level
                // through the level flow, so the run still covers its levels in one process.
                std::fprintf(stderr, "somersault-soak: level %d not won after %.0f s; skipped\n", counted + 1, levelLimit);
                ++stalled;
                skipped = true;
                levelStarted = engine.time.unscaledTime;
                lm->LoadNextLevel();
            }
        }
        engine.Shutdown();
    }
    std::filesystem::remove_all(data);
    std::printf("levels: %ld\n", levels);
    std::printf("errors: %ld\n", errors);
    std::printf("stalled_levels: %ld\n", stalled);
    std::printf("rss_growth_mb: %.1f\n", levels > 0 ? lastMb - firstLevelMb : 0.0);
    return errors == 0 && levels == wanted ? 0 : 1;
}
