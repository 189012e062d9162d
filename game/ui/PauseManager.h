// Stops and restarts the game's clock: a paused game runs no physics and no scaled timers.
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

class PauseManager : public eng::Component {
    ENG_COMPONENT(PauseManager, eng::Component)
public:
    void PauseGame() { gameObject->GetWorld().GetEngine().time.timeScale = 0; }
    void ResumeGame() { gameObject->GetWorld().GetEngine().time.timeScale = 1; }

    static void Reflect(eng::TypeBuilder<PauseManager>& t) {
        t.Method("PauseGame", &PauseManager::PauseGame).Method("ResumeGame", &PauseManager::ResumeGame);
    }
};
