/*
 * Plays a scene in an engine of its own and measures what the ragdoll does. RunJumpTrial scripts
 * the finger through crouch, release, tuck and landing, takes over the contact relays and samples
 * the body after every frame. RunAutoplay leaves the input to an AutoPlayer and counts events from
 * the engine's trace. Both load the scene first, then override the solver settings, run frames of
 * fixed length, and destroy the world before returning. If the scene or the controller is missing
 * they return early with the result as it stands.
 */
#include "game/player/JumpTrial.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/AutoPlayer.h"
#include "game/player/ColliderHandler.h"
#include "game/player/PlayerLinks.h"
#include "game/player/QX_Controller.h"
#include "game/player/RagdollProbe.h"
#include "game/player/RZ_Helper.h"

namespace {
// Every frame gets this length whatever the real time it took.
constexpr double kFrame = 1.0 / 60.0;
const eng::Vec2 kFinger{540, 700};
constexpr double kRepress = 0.15;  // how long before the predicted touchdown a stretched run presses again
constexpr float kJumpRise = 0.2f;  // metres the centre of mass must rise for a release to count as a jump

// Two systems around the physics world time its step alone: what one step of the whole world
// costs, game code excluded.
struct StepClock {
    // Written by StepStart and read by StepEnd within the same step.
    std::chrono::steady_clock::time_point start;
    double micros = 0;
    int steps = 0;
    // Optional list of single step times; when null only the totals are kept.
    std::vector<float>* samples = nullptr;
    TrialCompanion* companion = nullptr;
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
    void FixedStep(double dt) override {
        double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - clock.start).count();
        clock.micros += micros;
        ++clock.steps;
        if (clock.samples) clock.samples->push_back(static_cast<float>(micros));
        // Called after the time has been taken, so the companion's work is not counted in this
        // step.
        if (clock.companion) clock.companion->AfterStep(dt);
    }
    StepClock& clock;
};
}  // namespace

// A trial folder holds only what it changes; the game's assets stand behind it.
static eng::EngineConfig TrialConfig(const JumpTrialSettings& s) {
    eng::EngineConfig cfg;
    if (!s.assetDir.empty()) {
        // The default folder must be saved as the fallback before the next line replaces it.
        cfg.assetFallbackDir = cfg.assetDir;
        cfg.assetDir = s.assetDir;
    }
    return cfg;
}

// After the scene's own physics quality has been applied, or it would win over the caller's.
static void OverrideSolverBudget(const JumpTrialSettings& s) {
    eng::PhysicsWorld* physics = eng::PhysicsWorld::Current();
    if (!physics) return;
    // Counts apply only above 0. The two switches have three states: below 0 leaves the world's
    // setting, 0 turns it off, above 0 turns it on.
    if (s.solverIterations > 0) physics->SetSolverIterations(s.solverIterations);
    if (s.substeps > 0) physics->SetSubsteps(s.substeps);
    if (s.innerSubsteps > 0) physics->SetInnerSubsteps(s.innerSubsteps);
    if (s.exactJoints >= 0) physics->SetExactJoints(s.exactJoints > 0);
    if (s.settleEarly >= 0) physics->SetSettleEarly(s.settleEarly > 0);
}

JumpTrialResult RunJumpTrial(const JumpTrialSettings& s) {
    s.registerTypes();
    JumpTrialResult r;
    eng::Engine engine(TrialConfig(s));
    StepClock clock;
    clock.samples = &r.stepSamples;
    r.stepSamples.reserve(512);
    // The order of registration matters: the systems installed by the caller have to sit between
    // StepStart and StepEnd to be timed.
    engine.AddSystem<StepStart>(clock);
    s.installSystems(engine);
    engine.AddSystem<StepEnd>(clock);
    engine.time.fixedDeltaTime = s.fixedStep;
    engine.time.timeScale = s.timeScale;
    eng::SceneInfo info{"Level1", s.scene, -1};
    if (!engine.scenes.LoadSceneNow(info)) return r;
    OverrideSolverBudget(s);
    QX_Controller* qx = QX_Controller::Instance();
    if (!qx || !qx->bodyMain || !qx->helper) return r;
    eng::GameObject* root = qx->gameObject;
    RagdollProbe probe(*root);
    if (s.companion) {
        s.companion->Loaded(engine, *root);
        clock.companion = s.companion;
    }
    eng::Rigidbody* pelvis = qx->bodyMain.Get();

    // Which part touched first after take-off.
    bool airborne = false;
    std::vector<ColliderHandler*> relays;
    root->GetComponentsInChildren<ColliderHandler>(relays, true);
    // The parts whose touch breaks a combo; the trial takes over their relays, so no combo runs.
    std::vector<ColliderHandler*> breakers;
    if (FlipComboHandlerBase* combo = qx->flipComboHandler.Get())
        for (auto& h : combo->hitFloorColliderHandlersList)
            if (h) breakers.push_back(h.Get());
    for (ColliderHandler* h : relays) {
        std::string name = h->gameObject->name;
        bool breaker = std::find(breakers.begin(), breakers.end(), h) != breakers.end();
        // Holds the trial's locals by reference, so it must not run after this function ends; name
        // and breaker are copied because they change with each turn of the loop.
        h->onCollisionEnterFunction = [&, name, breaker](const eng::Collision& c) {
            if (!airborne || !c.gameObject || c.gameObject->CompareTag("Player")) return;
            // The first touch settles the landing. Later ones only record a breaker part going
            // down, and only until the second jump has been recognised.
            if (r.landed) {
                if (breaker && !r.jumpedAgain) r.partDown = true;
                return;
            }
            r.landed = true;
            r.firstTouch = name;
            r.feetFirst = name.find("Foot") != std::string::npos;
        };
        // A contact may already be open when airborne turns true after a frame; it sends no new
        // enter event, so stay events have to be heard too.
        h->onCollisionStayFunction = h->onCollisionEnterFunction;
    }
    int token = engine.trace.listeners.Subscribe([&](std::string_view ev, const nlohmann::ordered_json& line) {
        // Only the first assist event is used: gt 2.0 with timeToLand 0.6 predicts touchdown at
        // 2.6.
        if (ev == "assist" && !r.predicted) {
            r.predicted = true;
            r.predictedTouchdown = line.value("gt", 0.0) + line.value("timeToLand", 0.0);
        }
    });

    double standingY = 0;
    float standingZ = 0;
    bool crouched = false, released = false, tucked = false, letGo = false, pressedAgain = false, jumped = false;
    double jumpAt = 0;
    eng::Vec3 jumpFrom{0};
    float lastTilt = 0;
    double end = 8.0;
    // t adds up the frame lengths and times the crouch and the end of the run; gt is the engine's
    // clock and times everything from take-off on.
    for (double t = 0; t < end && !engine.app.quitRequested;) {
        double gt = engine.time.time;
        // One chain of else-ifs, so at most one finger event is queued per frame and a press never
        // shares a frame with its release.
        if (!crouched && t >= s.crouchAt) {
            // The body's centre of mass: what a jump lifts and carries, whatever the limbs do.
            eng::Vec3 standing = qx->MeanCenterOfMass();
            standingY = standing.y;
            standingZ = standing.z;
            engine.input.QueuePointerDown(kFinger);
            crouched = true;
        } else if (crouched && !released && t >= s.crouchAt + s.crouchSeconds) {
            engine.input.QueuePointerUp(kFinger);
            released = true;
        } else if (airborne && !tucked && s.tuckDelay >= 0 && gt >= r.takeOffTime + s.tuckDelay) {
            engine.input.QueuePointerDown(kFinger);
            tucked = true;
        } else if (tucked && !letGo && s.releaseBefore >= 0 && !r.landed) {
            // Without a prediction the time is out of reach, so the finger stays down.
            double predicted = r.predicted ? r.predictedTouchdown : 1e9;
            if (gt >= predicted - s.releaseBefore) {
                engine.input.QueuePointerUp(kFinger);
                letGo = true;
            }
        } else if (letGo && !pressedAgain && s.holdThroughTouchdown) {
            double predicted = r.predicted ? r.predictedTouchdown : 1e9;
            // A touchdown predicted at 2.6 is pressed for at 2.45, or once landed if that comes
            // sooner.
            if (r.landed || gt >= predicted - kRepress) {
                engine.input.QueuePointerDown(kFinger);
                pressedAgain = true;
            }
        } else if (r.landed && !jumped && s.releaseAfterTouchdown >= 0 && gt >= r.touchdownTime + s.releaseAfterTouchdown) {
            engine.input.QueuePointerUp(kFinger);
            jumped = true;
            jumpAt = gt;
            jumpFrom = qx->MeanCenterOfMass();
            // Replaces the earlier end, so the jump is watched for its full time.
            end = t + s.watchJump;
        }
        engine.Frame(kFrame);
        t += kFrame;
        gt = engine.time.time;
        // Take-off needs the push state and no foot in contact, checked after the frame so that
        // the detectors are up to date.
        if (released && !airborne && qx->currentState == PawnState::push) {
            bool anyTouch = false;
            for (ColliderHandler* h : relays)
                if (auto* f = h->gameObject->GetComponent<FootLanderDetector>(); f && f->bCollide) anyTouch = true;
            if (!anyTouch) {
                airborne = true;
                r.tookOff = true;
                r.takeOffTime = gt;
                // The starting point for totalTurn, so that the first difference is measured from
                // take-off.
                lastTilt = RagdollProbe::Tilt(pelvis->transform().Up());
            }
        }
        r.maxJointError = std::max(r.maxJointError, probe.JointSeparation());
        if (airborne && !r.landed) {
            r.rise = std::max(r.rise, static_cast<float>(qx->MeanCenterOfMass().y - standingY));
            float tilt = RagdollProbe::Tilt(pelvis->transform().Up());
            float d = tilt - lastTilt;
            // Takes the short way across the wrap: from 170 to -170 degrees gives -340, which
            // becomes +20. This holds while the body turns less than half a turn per frame.
            if (d > 180) d -= 360;
            if (d < -180) d += 360;
            r.totalTurn += d;
            lastTilt = tilt;
        }
        // Zero marks a touchdown not yet recorded. The contact callback sets landed during the
        // frame, so the time is that of the frame's end.
        if (r.landed && r.touchdownTime == 0) {
            r.touchdownTime = gt;
            r.airTime = static_cast<float>(gt - r.takeOffTime);
            r.tiltAtTouch = RagdollProbe::Tilt(pelvis->transform().Up());
            r.forward = qx->MeanCenterOfMass().z - standingZ;
            // Leaves room for the second release: watching for 1.0 with a release after 1.5 runs
            // on for 1.6 seconds, but not past the end already set.
            end = std::min(end, t + std::max(s.watchAfterTouchdown, s.releaseAfterTouchdown + 0.1));
        }
        // A negative cueAfter means the cue has not been seen, so only its first appearance is
        // kept.
        if (r.landed && gt > r.touchdownTime && !jumped && r.cueAfter < 0)
            if (eng::GameObject* cue = qx->helper->releaseToJumpText.Get(); cue && cue->ActiveInHierarchy())
                r.cueAfter = static_cast<float>(gt - r.touchdownTime);
        if (r.landed && gt > r.touchdownTime && !jumped)
            r.worstTiltAfter = std::max(r.worstTiltAfter, std::abs(RagdollProbe::Tilt(pelvis->transform().Up())));
        if (jumped && gt > jumpAt) {
            eng::Vec3 com = qx->MeanCenterOfMass();
            // Latched once the rise is passed, while jumpForward below is rewritten each frame and
            // ends as the last distance.
            if (com.y - jumpFrom.y > kJumpRise) r.jumpedAgain = true;
            r.jumpForward = com.z - jumpFrom.z;
        }
    }
    // The listener refers to locals of this function and has to go before they do.
    engine.trace.listeners.Unsubscribe(token);
    if (s.companion) {
        // Told while the world still exists; the pointer is then cleared so that no later step
        // calls the companion.
        s.companion->Leaving();
        clock.companion = nullptr;
    }
    r.steps = clock.steps;
    r.stepMicros = clock.steps ? clock.micros / clock.steps : 0;
    // The relays' callbacks refer to locals declared after the engine, which die before it does,
    // so the objects holding them are destroyed here first.
    engine.world.DestroyEverything();
    return r;
}

AutoplayResult RunAutoplay(double seconds, const JumpTrialSettings& s, const AutoPlayer::Settings& playerSettings) {
    s.registerTypes();
    AutoplayResult r;
    eng::Engine engine(TrialConfig(s));
    s.installSystems(engine);
    engine.time.fixedDeltaTime = s.fixedStep;
    eng::SceneInfo info{"Level1", s.scene, -1};
    if (!engine.scenes.LoadSceneNow(info)) return r;
    OverrideSolverBudget(s);
    engine.time.timeScale = s.timeScale;
    bool flipped = false, finished = false;
    int playLandings = 0;
    double lastLandingZ = 0;
    int token = engine.trace.listeners.Subscribe([&](std::string_view ev, const nlohmann::ordered_json& line) {
        // Held until the next landing, so several flips in one flight make one flip landing.
        if (ev == "flip") flipped = true;
        if (ev == "finish") finished = true;  // the goal carries the body from here
        if (ev == "feet_landed") ++r.feetLandedEvents;
        // Landings after the finish still count in feetLandedEvents but not in the figures below.
        if (ev == "feet_landed" && !finished) {
            double z = line.value("z", 0.0);
            // The first landing has nothing to compare with. After one at z 10.0, a landing at 9.6
            // counts as backward and one at 9.8 does not.
            if (playLandings++ > 0 && z < lastLandingZ - 0.3) ++r.backwardLandings;
            lastLandingZ = z;
            if (flipped) ++r.flipLandings;
            flipped = false;
        }
        if (ev == "death") ++r.deaths;
        if (ev == "combo") {
            ++r.combos;
            r.comboMax = std::max(r.comboMax, line.value("flipsCount", 0));
        }
        if (ev == "combo_break") ++r.comboBreaks;
        // Counts flip events, so if one flight reports 2 and then 3 mid-air flips it adds two.
        if (ev == "flip" && line.value("midAirFlips", 0) >= 2) ++r.doubleFlips;
    });
    QX_Controller* qx = QX_Controller::Instance();
    if (!qx || !qx->bodyMain) return r;
    RagdollProbe probe(*qx->gameObject);
    // A handle, tested before each use, because the pelvis may be gone before the run ends;
    // travelled is then left unset.
    eng::Handle<eng::Rigidbody> pelvis(qx->bodyMain.Get());
    float startZ = pelvis->transform().GetPosition().z;
    AutoPlayer player(engine, playerSettings);
    for (double t = 0; t < seconds; t += kFrame) {
        // Ticked before the frame, so the player acts on the state the previous frame left.
        player.Tick();
        engine.Frame(kFrame);
        if (pelvis) r.maxJointError = std::max(r.maxJointError, probe.JointSeparation());
    }
    if (pelvis) r.travelled = pelvis->transform().GetPosition().z - startZ;
    r.jumps = player.Jumps();
    r.landings = player.Landings();
    r.backflips = player.Backflips();
    engine.trace.listeners.Unsubscribe(token);
    engine.world.DestroyEverything();
    return r;
}
