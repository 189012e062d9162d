// Plays through the end-of-level screens the way a person would, for --autoplay runs and
// tests: a while after the win screen's buttons become usable it taps collect (which reads
// "continue" when nothing was earned), and on the lose window it taps retry. Taps are real
// pointer presses at the button's centre, so a covered or locked button is not pressed.
#pragma once
#include <vector>

#include "engine/core/Engine.h"

class LevelWinUI;
class LevelLoseUI;

class ScreenAutoPlayer : public eng::EngineSystem {
public:
    explicit ScreenAutoPlayer(eng::Engine& engine) : engine(engine) {}

    double reactionSeconds = 1.5;  // real time a person looks at a screen before tapping
    double pollSeconds = 0.25;

    void Update() override;
    void SceneUnloading() override {
        seenSince = -1;
        loses.clear();
    }

    static ScreenAutoPlayer& Install(eng::Engine& engine);

private:
    eng::GameObject* TapTarget();
    eng::Engine& engine;
    std::vector<LevelLoseUI*> loses;
    double nextPoll = 0;
    double seenSince = -1;
    eng::Handle<eng::GameObject> seen;
};
