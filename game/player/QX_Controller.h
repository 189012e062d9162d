// The player's flip controller, a scene singleton on the player's ragdoll. It turns one-finger
// touches into pose switches of the muscle system: the first press crouches the body on the
// start platform, the release jumps (the stretched push pose), and in the air every press
// tucks the body (the pull pose) and every release stretches it again. While the press is held
// in the air the rotation assist (RotationAssist.cpp) predicts the touchdown and drives the
// pelvis's spin so the body turns onto its landing attitude exactly then. It also owns slow
// motion, the start delay, the level texts at start, death and restart.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Selectable.h"
#include "game/core/SingletonMB.h"
#include "game/player/FootLanderDetector.h"
#include "game/player/Humanoid_PoseData.h"
#include "game/player/LegsManager.h"
#include "game/player/MuscleController.h"
#include "game/player/PawnState.h"
#include "game/player/PlayerLinks.h"
#include "game/player/RZ_Helper.h"

class QX_Controller : public SingletonMB<QX_Controller> {
    ENG_COMPONENT(QX_Controller, SingletonMB<QX_Controller>)
public:
    // Landing attitude of the assist: up and toward +z, about 27 degrees from vertical.
    static inline const eng::Vec3 kLandingAttitude{0, 1, 0.5f};
    static constexpr float kAssistFloorRay = 1.5f;   // no assist this close to the floor
    static constexpr float kAssistEndRay = 0.6f;     // steering ends this close
    static constexpr float kPredictionRay = 0.5f;    // a predicted point this close has landed

    // Scene settings.
    eng::Handle<eng::Rigidbody> bodyMain, rootRB;
    eng::Handle<FlipComboHandlerBase> flipComboHandler;
    eng::Handle<FootLanderDetector> leg;
    eng::Handle<RZ_Helper> helper;
    eng::Handle<LegsManager> legsManager;
    eng::Handle<MuscleController> muscleController;
    eng::AssetRef<Humanoid_PoseData> defaultStand, prepareToJump, pushPose, pullPose;
    // The crouch a landing in the held tuck settles into: firm enough to take the landing,
    // shaped so the release from it jumps on forward (none: the crouch before a jump).
    eng::AssetRef<Humanoid_PoseData> landingCrouch;
    // The stand a landing stretched out with the finger up rises to (none: defaultStand).
    eng::AssetRef<Humanoid_PoseData> landingStand;
    // The push out of that crouch is this many times the push pose's strength: the firm, already
    // folded legs have no soft crouch to spring from, and a jump on must fly as long as the
    // first one for the rotation assist to bring the next flip round.
    float landingPushMultiplier = 1;
    // Drag of every body part from a landing until the next pose switch (0: none).
    float landingDrag = 0;
    std::vector<ScreenRect> inputArea, playingArea, playingAreaTest;
    std::vector<eng::Handle<eng::Button>> restartBtn;
    eng::Handle<eng::Button> howToPlayBtn, howToPlayCloseBtn;
    eng::Handle<eng::Button> slowMoBtn;  // calls SlowMoBtnClick
    eng::Handle<eng::GameObject> howToPlayWindow, slowMotionTag, projectedTrajectoryLineRenderer;
    bool usesCharacterRotationAssist = true;
    eng::Handle<eng::GameObject> cameraController, cameraRotationPositionParent, cameraRotationAnimator, skinMeshesParent;
    eng::Handle<PlayerBoosterBase> PlayerBooster;
    bool bDeleteSaves = false;

    // State.
    PawnState currentState = PawnState::def;
    float angle = 0;  // signed tilt of the torso from world up, degrees (negative leaning back)
    bool LevelStarted = false;
    float StartDelay = 0.2f;
    bool bDisableControl = false;
    bool bDeath = false;
    bool bSlowMo = false;
    bool Boosting = false;
    bool reachedEnd = false;
    bool finalFlip = false;
    bool finishedTut = false;
    float startZ = 0, goalZ = 0, levelLength = 0;
    std::vector<RigidbodyConstraint> rigidbodyConstraintsList;
    std::vector<eng::Handle<eng::Collider>> collidersList;
    std::vector<eng::Vec3> ups, comPos, comVels;
    eng::RoutineId assistCR = 0;
    int projectedPointCount = 0;  // what the hidden trajectory line would draw
    eng::Event<> OnSlowMoClick;

    void ProcessInput();
    void Push();
    void Pull();
    void SlowMoBtnClick();
    void Restart();
    void Death();
    void ShowHowToPlayWindow();
    void CloseHowToPlayWindow();
    bool InsideInputArea() const;
    void ToggleConstraints(bool on);
    void ToggleColliders(bool on);
    void HideAllLevelInfo();
    void ShowAllLevelInfo();

    // The finish (QX_ControllerFinish.cpp): the goal takes the body, then the final flip or the win screen.
    void Finish();
    void FinishTutorial();
    eng::Routine FinishCR();
    eng::Routine FinishTutorialCR();
    eng::Routine DisappearAllCars();

    // Rotation assist (RotationAssist.cpp).
    void AssistCharacterRotation();
    void StopAssistingCharacterRotation();
    float TimeToLand(float seconds);
    eng::Routine AssistCR(float startRotSpeed);
    bool IsAssisting() const { return assistRunning; }
    // The body's centre of mass (every part, weighted by mass): the point the prediction flies.
    eng::Vec3 MeanCenterOfMass() const;
    // The signed angle in radians from up to the landing attitude, in (-2*pi, 0].
    static float RemainingBackTurn(const eng::Vec3& up);
    // Signed angle from one up vector to the next about the world right axis (backward is negative).
    static float SignedTurn(const eng::Vec3& from, const eng::Vec3& to);
    // The rate the assist asks for with `remaining` seconds left; false when it gives up.
    static bool SteeringRate(float theta, float remaining, float cap, bool doubleFlips, bool controlEnabled, float& omega);
    // One frame of the assist's steering for a body with that up vector, `turned` radians turned
    // since the assist began and `remaining` seconds to the predicted touchdown: the spin rate,
    // or false when the assist gives up. The racer's assist steers by the same rule.
    // `lead`: how long before the touchdown the turn is aimed to be done (AssistLead).
    static bool AssistStepRate(const eng::Vec3& up, float turned, float remaining, float cap, bool doubleFlips, bool controlEnabled,
                               float& omega, float lead = kAssistLead);
    // How long before the predicted touchdown a body spinning at `spinRate` (radians per second)
    // is aimed to have come round: the usual lead while the spin is a single flip's, shorter as it
    // grows, so a fast double flip is not done early and left to spin on; never more than the
    // time left.
    static float AssistLead(float spinRate, float remaining);
    static constexpr float kAssistLead = 0.3f;
    // The turn is done and the body is held at the landing attitude until touchdown.
    static bool AssistHolds(const eng::Vec3& up, float turned, bool doubleFlips);
    static constexpr float kAssistDamper = 100;
    // The mass-weighted centre of `parts`, or the main body's own when none has mass. The racer's
    // prediction uses the same point.
    static eng::Vec3 MassCentre(const std::vector<eng::Handle<eng::Rigidbody>>& parts, eng::Rigidbody* mainBody, const eng::Vec3& fallback);
    // The assist's drive on a main body's configurable joint: spin rate and damper.
    static void SetAssistDrive(eng::Rigidbody* mainBody, float damper, float omega);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroySpecific() override;

    static void Reflect(eng::TypeBuilder<QX_Controller>& t);

private:
    eng::Engine& Engine() const { return gameObject->GetWorld().GetEngine(); }
    eng::ConfigurableJoint* AssistJoint() const;
    void SetAssistDrive(float damper, float omega);
    // Brakes every part's spin, not only the pelvis the drive holds, down to the fastest single
    // flip's (the push pose's cap).
    void BrakeWholeBody();
    void ApplyPose(const eng::AssetRef<Humanoid_PoseData>& pose, float strength);
    void SetState(PawnState s);
    void PlayJumpVoice();
    void OnFootLanded(const eng::Vec3& point);
    void LandOnFeet();
    void SetLandingSettle(bool on);
    bool settling = false;

    // The crouch before a jump: soft and slow, so the legs fold under the body's weight.
    static constexpr float kCrouchStrength = 500, kCrouchSpeed = 100;

    // The press was taken by the UI (a HUD button): it and the release that ends it are not the body's.
    bool PressTakenByUi() const;

    bool assistRunning = false;
    bool pressOnUi = false;
    bool airborne = false;     // no foot touched since the last take-off
    bool inLandingCrouch = false;  // the crouch held is the one a tucked landing settled into

    int landedToken = 0;
    std::vector<int> buttonTokens;
};
