/*
 * Finds an engine's state system, adding it on first request; Current throws when no engine is
 * running.
 */
#include "game/core/GameStatics.h"

#include <stdexcept>

GameStatics& GameStatics::Of(eng::Engine& engine) {
    if (auto* s = engine.GetSystem<GameStatics>()) return *s;
    return engine.AddSystem<GameStatics>();
}

GameStatics& GameStatics::Current() {
    eng::Engine* e = eng::Engine::Current();
    if (!e) throw std::logic_error("game state used with no engine running");
    return Of(*e);
}
