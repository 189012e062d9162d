// The ragdoll's feel and cost over the timing sweep of jumps on level 1: tuck 0.0 to 0.3 s
// after take-off, release from 0.3 s before the predicted touchdown to never. Prints the
// physics step cost of one ragdoll, the worst joint separation over every run and, last, the
// share of runs that land upright. The step's cost is also set against a bare Bullet step of
// the same bodies with plain motorised hinges at 10 passes, timed after every game step of the
// same runs (`ragdoll_cost_ratio`, medians). `--autoplay S` instead plays level 1 for S seconds with the
// built-in player; `--one TUCK RELEASE` runs one case of the sweep; `--step`, `--scale`,
// `--iter` and `--crouch` change the step, time scale, solver passes and how long the first
// press is held; `--assets DIR` reads what DIR holds before the game's own assets.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/somersault/Modules.h"
#include "bench/bench_ragdoll/BareRagdoll.h"
#include "game/player/JumpTrial.h"

namespace {
// Steps the bare reference once after every game step, in the same state.
struct BareCompanion : TrialCompanion {
    std::unique_ptr<BareRagdoll> bare;
    std::vector<float> samples;
    int bodies = 0, hinges = 0;
    void Loaded(eng::Engine& engine, eng::GameObject& ragdoll) override { bare = std::make_unique<BareRagdoll>(engine, ragdoll); }
    void AfterStep(double dt) override {
        if (bare) samples.push_back(static_cast<float>(bare->Step(static_cast<float>(dt))));
    }
    void Leaving() override {
        if (bare) {
            bodies = bare->Bodies();
            hinges = bare->Hinges();
        }
        bare.reset();
    }
};

double Median(std::vector<float> v) {
    if (v.empty()) return 0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}
}  // namespace

int main(int argc, char** argv) {
    JumpTrialSettings s;
    s.registerTypes = somersault::RegisterAllTypes;
    s.installSystems = somersault::InstallSystems;
    double autoplay = 0;
    bool listRuns = false;
    double oneTuck = -99, oneRelease = -99;  // --one: a single run of the sweep, listed
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--step") && i + 1 < argc) s.fixedStep = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) s.timeScale = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--iter") && i + 1 < argc) s.solverIterations = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--crouch") && i + 1 < argc) s.crouchSeconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) s.assetDir = argv[++i];
        else if (!std::strcmp(argv[i], "--autoplay") && i + 1 < argc) autoplay = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--runs")) listRuns = true;
        else if (!std::strcmp(argv[i], "--one") && i + 2 < argc) {
            oneTuck = std::atof(argv[++i]);
            oneRelease = std::atof(argv[++i]);
            listRuns = true;
        }
    }
    if (autoplay > 0) {
        AutoplayResult a = RunAutoplay(autoplay, s);
        std::printf("jumps: %d\nlandings: %d\nbackflips: %d\nfeet_landed: %d\ndeaths: %d\ntravelled_m: %.1f\nmax_joint_error_cm: %.1f\n",
                    a.jumps, a.landings, a.backflips, a.feetLandedEvents, a.deaths, a.travelled, a.maxJointError * 100);
        return 0;
    }
    const double tucks[] = {0.0, 0.1, 0.2, 0.3};
    const double releases[] = {0.3, 0.2, 0.1, -1};
    BareCompanion bare;
    std::vector<float> gameSamples;
    int runs = 0, upright = 0, stayed = 0;
    double micros = 0;
    long steps = 0;
    float worstJoint = 0, firstForward = 0;
    for (double tuck : tucks)
        for (double release : releases) {
            if (oneTuck > -9 && (tuck != oneTuck || release != oneRelease)) continue;
            JumpTrialSettings t = s;
            t.tuckDelay = tuck;
            t.releaseBefore = release;
            t.companion = &bare;
            JumpTrialResult r = RunJumpTrial(t);
            ++runs;
            if (r.Upright()) ++upright;
            if (r.StayedUpright()) ++stayed;
            micros += r.stepMicros * r.steps;
            steps += r.steps;
            gameSamples.insert(gameSamples.end(), r.stepSamples.begin(), r.stepSamples.end());
            worstJoint = std::max(worstJoint, r.maxJointError);
            if (runs == 1) firstForward = r.forward;
            if (listRuns)
                std::printf("tuck %.1f release %4.1f: rise %.2f air %.2f forward %.2f first %s tilt %.0f after %.0f turn %.0f\n", tuck,
                            release, r.rise, r.airTime, r.forward, r.firstTouch.c_str(), r.tiltAtTouch, r.worstTiltAfter, r.totalTurn);
        }
    std::printf("runs: %d\nfirst_jump_forward_m: %.2f\n", runs, firstForward);
    std::printf("ragdoll_step_us: %.1f\n", steps ? micros / static_cast<double>(steps) : 0.0);
    double gameMedian = Median(gameSamples), bareMedian = Median(bare.samples);
    std::printf("ragdoll_step_median_us: %.1f\n", gameMedian);
    std::printf("bare_bullet_step_us: %.1f\nbare_bullet_bodies: %d\nbare_bullet_hinges: %d\n", bareMedian, bare.bodies, bare.hinges);
    std::printf("ragdoll_cost_ratio: %.2f\n", bareMedian > 0 ? gameMedian / bareMedian : 0.0);
    std::printf("max_joint_error_cm: %.1f\n", worstJoint * 100);
    std::printf("stayed_upright_rate: %.2f\n", runs ? static_cast<double>(stayed) / runs : 0.0);
    std::printf("upright_landing_rate: %.2f\n", runs ? static_cast<double>(upright) / runs : 0.0);
    return 0;
}
