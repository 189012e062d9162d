// What a race costs: the physics step of the race scene with both ragdolls running (the
// player's, played by the built-in player, and the racer's) against the step of level 1 with
// the player's ragdoll alone, measured in the same run, alternately, several rounds. The
// timed part is one fixed step of the whole world; game code around it is not timed.
//   race_step_ratio: race step over twice the one-ragdoll step (two cost no more than twice one)
//   two_ragdolls_cost_ratio: race step over the one-ragdoll step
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
    somersault::InstallSystems(engine);
    engine.AddSystem<StepEnd>(clock);
    eng::SceneInfo info{scene, file, -1};
    if (!engine.scenes.LoadSceneNow(info)) return 0;
    AutoPlayer player(engine);
    double until = -1;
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    double seconds = 12;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
    }
    eng::Log::SetQuiet(true);
    somersault::RegisterAllTypes();
    std::vector<double> one, two;
    for (int r = 0; r < rounds; ++r) {
        one.push_back(StepMicros("Level1", "scenes/Level1.json", seconds));
        two.push_back(StepMicros("Race", "scenes/Race.json", seconds));
    }
    const double a = Median(one), b = Median(two);
    std::printf("rounds: %d\n", rounds);
    std::printf("one_ragdoll_step_us: %.1f\n", a);
    std::printf("race_step_us: %.1f\n", b);
    std::printf("race_step_ratio: %.2f\n", a > 0 ? b / (2 * a) : 0.0);
    std::printf("two_ragdolls_cost_ratio: %.2f\n", a > 0 ? b / a : 0.0);
    return 0;
}
