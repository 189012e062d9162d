// The computer racer, a scene singleton on the racer's ragdoll (the player's ragdoll with this
// controller and AIHelper in place of the player's controller and torso helper). Timers take
// the place of the finger: it crouches until the race starts, jumps stretched, tucks after its
// air time and waits briefly after each landing before jumping again from the tuck. The
// rotation assist steers its spin while it is tucked, exactly as the player's does. It also
// offers the player the freeze power-up once the player has led by more than a unit for a
// second, and parks itself on the goal when it crosses its own lane's finish.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/SingletonMB.h"
#include "game/player/FootLanderDetector.h"
#include "game/player/Humanoid_PoseData.h"
#include "game/player/LegsManager.h"
#include "game/player/MuscleController.h"
#include "game/player/PawnState.h"
#include "game/player/PlayerLinks.h"

class AIHelper;

class AIController : public SingletonMB<AIController> {
    ENG_COMPONENT(AIController, SingletonMB<AIController>)
public:
    // The phase timers: base + r * sin(frame time) * 0.5 with r uniform in [0, range].
    struct PhaseTimer {
        float base, range;
    };
    static constexpr PhaseTimer kStartDelay{0.3f, 0.15f};
    static constexpr PhaseTimer kAirTime{0.75f, 0.375f};
    static constexpr PhaseTimer kBodyContactWait{0.75f, 0.375f};
    static constexpr PhaseTimer kFootLandingWait{0.1f, 0.05f};
    static constexpr float kFreezeSeconds = 5;
    static constexpr float kLeadToOffer = 1;  // units along z the player must lead by
    // A timer's value for one draw r in [0, 1] and the frame time dt.
    static float TimerValue(PhaseTimer t, float r01, float dt) { return t.base + r01 * t.range * std::sin(dt) * 0.5f; }

    // Scene settings (the player's controller's, with the same meaning).
    eng::Handle<eng::Rigidbody> bodyMain, rootRB;
    eng::Handle<FlipComboHandlerBase> flipComboHandler;
    eng::Handle<FootLanderDetector> leg;
    eng::Handle<AIHelper> helper;
    eng::Handle<LegsManager> legsManager;
    eng::Handle<MuscleController> muscleController;
    eng::AssetRef<Humanoid_PoseData> defaultStand, prepareToJump, pushPose, pullPose;
    eng::Handle<eng::GameObject> projectedTrajectoryLineRenderer;
    bool usesCharacterRotationAssist = true;
    bool isAI = true;
    std::vector<eng::Handle<eng::GameObject>> Skins;
    eng::Handle<eng::GameObject> FreezeObject;
    // How a foot landing is taken (the player's landing mechanics, AIControllerLanding.cpp):
    // the feet plant, the tuck settles into this crouch (none: the tuck is held as it is) under
    // landingDrag on every part, and the jump out of it pushes landingPushMultiplier times the
    // push pose's strength.
    eng::AssetRef<Humanoid_PoseData> landingCrouch;
    float landingPushMultiplier = 1;
    float landingDrag = 0;

    // State.
    PawnState currentState = PawnState::def;
    float angle = 0;
    bool bDisableControl = false;
    bool bDeath = false;
    bool reachedEnd = false;
    bool finalFlip = false;
    bool LevelStarted = false;
    float startZ = 0, goalZ = 0, levelLength = 0;
    std::vector<RigidbodyConstraint> rigidbodyConstraintsList;
    std::vector<eng::Vec3> ups, comPos, comVels;
    eng::RoutineId assistCR = 0;
    bool HasBeenFrozen = false;
    float FreezeTimer = kFreezeSeconds;
    bool isInAir = false;
    float nextAIInput = 1;
    float winningTimer = 1;
    int speedSquared = 0;  // the main body's squared speed, rounded down (debugging)
    int shownSkin = -1;

    void ProcessAIInput();
    void Push();
    void Pull();
    void BodyTouchedGround();
    void FeetTouchedGround();
    void Freeze();
    void Finish();
    void Death();
    void ToggleConstraints(bool on);
    // input + r * sin(frame time) * 0.5 with r uniform in [0, input / 2].
    float AddVariation(float input);
    bool Frozen() const { return HasBeenFrozen && FreezeTimer > 0; }
    bool InLandingCrouch() const { return inLandingCrouch; }

    // Rotation assist: the player's mechanics on the racer's body.
    void AssistCharacterRotation();
    void StopAssistingCharacterRotation();
    float TimeToLand(float seconds);
    eng::Routine AssistCR(float startRotSpeed);
    eng::Vec3 MeanCenterOfMass() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    static void Reflect(eng::TypeBuilder<AIController>& t);

private:
    eng::Engine& Engine() const { return gameObject->GetWorld().GetEngine(); }
    float Draw(PhaseTimer t);
    void SetState(PawnState s);
    void ApplyPose(const eng::AssetRef<Humanoid_PoseData>& pose, float strength);
    void SetAssistDrive(float damper, float omega);
    void UpdateFreezeOffer();
    void PlayJumpVoice();
    eng::Routine FinishCR();
    // The landing (AIControllerLanding.cpp).
    void LandOnFeet();
    void SetLandingSettle(bool on);
    float TakeLandingPush();
    void ReleasePlantedFeet();
    bool assistRunning = false;
    bool inLandingCrouch = false;
    bool settling = false;
    bool feetPlanted = false;  // planted by a landing, let go once the jump is off the floor
};
