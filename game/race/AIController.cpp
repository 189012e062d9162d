/*
 * Drives a computer racer through a cycle of poses: prepare before the first jump, push at
 * take-off and pull once the air time is up. Update holds the cycle back until the race starts,
 * then runs ProcessAIInput each frame. The phases share isInAir and nextAIInput, a countdown whose
 * length Draw picks anew for each phase. FeetTouchedGround and BodyTouchedGround end the air phase
 * and start the next wait on the ground. The offer to freeze this racer is worked out alongside,
 * from the player's lead.
 */
#include "game/race/AIController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/core/DataManager.h"
#include "game/core/QX_GAME.h"
#include "game/player/ColliderHandler.h"
#include "game/player/QX_Controller.h"
#include "game/race/AIHelper.h"
#include "game/race/GoalLine.h"
#include "game/race/RaceController.h"
#include "game/race/RaceFinishWindow.h"

void AIController::Reflect(eng::TypeBuilder<AIController>& t) {
    t.Field("bodyMain", &AIController::bodyMain)
        .Field("rootRB", &AIController::rootRB)
        .Field("flipComboHandler", &AIController::flipComboHandler)
        .Field("leg", &AIController::leg)
        .Field("helper", &AIController::helper)
        .Field("legsManager", &AIController::legsManager)
        .Field("muscleController", &AIController::muscleController)
        .Field("defaultStand", &AIController::defaultStand)
        .Field("prepareToJump", &AIController::prepareToJump)
        .Field("pushPose", &AIController::pushPose)
        .Field("pullPose", &AIController::pullPose)
        .Field("projectedTrajectoryLineRenderer", &AIController::projectedTrajectoryLineRenderer)
        .Field("usesCharacterRotationAssist", &AIController::usesCharacterRotationAssist)
        .Field("isAI", &AIController::isAI)
        .Field("Skins", &AIController::Skins)
        .Field("FreezeObject", &AIController::FreezeObject)
        .Field("landingCrouch", &AIController::landingCrouch)
        .Field("landingPushMultiplier", &AIController::landingPushMultiplier)
        .Field("landingDrag", &AIController::landingDrag)
        .Method("Push", &AIController::Push)
        .Method("Pull", &AIController::Pull)
        .Method("Freeze", &AIController::Freeze)
        .Method("Finish", &AIController::Finish)
        .Method("Death", &AIController::Death)
        .Method("StopAssistingCharacterRotation", &AIController::StopAssistingCharacterRotation);
}

namespace {
const char* StateName(PawnState s) {
    switch (s) {
        case PawnState::def: return "def";
        case PawnState::prepare: return "prepare";
        case PawnState::push: return "push";
        case PawnState::pull: return "pull";
    }
    return "?";
}

// Works down the whole tree below go; go itself is not written, as the caller passes its own tag
// and layer.
void Retag(eng::GameObject* go, const std::string& tag, int layer) {
    for (eng::GameObject* child : go->transform.Children()) {
        child->tag = tag;
        child->layer = layer;
        Retag(child, tag, layer);
    }
}

// Null when there is no game instance or its window is of another type, so callers check the
// result.
RaceFinishWindow* Window() {
    QX_GAME* game = QX_GAME::Instance();
    return game ? dynamic_cast<RaceFinishWindow*>(game->RaceFinishWindow.Get()) : nullptr;
}
}  // namespace

void AIController::Awake() {
    if (eng::GameObject* line = projectedTrajectoryLineRenderer.Get()) line->SetActive(false);
    // Only parts that have a rigidbody are listed; ToggleConstraints later frees these same
    // bodies.
    if (FlipComboHandlerBase* combo = flipComboHandler.Get())
        for (auto& r : combo->hitFloorColliderHandlersList)
            if (ColliderHandler* h = r.Get())
                if (auto* rb = h->gameObject->GetComponent<eng::Rigidbody>()) rigidbodyConstraintsList.push_back({rb, rb->constraints});
    // Breakables and the racer's finish look for the "AI" tag; the racer's own layer keeps the
    // player's platforms and volumes from taking its parts for the player's.
    Retag(gameObject, gameObject->tag, gameObject->layer);
    // All skins are hidden first, so at most the one drawn below is left showing.
    for (auto& s : Skins)
        if (eng::GameObject* go = s.Get()) go->SetActive(false);
    if (!Skins.empty()) {
        shownSkin = Engine().random.Range(0, static_cast<int>(Skins.size()));
        if (eng::GameObject* go = Skins[static_cast<size_t>(shownSkin)].Get()) go->SetActive(true);
    }
    if (eng::GameObject* ice = FreezeObject.Get()) ice->SetActive(false);
    comPos.reserve(4);
    ups.reserve(4);
    comVels.reserve(2);
}

void AIController::Start() {
    startZ = bodyMain ? bodyMain->transform().GetPosition().z : transform().GetPosition().z;
    GoalLine* goal = GoalLine::Instance();
    // Without a goal line the goal falls on the start and levelLength is 0, so a division by it
    // needs a check.
    goalZ = goal ? goal->transform().GetPosition().z : startZ;
    levelLength = std::fabs(goalZ - startZ);
    finalFlip = false;
    if (MuscleController* m = muscleController.Get()) {
        m->SetMuscleStrength(MuscleController::defaultMuscleStrength);
        m->SetMuscleSpeed(1);
    }
}

float AIController::Draw(PhaseTimer t) {
    // A timer without a range draws no random number and so leaves the engine's random sequence
    // where it was.
    const float r01 = t.range > 0 ? Engine().random.Range(0.0f, 1.0f) : 0;
    return TimerValue(t, r01, static_cast<float>(Engine().time.deltaTime));
}

float AIController::AddVariation(float input) { return Draw({input, input / 2}); }

void AIController::Update() {
    if (eng::Rigidbody* body = bodyMain.Get()) {
        const eng::Vec3 v = body->GetVelocity();
        // Rounded down to a whole number: a speed of 2.5 squares to 6.25 and is stored as 6.
        speedSquared = static_cast<int>(std::floor(glm::dot(v, v)));
    }
    if (LevelStarted) {
        ProcessAIInput();
        return;
    }
    RaceController* race = RaceController::Instance();
    // LevelStarted latches here, and the first ProcessAIInput follows on the next frame with the
    // start delay as its countdown.
    if (race && race->RaceStarted) {
        LevelStarted = true;
        isInAir = false;
        nextAIInput = Draw(kStartDelay);
    }
}

void AIController::ProcessAIInput() {
    const auto dt = static_cast<float>(Engine().time.deltaTime);
    // Runs ahead of the control check below, so the ice also melts on a racer whose control is
    // disabled.
    if (HasBeenFrozen && FreezeTimer > 0) {
        FreezeTimer -= dt;
        if (FreezeTimer <= 0)
            if (eng::GameObject* ice = FreezeObject.Get()) ice->SetActive(false);
    }
    // While control is disabled or Frozen() holds, this block neither counts nextAIInput down nor
    // changes the pose, so the cycle later goes on from where it stood.
    if (!bDisableControl && !Frozen()) {
        if (eng::GameObject* ice = FreezeObject.Get()) ice->SetActive(false);
        if (AIHelper* h = helper.Get()) {
            const eng::Vec3 up = h->Up();
            // Rounding can push the dot product just past 1, where acos gives NaN, hence the
            // clamp. The angle is 0 when upright and 180 upside down; the cross product's x makes
            // it negative for a lean toward -z.
            angle = std::acos(glm::clamp(glm::dot(eng::kUp, up), -1.0f, 1.0f)) * eng::kRad2Deg;
            if (glm::cross(eng::kUp, up).x < 0) angle = -angle;
        }
        // Ground phase. A racer that landed still in push pulls first, and one in def prepares;
        // both change the state, so neither repeats on the next frame.
        if (!isInAir && nextAIInput > 0) {
            nextAIInput -= dt;
            if (currentState == PawnState::push) {
                Pull();
            } else if (currentState == PawnState::def) {
                if (LegsManager* legs = legsManager.Get()) legs->DisableConstraint();
                SetState(PawnState::prepare);
                if (MuscleController* m = muscleController.Get()) m->ApplyPose(prepareToJump, 500, 100);
            }
        } else if (!isInAir) {
            // The ground countdown has run out. The air phase begins here by timer, not by the
            // feet losing contact.
            isInAir = true;
            nextAIInput = Draw(kAirTime);
            if (currentState == PawnState::prepare || currentState == PawnState::pull) Push();
        } else if (nextAIInput > 0) {
            nextAIInput -= dt;
        } else if (currentState == PawnState::push) {
            // The air time is over. Pull moves the state on from push, so this runs once per jump.
            Pull();
        }
    }
    UpdateFreezeOffer();
}

void AIController::UpdateFreezeOffer() {
    RaceFinishWindow* window = Window();
    RaceController* race = RaceController::Instance();
    // Freeze sets HasBeenFrozen, so using the offer also ends it.
    const bool offering = race && race->RaceStarted && !race->IsWon && !HasBeenFrozen;
    if (!offering) {
        if (window) window->ShowFreezeButton(false);
        return;
    }
    QX_Controller* player = QX_Controller::Instance();
    eng::Rigidbody* playerBody = player ? player->bodyMain.Get() : nullptr;
    eng::Rigidbody* body = bodyMain.Get();
    // The timer falls below 0 after the player has led by more than kLeadToOffer for about a
    // second without a break; a frame without that lead sets it back to 1. Once below 0 it is no
    // longer updated, so the button stays up even if the lead is lost.
    if (winningTimer < 0) {
        if (window) window->ShowFreezeButton(true);
        return;
    }
    if (playerBody && body && playerBody->transform().GetPosition().z > body->transform().GetPosition().z + kLeadToOffer)
        winningTimer -= static_cast<float>(Engine().time.deltaTime);
    else
        winningTimer = 1;
    if (window) window->ShowFreezeButton(false);
}

void AIController::FeetTouchedGround() {
    // A contact counts only after the air countdown has run out. Otherwise feet still on the
    // ground just after take-off would end the jump at once.
    if (!isInAir || nextAIInput > 0) return;
    isInAir = false;
    nextAIInput = Draw(kFootLandingWait);
    LandOnFeet();
}

// A fall on the body has its own wait and skips LandOnFeet. The first accepted contact clears
// isInAir, so the other kind is then ignored until the next jump.
void AIController::BodyTouchedGround() {
    if (!isInAir || nextAIInput > 0) return;
    nextAIInput = Draw(kBodyContactWait);
    isInAir = false;
}

void AIController::Freeze() {
    HasBeenFrozen = true;
    if (eng::GameObject* ice = FreezeObject.Get()) ice->SetActive(true);
    FreezeTimer = kFreezeSeconds;
    Engine().trace.Emit("racer_frozen", {{"seconds", kFreezeSeconds}});
}

void AIController::SetState(PawnState s) {
    // A state change switches the landing settle off first, so it does not carry over into the
    // next pose.
    SetLandingSettle(false);
    currentState = s;
    eng::Trace& trace = Engine().trace;
    if (!trace.Active()) return;
    const eng::Vec3 at = bodyMain ? bodyMain->transform().GetPosition() : transform().GetPosition();
    trace.Emit("racer_pose", {{"state", StateName(s)}, {"z", at.z}, {"y", at.y}});
}

void AIController::ApplyPose(const eng::AssetRef<Humanoid_PoseData>& pose, float strength) {
    if (MuscleController* m = muscleController.Get()) m->ApplyPose(pose, strength);
}

void AIController::Push() {
    SetState(PawnState::push);
    FlipComboHandlerBase* combo = flipComboHandler.Get();
    // Told before the strength is worked out, because doingDoubleFlips is read just below.
    if (combo) combo->OnStateChangeToPush();
    float strength = pushPose ? pushPose->muscleStrength : MuscleController::defaultMuscleStrength;
    if (combo && combo->doingDoubleFlips) strength *= combo->doubleFlipsMuscleStrengthMultiplier;
    // The factors multiply: a pose strength of 100, a double flip factor of 1.5 and a landing
    // factor of 1.2 give 180.
    strength *= TakeLandingPush();
    ApplyPose(pushPose, strength);
    StopAssistingCharacterRotation();
    if (!(muscleController && muscleController->frozen)) PlayJumpVoice();
}

void AIController::Pull() {
    SetState(PawnState::pull);
    if (FlipComboHandlerBase* combo = flipComboHandler.Get()) combo->OnStateChangeToPull();
    ApplyPose(pullPose, pullPose ? pullPose->muscleStrength : MuscleController::defaultMuscleStrength);
}

void AIController::PlayJumpVoice() {
    // Sound is optional: a missing hook, data manager, skin settings or clip list leaves the jump
    // silent.
    if (!PlayerHooks::playSound) return;
    DataManager* data = DataManager::instance();
    if (!data || !data->skinSettings) return;
    // The voice follows the data manager's current skin, not the one Awake drew for this racer.
    const std::vector<std::string>& clips = data->skinSettings->GetSkinJumpVoiceAudioClips(data->currentSkin.get());
    if (clips.empty()) return;
    eng::Random& random = Engine().random;
    const std::string& clip = clips[static_cast<size_t>(random.Range(0, static_cast<int>(clips.size())))];
    PlayerHooks::playSound(clip, true, random.Range(0.9f, 1.1f), bodyMain ? bodyMain->gameObject : gameObject);
}

void AIController::Death() {
    bDeath = true;
    // Keeps ProcessAIInput from moving the pose cycle on, so it does not replace the def state and
    // muscle values set below.
    bDisableControl = true;
    SetState(PawnState::def);
    if (MuscleController* m = muscleController.Get()) {
        m->SetMuscleStrength(1);
        m->SetMuscleSpeed(10);
    }
}

void AIController::ToggleConstraints(bool on) {
    if (on) return;
    // Parts whose rigidbody no longer exists are skipped.
    for (RigidbodyConstraint& rc : rigidbodyConstraintsList)
        if (eng::Rigidbody* rb = rc.rigidbody.Get()) rb->constraints = eng::RigidbodyConstraints::None;
}
