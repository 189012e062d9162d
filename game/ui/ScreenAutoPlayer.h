// Plays through the screens around the levels the way a person would, for --autoplay runs and
// tests: a while after the win screen's buttons become usable it taps collect (which reads
// "continue" when nothing was earned), on the lose window it taps retry, on the gender choice
// the first figure, and an open settings panel it closes. In the interactive tutorial it holds
// and lets go when the tutorial asks, a moment after being asked. A body that has got no
// further for a while (at rest on its back, say) is restarted with the HUD's restart button. Taps are real pointer
// presses at the button's centre, so a covered or locked button is not pressed.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

class LevelWinUI;
class LevelLoseUI;

class ScreenAutoPlayer : public eng::EngineSystem {
public:
    explicit ScreenAutoPlayer(eng::Engine& engine) : engine(engine) {}

    double reactionSeconds = 1.5;  // real time a person looks at a screen before tapping
    double pollSeconds = 0.25;
    double tutorialReactionSeconds = 0.6;  // real time before doing what the tutorial asks
    eng::Vec2 tutorialPressPoint{540, 700};
    double stuckSeconds = 12;  // game time in play without getting further before restarting

    void Update() override;
    void SceneUnloading() override {
        seenSince = -1;
        askedSince = -1;
        progressSince = -1;
        loses.clear();
    }

    static ScreenAutoPlayer& Install(eng::Engine& engine);
    // Buttons of screens this module does not know (the race's), asked after its own: each
    // returns the button to tap now, or none.
    static inline std::vector<std::function<eng::GameObject*(eng::Engine&)>> extraTargets;

private:
    eng::GameObject* TapTarget();
    void FollowTutorial(double now);
    eng::GameObject* StuckRestart();
    static constexpr float kStuckProgress = 0.5f;  // metres toward the goal that count as getting on
    float bestProgress = 0;
    double progressSince = -1;
    eng::Engine& engine;
    std::vector<LevelLoseUI*> loses;
    double nextPoll = 0;
    double seenSince = -1;
    eng::Handle<eng::GameObject> seen;
    int asked = 0;  // what the tutorial asked for, as last seen
    double askedSince = -1;
};
