// One scripted jump on level 1 in a fresh engine, measured the way the feel targets are
// stated: crouch, release, tuck a while after take-off, release a while before the predicted
// touchdown (or never), and watch the landing. The tuning benchmark runs a sweep of these and
// the tests run a few. Everything goes through the input layer, as a player's finger would.
#pragma once
#include <string>
#include <vector>

#include "game/player/AutoPlayer.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

// Runs alongside a trial in the same engine (the cost benchmark's reference world): told once
// the level has loaded, after every physics step, and before the level is torn down.
struct TrialCompanion {
    virtual ~TrialCompanion() = default;
    virtual void Loaded(eng::Engine&, eng::GameObject& /*ragdoll*/) {}
    virtual void AfterStep(double /*dt*/) {}
    virtual void Leaving() {}
};

struct JumpTrialSettings {
    double crouchAt = 0.6;        // seconds after the level loads
    double crouchSeconds = 0.5;   // how long the first press is held
    double tuckDelay = 0.1;       // after take-off; below 0: no tuck
    double releaseBefore = 0.3;   // before the predicted touchdown; below 0: held through the landing
    double fixedStep = 0.02;
    int solverIterations = 0;  // 0: the physics world's default
    int substeps = 0;          // Bullet steps per fixed step; 0: the level's own
    int innerSubsteps = 0;     // substeps inside each Bullet step; 0: the level's own
    int exactJoints = -1;      // 1: joints solved exactly, 0: by the passes; -1: the level's own
    int settleEarly = -1;      // 1: exact joints' passes end once settled with nothing else to solve; 0: never; -1: the world's own
    double timeScale = 1;
    double watchAfterTouchdown = 0.6;  // seconds the landing is watched
    // Held landings: a run that stretched in the air presses again just before the predicted
    // touchdown and holds the tuck through the landing and the watch.
    bool holdThroughTouchdown = false;
    // With the press held: let go this long after touchdown (below 0: never) and watch the jump
    // that follows for `watchJump` seconds.
    double releaseAfterTouchdown = -1;
    double watchJump = 1.2;
    std::string scene = "scenes/Level1.json";
    std::string assetDir;  // empty: the game's asset folder
    // The game's whole type set and systems (required): level 1 names types of every subsystem,
    // and only the caller links them all.
    void (*registerTypes)() = nullptr;
    void (*installSystems)(eng::Engine&) = nullptr;
    TrialCompanion* companion = nullptr;
};

struct JumpTrialResult {
    bool tookOff = false, landed = false, predicted = false;
    double takeOffTime = 0, touchdownTime = 0, predictedTouchdown = 0;
    float rise = 0;       // highest centre of mass over its standing height, metres
    float airTime = 0;    // take-off to first touch, seconds
    float forward = 0;    // centre of mass z at the first touch minus its standing z, metres
    bool feetFirst = false;
    float tiltAtTouch = 0, worstTiltAfter = 0;  // pelvis lean, degrees
    float totalTurn = 0;  // degrees turned in the air, negative backward
    float maxJointError = 0;  // metres
    std::string firstTouch;   // the part that touched first
    bool partDown = false;    // a part whose touch breaks a combo met the floor after touchdown
    float cueAfter = -1;      // seconds from touchdown to the first "release to jump" on screen (-1: never)
    bool jumpedAgain = false; // after the release from the landing crouch, the body rose
    float jumpForward = 0;    // centre of mass z gained over the watched jump, metres
    double stepMicros = 0;    // mean wall time of one physics step
    std::vector<float> stepSamples;  // wall time of each physics step, microseconds
    int steps = 0;
    // Landed upright: feet first with the torso within the limit of vertical at touchdown.
    bool Upright(float limit = 30) const { return landed && feetFirst && std::abs(tiltAtTouch) <= limit; }
    // And stayed so while watched, without a further press (the upright helper only works held).
    bool StayedUpright(float limit = 30) const { return Upright(limit) && worstTiltAfter <= limit && !partDown; }
    // The release from the landing crouch jumped: up, and on toward the goal.
    bool JumpedForward(float least = 0.2f) const { return jumpedAgain && jumpForward >= least; }
};

// A run of the built-in player on a level: what it did and whether the body died.
struct AutoplayResult {
    int jumps = 0, landings = 0, backflips = 0, feetLandedEvents = 0, deaths = 0;
    int combos = 0, comboBreaks = 0, comboMax = 0, doubleFlips = 0;
    // Landings before the finish: after at least one flip in the air, and more than 0.3 m
    // behind the one before.
    int flipLandings = 0, backwardLandings = 0;
    float travelled = 0;  // pelvis z at the end minus at the start, metres
    float maxJointError = 0;
};
AutoplayResult RunAutoplay(double seconds, const JumpTrialSettings& settings, const AutoPlayer::Settings& player = {});

JumpTrialResult RunJumpTrial(const JumpTrialSettings& settings);
