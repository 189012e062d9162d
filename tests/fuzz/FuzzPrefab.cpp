// A prefab file as instantiation reads it: parsed, built under a parent, woken, then destroyed.
#include "engine/core/SceneIO.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::GameEngine();
    const std::string file = "prefabs/Fuzz.json";
    fuzz::WriteAsset(engine, file, data, size);
    eng::GameObject* parent = engine.world.CreateObject("Parent");
    int before = parent->transform.ChildCount();
    eng::GameObject* made = eng::InstantiatePrefab(engine, file, parent);
    // A failed instantiation leaves the parent as it was.
    if (!made && parent->transform.ChildCount() != before) __builtin_trap();
    engine.world.DestroyEverything();
    return 0;
}
