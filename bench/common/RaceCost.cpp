/*
 * Times a scene's fixed steps by bracketing them with two engine systems that share one StepClock.
 * StepMicros builds a fresh engine, lets the built-in player drive the scene frame by frame, and
 * returns the mean step time once play is under way. MeasureRaceCost alternates the two scenes so
 * that a slow spell of the machine weighs on both, then keeps the median of each scene's means.
 */
#include "bench/common/RaceCost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/somersault/Modules.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/player/AutoPlayer.h"
#include "game/race/RaceController.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;

struct StepClock {
    std::chrono::steady_clock::time_point start;
    double micros = 0;
    int steps = 0;
    bool on = false;
};
class StepStart : public eng::EngineSystem {
public:
    explicit StepStart(StepClock& c) : clock(c) {}
    void FixedStep(double) override { clock.start = std::chrono::steady_clock::now(); }
    StepClock& clock;
};
class StepEnd : public eng::EngineSystem {
public:
    explicit StepEnd(StepClock& c) : clock(c) {}
    void FixedStep(double) override {
        if (!clock.on) return;
        clock.micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - clock.start).count();
        ++clock.steps;
    }
    StepClock& clock;
};

// Microseconds per physics step over `seconds` of play once both may move (the race's start;
// in a level, once the built-in player's first jump is under way).
double StepMicros(const std::string& scene, const std::string& file, double seconds) {
    eng::Engine engine{eng::EngineConfig{}};
    StepClock clock;
    engine.AddSystem<StepStart>(clock);
    // The game's systems go in between the two clock systems, so the registration order is what
    // places the bracket around them.
    somersault::InstallSystems(engine);
    engine.AddSystem<StepEnd>(clock);
    eng::SceneInfo info{scene, file, -1};
    if (!engine.scenes.LoadSceneNow(info)) return 0;
    AutoPlayer player(engine);
    double until = -1;
    // The 90 s cap, counted in frames, ends a run whose race never starts; no step is then counted
    // and the result is 0. Otherwise `until` fixes the end: with 12 s to time and a start at 3 s,
    // the loop stops at 15 s.
    for (double t = 0; t < 90 && (until < 0 || engine.time.time < until); t += kFrame) {
        player.Tick();
        engine.Frame(kFrame);
        RaceController* race = RaceController::Instance();
        const bool going = race ? race->RaceStarted : engine.time.time > 1.5;
        if (going && until < 0) {
            clock.on = true;
            until = engine.time.time + seconds;
        }
    }
    engine.world.DestroyEverything();
    return clock.steps ? clock.micros / clock.steps : 0;
}

// Sorts its own copy. An even count gives the upper middle value, so four rounds yield the third
// smallest.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
}  // namespace


RaceCost MeasureRaceCost(int rounds, double seconds) {
    std::vector<double> one, two;
    for (int r = 0; r < rounds; ++r) {
        one.push_back(StepMicros("Level1", "scenes/Level1.json", seconds));
        two.push_back(StepMicros("Race", "scenes/Race.json", seconds));
    }
    RaceCost c;
    c.rounds = rounds;
    c.oneRagdollStepUs = Median(one);
    c.raceStepUs = Median(two);
    return c;
}

void PrintRaceCost(const RaceCost& c) {
    std::printf("race_rounds: %d\n", c.rounds);
    std::printf("one_ragdoll_step_us: %.1f\n", c.oneRagdollStepUs);
    std::printf("race_step_us: %.1f\n", c.raceStepUs);
    std::printf("race_step_ratio: %.2f\n", c.RaceStepRatio());
    std::printf("two_ragdolls_cost_ratio: %.2f\n", c.TwoRagdollsCostRatio());
}
