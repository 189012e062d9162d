// A scene file as the scene loader reads it: parsed, built, woken, then torn down again.
#include "engine/core/SceneIO.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::GameEngine();
    const std::string file = "scenes/Fuzz.json";
    fuzz::WriteAsset(engine, file, data, size);
    std::string err;
    const nlohmann::json* j = engine.assets.LoadJson(file, &err);
    if (!j) return 0;
    size_t before = engine.world.Objects().size();
    eng::BuildResult r = eng::BuildScene(engine, *j, file);
    // A failed build leaves nothing behind, and says which file failed.
    if (!r.ok && (engine.world.Objects().size() != before || r.error.rfind(file, 0) != 0)) __builtin_trap();
    engine.world.DestroyEverything();
    return 0;
}
