#include "app/somersault/Runner.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/somersault/Modules.h"
#include "app/somersault/ScriptPlayer.h"
#include "engine/core/Engine.h"

namespace somersault {

namespace {

int BadInput(const std::string& problem) {
    std::fprintf(stderr, "somersault: %s\n", problem.c_str());
    return 2;
}

int DumpPrefs(const std::string& dataDir) {
    eng::Prefs prefs;
    std::string err;
    if (!prefs.OpenReadOnly(dataDir, &err)) return BadInput(err);
    std::cout << prefs.ToJson().dump() << std::endl;
    return 0;
}

}  // namespace

int Run(const Options& o) {
    eng::Log::SetVerbose(o.verbose);
    std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    if (o.dumpPrefs) return DumpPrefs(dataDir);
    if (std::filesystem::exists(dataDir) && !std::filesystem::is_directory(dataDir))
        return BadInput(dataDir + ": the data folder is not a folder");

    ScriptPlayer script;
    if (!o.scriptFile.empty())
        if (std::string err = script.Load(o.scriptFile); !err.empty()) return BadInput(err);

    RegisterAllTypes();
    eng::EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.seed = o.seed;
    if (!o.assetDir.empty()) cfg.assetDir = o.assetDir;
    cfg.headless = o.headless;
    eng::ParsePlatform(o.platform, cfg.platform);
    eng::Engine engine(cfg);
    if (!engine.startupError.empty()) return BadInput(engine.startupError);

    const eng::SceneInfo* first = o.scene.empty() ? engine.scenes.At(0) : engine.scenes.Find(o.scene);
    if (!first) return BadInput(o.scene.empty() ? "the scene list is empty" : "no scene named '" + o.scene + "' in the scene list");
    std::string err;
    if (!engine.assets.LoadJson(first->file, &err)) return BadInput(err);
    if (!o.traceFile.empty() && !engine.trace.Open(o.traceFile, &err)) return BadInput(err);

    InstallSystems(engine);
    script.Attach(engine);
    if (!engine.scenes.LoadSceneNow(*first, &err)) return BadInput(err);

    const double frame = 1.0 / 60.0;
    double seconds = o.seconds.value_or(o.headless ? 10.0 : 1e12);
    double end = seconds - frame * 0.5;
    while (engine.time.unscaledTime < end && !engine.app.quitRequested) {
        script.Tick();
        engine.Frame(frame);
    }
    engine.Shutdown();
    engine.trace.Close();
    return 0;
}

}  // namespace somersault
