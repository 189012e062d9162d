// A tiny engine with a tween system, stepped in quarter seconds so that tween positions land
// exactly on the points the tests name.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

using namespace eng;

inline EngineConfig BareConfig() {
    EngineConfig cfg;
    cfg.loadProject = false;
    return cfg;
}

class TweenFixture : public ::testing::Test {
protected:
    Engine engine{BareConfig()};
    TweenSystem& tweens = engine.AddSystem<TweenSystem>(engine);

    // Runs `frames` times `seconds`, in frames of at most a quarter second (the engine caps a
    // scaled frame at a third of a second).
    void Step(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            for (double left = seconds; left > 1e-9; left -= 0.25) engine.Frame(left < 0.25 ? left : 0.25);
    }
    GameObject* Make(const char* name, Vec3 position = Vec3(0)) {
        GameObject* go = engine.world.CreateObject(name);
        go->transform.SetPosition(position);
        return go;
    }
};

}  // namespace tweentest
