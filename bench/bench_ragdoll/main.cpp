// The ragdoll's feel and cost over the timing sweep of jumps on level 1: tuck 0.0 to 0.3 s
// after take-off, release from 0.3 s before the predicted touchdown to never. Prints the
// physics step cost of one ragdoll, the worst joint separation over every run and, last, the
// share of runs that land upright. The step's cost is also set against a bare Bullet step of
// the same bodies with plain motorised hinges at 10 passes, timed after every game step of the
// same runs (`ragdoll_cost_ratio`, medians). `--autoplay S` instead plays level 1 for S seconds with the
// built-in player; `--one TUCK RELEASE` runs one case of the sweep; `--step`, `--scale`,
// `--iter`, `--substeps`, `--inner` and `--crouch` change the step, time scale, solver passes, Bullet steps
// per fixed step, substeps inside each Bullet step and how long the first press is held; `--exact 1`
// (or 0) solves the joints exactly through the joint tree (or by the passes) whatever the level says; `--settle 0`
// keeps every one of those passes (by default they end once the tree has settled with no other row to solve); `--assets DIR` reads what DIR holds before the game's own assets;
// `--cost-only` runs the first sweep alone and prints its figures (cost, joint, stayed), for
// profiling the step.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/somersault/Modules.h"
#include "bench/bench_ragdoll/BareRagdoll.h"
#include "bench/common/RaceCost.h"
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

constexpr double kWatch = 1.5;         // seconds a landing is watched
constexpr double kComboSeconds = 60;   // of level 1, for the built-in player's combos

// How the built-in player's combos chain: the longest, and how often a landing broke one.
void PrintCombos(const AutoplayResult& a) {
    std::printf("combos: %d\ndouble_flips: %d\ncombo_chain_max: %d\ncombo_breaks_per_landing: %.2f\n", a.combos, a.doubleFlips,
                a.comboMax, a.feetLandedEvents ? static_cast<double>(a.comboBreaks) / a.feetLandedEvents : 0.0);
}
// Human-like play of level 1: four habits of pressing and releasing, each with a person's
// reaction time (0.2 s plus up to 0.15 s) over four seeds.
void PrintHumanPlays(const JumpTrialSettings& s, bool list) {
    struct Habit {
        const char* name;
        void (*apply)(AutoPlayer::Settings&);
    };
    const Habit habits[] = {
        {"rhythm", [](AutoPlayer::Settings&) {}},  // hold through the landing, release on the cue
        {"stretch", [](AutoPlayer::Settings& p) { p.stretchBeforeLanding = true; }},  // open up in the air, press again at the floor
        {"impatient", [](AutoPlayer::Settings& p) { p.waitForCue = false; p.settleSeconds = 0.2; }},  // jump on at once
        {"hopper", [](AutoPlayer::Settings& p) { p.hopThenJump = true; }},  // stand up, crouch again, jump
    };
    AutoplayResult all;
    int plays = 0;
    for (const Habit& h : habits)
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            AutoPlayer::Settings p;
            h.apply(p);
            p.reactionSeconds = 0.2;
            p.reactionJitter = 0.15;
            p.seed = seed;
            AutoplayResult a = RunAutoplay(kComboSeconds, s, p);
            ++plays;
            all.combos += a.combos;
            all.flipLandings += a.flipLandings;
            all.backwardLandings += a.backwardLandings;
            all.feetLandedEvents += a.feetLandedEvents;
            all.comboBreaks += a.comboBreaks;
            all.deaths += a.deaths;
            all.comboMax = std::max(all.comboMax, a.comboMax);
            if (list)
                std::printf("%s seed %d: landings %d flip landings %d clean %d backward %d combo max %d deaths %d travelled %.1f\n", h.name,
                            static_cast<int>(seed), a.feetLandedEvents, a.flipLandings, a.combos, a.backwardLandings, a.comboMax, a.deaths,
                            a.travelled);
        }
    std::printf("human_plays: %d\nhuman_clean_flip_landing_rate: %.2f\nhuman_backward_landings_per_play: %.2f\nhuman_combo_chain_max: %d\n"
                "human_combo_breaks_per_landing: %.2f\nhuman_deaths: %d\n",
                plays, all.flipLandings ? static_cast<double>(all.combos) / all.flipLandings : 0.0,
                plays ? static_cast<double>(all.backwardLandings) / plays : 0.0, all.comboMax,
                all.feetLandedEvents ? static_cast<double>(all.comboBreaks) / all.feetLandedEvents : 0.0, all.deaths);
}
}  // namespace

int main(int argc, char** argv) {
    JumpTrialSettings s;
    s.registerTypes = somersault::RegisterAllTypes;
    s.installSystems = somersault::InstallSystems;
    double autoplay = 0;
    bool listRuns = false, human = false, costOnly = false;
    int raceRounds = 3;  // --race-rounds 0 skips the race's cost
    double oneTuck = -99, oneRelease = -99;  // --one: a single run of the sweep, listed
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--step") && i + 1 < argc) s.fixedStep = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) s.timeScale = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--iter") && i + 1 < argc) s.solverIterations = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--substeps") && i + 1 < argc) s.substeps = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--inner") && i + 1 < argc) s.innerSubsteps = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--exact") && i + 1 < argc) s.exactJoints = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--settle") && i + 1 < argc) s.settleEarly = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--crouch") && i + 1 < argc) s.crouchSeconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) s.assetDir = argv[++i];
        else if (!std::strcmp(argv[i], "--autoplay") && i + 1 < argc) autoplay = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--runs")) listRuns = true;
        else if (!std::strcmp(argv[i], "--race-rounds") && i + 1 < argc) raceRounds = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--human")) human = true;
        else if (!std::strcmp(argv[i], "--cost-only")) costOnly = true;
        else if (!std::strcmp(argv[i], "--one") && i + 2 < argc) {
            oneTuck = std::atof(argv[++i]);
            oneRelease = std::atof(argv[++i]);
            listRuns = true;
        }
    }
    if (human) {
        PrintHumanPlays(s, listRuns);
        return 0;
    }
    if (autoplay > 0) {
        AutoplayResult a = RunAutoplay(autoplay, s);
        std::printf("jumps: %d\nlandings: %d\nbackflips: %d\nfeet_landed: %d\ndeaths: %d\ntravelled_m: %.1f\nmax_joint_error_cm: %.1f\n",
                    a.jumps, a.landings, a.backflips, a.feetLandedEvents, a.deaths, a.travelled, a.maxJointError * 100);
        PrintCombos(a);
        return 0;
    }
    const double tucks[] = {0.0, 0.1, 0.2, 0.3};
    const double releases[] = {0.3, 0.2, 0.1, -1};
    BareCompanion bare;
    std::vector<float> gameSamples;
    int runs = 0, upright = 0, stayed = 0, stretchedRuns = 0;
    double micros = 0;
    long steps = 0;
    float worstJoint = 0, firstForward = 0;
    // One case of the sweep, watched after touchdown; false when `--one` picks another.
    auto sweepCase = [&](double tuck, double release, JumpTrialSettings& t) {
        if (oneTuck > -9 && (tuck != oneTuck || release != oneRelease)) return false;
        t = s;
        t.tuckDelay = tuck;
        t.releaseBefore = release;
        t.watchAfterTouchdown = kWatch;
        return true;
    };
    for (double tuck : tucks)
        for (double release : releases) {
            JumpTrialSettings t;
            if (!sweepCase(tuck, release, t)) continue;
            t.companion = &bare;
            JumpTrialResult r = RunJumpTrial(t);
            ++runs;
            if (r.Upright()) ++upright;
            // Staying up with the finger off: the runs that stretched out before touchdown.
            if (release >= 0) {
                ++stretchedRuns;
                if (r.StayedUpright()) ++stayed;
            }
            micros += r.stepMicros * r.steps;
            steps += r.steps;
            gameSamples.insert(gameSamples.end(), r.stepSamples.begin(), r.stepSamples.end());
            worstJoint = std::max(worstJoint, r.maxJointError);
            if (runs == 1) firstForward = r.forward;
            if (listRuns)
                std::printf("tuck %.1f release %4.1f: rise %.2f air %.2f forward %.2f first %s tilt %.0f after %.0f turn %.0f part down %d\n",
                            tuck, release, r.rise, r.airTime, r.forward, r.firstTouch.c_str(), r.tiltAtTouch, r.worstTiltAfter,
                            r.totalTurn, r.partDown ? 1 : 0);
        }
    // The same sweep with the finger down at touchdown (a run that stretched presses again just
    // before it) and held 1.5 s: the landing crouch must hold the body on its feet. Then,
    // from that held crouch, a release at moments spread over those 1.5 s must jump forward.
    int held = 0, heldStood = 0, heldCue = 0, fromCrouch = 0, forward = 0;
    const double letGoAfter[] = {0.1, 0.3, 0.5, 0.7, 0.9, 1.1, 1.3, 1.5};
    if (!costOnly) {
        for (double tuck : tucks)
            for (double release : releases) {
                JumpTrialSettings t;
                if (!sweepCase(tuck, release, t)) continue;
                t.holdThroughTouchdown = true;
                JumpTrialResult r = RunJumpTrial(t);
                ++held;
                if (r.StayedUpright()) ++heldStood;
                // The player is told when to let go: the cue shows while the crouch is held.
                if (r.cueAfter >= 0) ++heldCue;
                if (listRuns)
                    std::printf("held tuck %.1f release %4.1f: first %s tilt %.0f after %.0f part down %d cue %.2f\n", tuck, release,
                                r.firstTouch.c_str(), r.tiltAtTouch, r.worstTiltAfter, r.partDown ? 1 : 0, r.cueAfter);
                for (double after : letGoAfter) {
                    t.releaseAfterTouchdown = after;
                    JumpTrialResult j = RunJumpTrial(t);
                    if (!j.landed) continue;
                    ++fromCrouch;
                    if (j.JumpedForward()) ++forward;
                    if (listRuns)
                        std::printf("  release %.1f after touchdown: jumped %d forward %.2f\n", after, j.jumpedAgain ? 1 : 0, j.jumpForward);
                }
            }
    }
    AutoplayResult play = costOnly ? AutoplayResult{} : RunAutoplay(kComboSeconds, s);
    std::printf("runs: %d\nfirst_jump_forward_m: %.2f\n", runs, firstForward);
    std::printf("ragdoll_step_us: %.1f\n", steps ? micros / static_cast<double>(steps) : 0.0);
    double gameMedian = Median(gameSamples), bareMedian = Median(bare.samples);
    std::printf("ragdoll_step_median_us: %.1f\n", gameMedian);
    std::printf("bare_bullet_step_us: %.1f\nbare_bullet_bodies: %d\nbare_bullet_hinges: %d\n", bareMedian, bare.bodies, bare.hinges);
    std::printf("ragdoll_cost_ratio: %.2f\n", bareMedian > 0 ? gameMedian / bareMedian : 0.0);
    std::printf("max_joint_error_cm: %.1f\n", worstJoint * 100);
    std::printf("stayed_upright_rate: %.2f\n", stretchedRuns ? static_cast<double>(stayed) / stretchedRuns : 0.0);
    if (costOnly) return 0;
    std::printf("held_stand_rate: %.2f\n", held ? static_cast<double>(heldStood) / held : 0.0);
    std::printf("held_cue_rate: %.2f\n", held ? static_cast<double>(heldCue) / held : 0.0);
    std::printf("forward_jump_rate: %.2f\n", fromCrouch ? static_cast<double>(forward) / fromCrouch : 0.0);
    PrintCombos(play);
    std::printf("upright_landing_rate: %.2f\n", runs ? static_cast<double>(upright) / runs : 0.0);
    // A race's two ragdolls against one, in the same run as the figures above.
    if (raceRounds > 0) PrintRaceCost(MeasureRaceCost(raceRounds, 12));
    return 0;
}
