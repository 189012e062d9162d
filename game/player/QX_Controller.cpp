/*
 * Runs the flip as a small state machine fed by touch and by foot contact. Update passes input to
 * ProcessInput, which moves the body from def to prepare, then between push and pull; each change
 * goes through SetState and applies a pose to the muscles. FixedUpdate steers the spin and marks
 * the take-off, and the foot detector's event brings the body back to prepare or def in
 * LandOnFeet. The airborne flag links the last two: a landing counts only after a take-off. Awake
 * and Start must have gathered the parts, measured the level and subscribed to the foot first.
 */
#include "game/player/QX_Controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/ui/UiSystem.h"
#include "game/core/DataManager.h"
#include "game/core/LevelManager.h"
#include "game/core/Utils.h"
#include "game/core/ABTests.h"
#include "game/publisher/Halyard.h"
#include "game/publisher/RemoteRecords.h"
#include "game/player/ColliderHandler.h"
#include "game/player/GameCore.h"

// Exposes scene settings and callable methods by name; run-time state such as currentState and
// angle is left out. StartDelay is listed although Update counts it down, so the scene's value is
// the delay at the start.
void QX_Controller::Reflect(eng::TypeBuilder<QX_Controller>& t) {
    t.Field("bodyMain", &QX_Controller::bodyMain)
        .Field("rootRB", &QX_Controller::rootRB)
        .Field("flipComboHandler", &QX_Controller::flipComboHandler)
        .Field("leg", &QX_Controller::leg)
        .Field("helper", &QX_Controller::helper)
        .Field("legsManager", &QX_Controller::legsManager)
        .Field("muscleController", &QX_Controller::muscleController)
        .Field("defaultStand", &QX_Controller::defaultStand)
        .Field("prepareToJump", &QX_Controller::prepareToJump)
        .Field("pushPose", &QX_Controller::pushPose)
        .Field("pullPose", &QX_Controller::pullPose)
        .Field("landingCrouch", &QX_Controller::landingCrouch)
        .Field("landingStand", &QX_Controller::landingStand)
        .Field("landingPushMultiplier", &QX_Controller::landingPushMultiplier)
        .Field("landingDrag", &QX_Controller::landingDrag)
        .Field("inputArea", &QX_Controller::inputArea)
        .Field("playingArea", &QX_Controller::playingArea)
        .Field("playingAreaTest", &QX_Controller::playingAreaTest)
        .Field("restartBtn", &QX_Controller::restartBtn)
        .Field("howToPlayBtn", &QX_Controller::howToPlayBtn)
        .Field("howToPlayCloseBtn", &QX_Controller::howToPlayCloseBtn)
        .Field("slowMoBtn", &QX_Controller::slowMoBtn)
        .Field("howToPlayWindow", &QX_Controller::howToPlayWindow)
        .Field("slowMotionTag", &QX_Controller::slowMotionTag)
        .Field("projectedTrajectoryLineRenderer", &QX_Controller::projectedTrajectoryLineRenderer)
        .Field("usesCharacterRotationAssist", &QX_Controller::usesCharacterRotationAssist)
        .Field("cameraController", &QX_Controller::cameraController)
        .Field("cameraRotationPositionParent", &QX_Controller::cameraRotationPositionParent)
        .Field("cameraRotationAnimator", &QX_Controller::cameraRotationAnimator)
        .Field("skinMeshesParent", &QX_Controller::skinMeshesParent)
        .Field("PlayerBooster", &QX_Controller::PlayerBooster)
        .Field("bDeleteSaves", &QX_Controller::bDeleteSaves)
        .Field("StartDelay", &QX_Controller::StartDelay)
        .Method("Push", &QX_Controller::Push)
        .Method("Pull", &QX_Controller::Pull)
        .Method("SlowMoBtnClick", &QX_Controller::SlowMoBtnClick)
        .Method("Restart", &QX_Controller::Restart)
        .Method("Death", &QX_Controller::Death)
        .Method("ShowHowToPlayWindow", &QX_Controller::ShowHowToPlayWindow)
        .Method("CloseHowToPlayWindow", &QX_Controller::CloseHowToPlayWindow)
        .Method("HideAllLevelInfo", &QX_Controller::HideAllLevelInfo)
        .Method("ShowAllLevelInfo", &QX_Controller::ShowAllLevelInfo)
        .Method("Finish", &QX_Controller::Finish)
        .Method("FinishTutorial", &QX_Controller::FinishTutorial)
        .Method("StopAssistingCharacterRotation", &QX_Controller::StopAssistingCharacterRotation);
}

namespace {
// Takes one concrete collider type per call, so Awake calls it four times and the list ends up
// grouped as boxes, spheres, capsules and meshes.
template <class C>
void AppendColliders(eng::GameObject* root, std::vector<eng::Handle<eng::Collider>>& out) {
    for (C* c : Utils::GetAllChildrenWithComponent<C>(root)) out.emplace_back(c);
}

const char* StateName(PawnState s) {
    switch (s) {
        case PawnState::def: return "def";
        case PawnState::prepare: return "prepare";
        case PawnState::push: return "push";
        case PawnState::pull: return "pull";
    }
    // Reached only by a value outside the four cases; the text goes to the trace.
    return "?";
}
}  // namespace

void QX_Controller::Awake() {
    AppendColliders<eng::BoxCollider>(gameObject, collidersList);
    AppendColliders<eng::SphereCollider>(gameObject, collidersList);
    AppendColliders<eng::CapsuleCollider>(gameObject, collidersList);
    AppendColliders<eng::MeshCollider>(gameObject, collidersList);

    // The listeners hold a handle instead of a bare this pointer and test it on each click, so a
    // button that outlives the controller does nothing.
    eng::Handle<QX_Controller> self(this);
    for (auto& b : restartBtn)
        if (eng::Button* button = b.Get()) button->onClick.AddListener([self] { if (self) self->Restart(); });
    if (eng::Button* b = howToPlayBtn.Get()) b->onClick.AddListener([self] { if (self) self->ShowHowToPlayWindow(); });
    if (eng::Button* b = howToPlayCloseBtn.Get()) b->onClick.AddListener([self] { if (self) self->CloseHowToPlayWindow(); });
    if (eng::Button* b = slowMoBtn.Get()) b->onClick.AddListener([self] { if (self) self->SlowMoBtnClick(); });
    if (eng::GameObject* line = projectedTrajectoryLineRenderer.Get()) line->SetActive(false);

    // The parts whose locks moving platforms lift: the combo handler's floor relays, or, with
    // no combo handler in the scene, every relay on the body.
    std::vector<eng::Handle<ColliderHandler>> relays;
    if (FlipComboHandlerBase* combo = flipComboHandler.Get()) {
        relays = combo->hitFloorColliderHandlersList;
    } else {
        std::vector<ColliderHandler*> found;
        gameObject->GetComponentsInChildren<ColliderHandler>(found, true);
        relays.assign(found.begin(), found.end());
    }
    // Records each part's constraints as they stand at load, which ToggleConstraints needs to put
    // them back after lifting them. Relays without a Rigidbody on their object are passed over.
    for (auto& r : relays)
        if (ColliderHandler* h = r.Get())
            if (auto* rb = h->gameObject->GetComponent<eng::Rigidbody>()) rigidbodyConstraintsList.push_back({rb, rb->constraints});

    comPos.reserve(4);
    ups.reserve(4);
    comVels.reserve(2);
}

void QX_Controller::Start() {
    eng::Engine& engine = Engine();
    GameCore* core = GameCore::Instance();
    if (LevelManager* lm = LevelManager::instance(); lm && core) {
        // The counter starts one below the number shown: 0 is displayed as level 1. Restart and
        // Death report the counter itself.
        int n = lm->fakeLevelCounter + 1;
        core->SetLevelTexts(n);
    }
    engine.time.targetFrameRate = 60;
    startZ = bodyMain ? bodyMain->transform().GetPosition().z : transform().GetPosition().z;
    eng::GameObject* goal = gameObject->GetWorld().Find("GoalLine");
    // Without a GoalLine object the goal falls on the start, so levelLength is 0 and Update leaves
    // the progress untouched instead of dividing by zero.
    goalZ = goal ? goal->transform.GetPosition().z : startZ;
    levelLength = std::fabs(goalZ - startZ);
    finalFlip = false;
    bSlowMo = false;
    // The time scale belongs to the engine and not to this scene object, so slow motion from
    // before a reload could otherwise carry over while bSlowMo says it is off.
    engine.time.timeScale = 1;
    if (bDeleteSaves) engine.prefs.DeleteAll();
    if (MuscleController* m = muscleController.Get()) {
        m->SetMuscleStrength(MuscleController::defaultMuscleStrength);
        m->SetMuscleSpeed(1);
    }
    Halyard::ShowBanner();
    LevelManager* lm = LevelManager::instance();
    if (lm && lm->onTutorialLevel) {
        if (PlayerHooks::hideAllMenuButtons) PlayerHooks::hideAllMenuButtons();
        HideAllLevelInfo();
    } else {
        ShowAllLevelInfo();
    }
    if (FootLanderDetector* foot = leg.Get()) {
        eng::Handle<QX_Controller> self(this);
        // The token is kept because OnDestroySpecific needs it to remove this listener from the
        // foot.
        landedToken = foot->OnLanded.Subscribe([self](eng::Vec3 p) {
            if (self) self->OnFootLanded(p);
        });
    }
}

void QX_Controller::OnDestroySpecific() {
    if (FootLanderDetector* foot = leg.Get()) foot->OnLanded.Unsubscribe(landedToken);
}

void QX_Controller::Update() {
    eng::Engine& engine = Engine();
    // Progress is the way covered toward the goal: a body moving back (or behind the start)
    // shrinks the bar instead of filling it as a plain distance from the start would.
    if (GameCore* core = GameCore::Instance(); core && bodyMain && levelLength > 0) {
        // The sign makes progress positive toward the goal whichever way the level runs. With
        // startZ 2 and goalZ -8 the length is 10: a body at z -3 has covered 5, giving 0.5, while
        // one at z 4 gives -0.2, which is clamped to 0.
        const float along = (bodyMain->transform().GetPosition().z - startZ) * (goalZ >= startZ ? 1.0f : -1.0f);
        core->SetProgress(std::clamp(along / levelLength, 0.0f, 1.0f));
    }
    // While the delay runs, input and the developer keys are both skipped, but the progress above
    // is still updated. The frame that uses up the delay returns too, so input begins on the one
    // after. The default 0.2 lasts about 12 frames at 60 per second.
    if (StartDelay > 0) {
        StartDelay -= static_cast<float>(engine.time.deltaTime);
        return;
    }
    if (PlayerHooks::RaceExists() && PlayerHooks::raceCountingDown && PlayerHooks::raceCountingDown()) return;
    // Until the level starts only a press matters. Afterwards each frame is processed, because
    // holds, releases and the torso angle need it as well.
    if (LevelStarted || engine.input.GetMouseButtonDown(0)) ProcessInput();

    const eng::Input& in = engine.input;
    if (in.GetKeyDown("R")) engine.scenes.LoadScene(engine.scenes.ActiveScene().buildIndex);
    // Cuts the muscles and frees the body, leaving currentState as it was.
    if (in.GetKeyDown("H")) {
        if (MuscleController* m = muscleController.Get()) {
            m->SetMuscleStrength(0);
            m->SetBodyFree();
        }
    }
    if (in.GetKeyDown("K") && PlayerHooks::openChestRoom) PlayerHooks::openChestRoom();
    if (in.GetKeyDown("T")) engine.time.timeScale = 0.6;
    if (in.GetKeyDown("U")) engine.time.timeScale = 1;
}

void QX_Controller::FixedUpdate() {
    const eng::Input& in = Engine().input;
    // Physics steps run before the frame's input handling, so a press of this frame is judged here too.
    const bool uiPress = in.GetMouseButtonDown(0) ? PressTakenByUi() : pressOnUi;
    // With control on, the held finger runs the assist and its release stops it. With control off,
    // a body still tucked goes on being steered without a finger; Death sets the state to def, so
    // a dead body is not.
    if (!bDisableControl) {
        if (!uiPress && in.GetMouseButton(0)) AssistCharacterRotation();
        if (!uiPress && in.GetMouseButtonUp(0)) StopAssistingCharacterRotation();
    } else if (currentState == PawnState::pull) {
        AssistCharacterRotation();
    }
    // OnFootLanded clears airborne, so a take-off is detected once per jump. Without a foot
    // detector there is no take-off to detect and no landing event either.
    if (airborne || !leg) return;
    // Take-off: neither the watched foot nor anything near it touches the floor any more.
    // A tuck may come before the feet are clear of the floor: the jump is in the air either way.
    bool jumping = currentState == PawnState::push || currentState == PawnState::pull;
    if (jumping && !leg->bCollide && !leg->bHitFloor) {
        airborne = true;
        // Feet a landing planted push the jump off where the body leans, and let go in the air.
        if (LegsManager* legs = legsManager.Get()) legs->DisableConstraint();
    }
}

// Chooses the touch rectangles by phase. The press that starts the level is judged by inputArea,
// since LevelStarted is still false, but its release by playingArea. The remote setting replaces
// both with playingAreaTest. An empty list accepts no touch.
bool QX_Controller::InsideInputArea() const {
    const eng::Engine& engine = Engine();
    const std::vector<ScreenRect>* rects = LevelStarted ? &playingArea : &inputArea;
    if (auto config = Halyard::GetItem<BackflipConfig>(); config && config->increaseInputArea) rects = &playingAreaTest;
    eng::Vec2 p = engine.input.MousePosition();
    auto w = static_cast<float>(engine.app.screenWidth), h = static_cast<float>(engine.app.screenHeight);
    for (const ScreenRect& r : *rects)
        if (r.Contains(p, w, h)) return true;
    return false;
}

// Without a UI system no press is claimed, so touches go to the body.
bool QX_Controller::PressTakenByUi() const {
    const eng::UiSystem* ui = Engine().GetSystem<eng::UiSystem>();
    return ui && ui->IsPointerOverUI();
}

void QX_Controller::ProcessInput() {
    eng::Engine& engine = Engine();
    // The UI sees a touch first: a tap on a HUD button never crouches or jumps the body.
    if (engine.input.GetMouseButtonDown(0)) pressOnUi = PressTakenByUi();
    // Comes after pressOnUi is refreshed, so the flag describes the latest press even if control
    // returns while the finger is down.
    if (bDisableControl) return;
    if (RZ_Helper* h = helper.Get()) {
        eng::Vec3 up = h->Up();
        // The clamp matters because rounding can push the dot product just past 1, where acos
        // gives NaN. The cross product's x supplies the sign: an up vector of about (0, 0.87, 0.5)
        // leans toward +z and gives 30 degrees, and (0, 0.87, -0.5) gives -30.
        angle = std::acos(glm::clamp(glm::dot(eng::kUp, up), -1.0f, 1.0f)) * eng::kRad2Deg;
        if (glm::cross(eng::kUp, up).x < 0) angle = -angle;
    }
    const eng::Input& in = engine.input;
    if (in.GetMouseButtonDown(0)) {
        if (pressOnUi || !InsideInputArea()) return;
        // Before a race has started, a press only asks for the countdown. LevelStarted stays
        // false, so the press that follows the start still counts as the first and may charge the
        // booster.
        if (PlayerHooks::RaceExists() && !(PlayerHooks::raceStarted && PlayerHooks::raceStarted())) {
            if (PlayerHooks::startRaceCountdown) PlayerHooks::startRaceCountdown();
            return;
        }
        if (!LevelStarted) {
            // Boosting is decided at the first press alone; later presses clear it, so a boost
            // belongs to the opening jump.
            Boosting = PlayerBooster && PlayerBooster->CanBoost();
            LevelStarted = true;
        } else {
            Boosting = false;
        }
        if (PlayerHooks::hideUpgradeCanvas) PlayerHooks::hideUpgradeCanvas();
        if (PlayerHooks::lightImpact) PlayerHooks::lightImpact();
        // A press in push tucks the body at once, even if the feet have not yet left the floor.
        if (currentState == PawnState::push) {
            Pull();
            return;
        }
        // A press can find the body already crouched, for example when the previous release fell
        // outside the playing area. The crouch is kept and the next accepted release jumps from
        // it.
        if (currentState == PawnState::prepare || currentState == PawnState::pull) return;
        if (LegsManager* legs = legsManager.Get()) legs->DisableConstraint();
        // This crouch starts from a stand, so the push out of it must not get
        // landingPushMultiplier.
        inLandingCrouch = false;
        SetState(PawnState::prepare);
        if (MuscleController* m = muscleController.Get()) m->ApplyPose(prepareToJump, kCrouchStrength, kCrouchSpeed);
    } else if (in.GetMouseButtonUp(0) && !pressOnUi && InsideInputArea()) {
        if (PlayerHooks::mediumImpact) PlayerHooks::mediumImpact();
        // The crouch jumps and the tuck stretches, both through Push. In def or push a release
        // gives the haptic pulse and changes no pose.
        if (currentState == PawnState::prepare || currentState == PawnState::pull) {
            if (PlayerHooks::showDefaultMenu) PlayerHooks::showDefaultMenu();
            Push();
        }
    } else if (in.GetMouseButton(0) && !pressOnUi && Boosting) {
        // Runs on each later frame of the first hold, until Push clears Boosting.
        if (PlayerBoosterBase* b = PlayerBooster.Get()) b->Boost();
    }
}

void QX_Controller::SetState(PawnState s) {
    // Ends the landing drag on each state change. Code that wants the drag must therefore turn it
    // on after calling SetState, as LandOnFeet does.
    SetLandingSettle(false);
    currentState = s;
    Engine().trace.Emit("pose", {{"state", StateName(s)}});
}

void QX_Controller::ApplyPose(const eng::AssetRef<Humanoid_PoseData>& pose, float strength) {
    if (MuscleController* m = muscleController.Get()) m->ApplyPose(pose, strength);
}

// Serves both the jump from a crouch and the stretch out of a tuck. The strength starts from the
// pose and is multiplied by each factor that applies: 1000 with a double-flip factor of 1.2 and a
// landing factor of 1.5 gives 1800.
void QX_Controller::Push() {
    SetState(PawnState::push);
    FlipComboHandlerBase* combo = flipComboHandler.Get();
    // The handler is told before its fields are read, so a change it makes to doingDoubleFlips
    // counts for this push.
    if (combo) combo->OnStateChangeToPush();
    float strength = pushPose ? pushPose->muscleStrength : MuscleController::defaultMuscleStrength;
    if (combo && combo->doingDoubleFlips) strength *= combo->doubleFlipsMuscleStrengthMultiplier;
    if (inLandingCrouch) strength *= landingPushMultiplier;
    // Cleared once used: a later stretch in the same flight is not strengthened again.
    inLandingCrouch = false;
    if (Boosting) {
        if (PlayerBoosterBase* b = PlayerBooster.Get()) {
            strength *= b->BoostAugment();
            b->StopChargeEffect();
            b->StartTrailEffect();
        }
    }
    Boosting = false;
    ApplyPose(pushPose, strength);
    StopAssistingCharacterRotation();
    // A frozen body makes no jump sound.
    if (!(muscleController && muscleController->frozen)) PlayJumpVoice();
}

void QX_Controller::Pull() {
    SetState(PawnState::pull);
    if (FlipComboHandlerBase* combo = flipComboHandler.Get()) combo->OnStateChangeToPull();
    // The tuck uses its pose's own strength; the double-flip, landing and booster factors apply to
    // pushes alone.
    ApplyPose(pullPose, pullPose ? pullPose->muscleStrength : MuscleController::defaultMuscleStrength);
}

void QX_Controller::PlayJumpVoice() {
    if (!PlayerHooks::playSound) return;
    DataManager* data = DataManager::instance();
    if (!data || !data->skinSettings) return;
    const std::vector<std::string>& clips = data->skinSettings->GetSkinJumpVoiceAudioClips(data->currentSkin.get());
    if (clips.empty()) return;
    eng::Random& random = Engine().random;
    // The index relies on the integer Range leaving out its upper bound: three clips need 0, 1 or
    // 2. The empty list has already returned above.
    const std::string& clip = clips[static_cast<size_t>(random.Range(0, static_cast<int>(clips.size())))];
    float volume = random.Range(0.9f, 1.1f);
    PlayerHooks::playSound(clip, true, volume, bodyMain ? bodyMain->gameObject : gameObject);
}

void QX_Controller::SlowMoBtnClick() {
    // Listeners run before the switch, so they still see the old bSlowMo and time scale.
    OnSlowMoClick.Invoke();
    eng::Engine& engine = Engine();
    if (!bSlowMo) {
        if (eng::GameObject* tag = slowMotionTag.Get()) tag->SetActive(true);
        engine.time.timeScale = 0.6;
    } else {
        if (eng::GameObject* tag = slowMotionTag.Get()) tag->SetActive(false);
        engine.time.timeScale = 1;
    }
    bSlowMo = !bSlowMo;
}

void QX_Controller::Restart() {
    eng::Handle<QX_Controller> self(this);
    // The restart may run later, as an interstitial's callback, so it captures a handle and gives
    // up if the controller is gone by then. The run is reported as not won before the scene is
    // reloaded.
    auto doRestart = [self] {
        QX_Controller* c = self.Get();
        if (!c) return;
        eng::Engine& engine = c->Engine();
        LevelManager* lm = LevelManager::instance();
        std::string level = std::to_string(lm ? lm->fakeLevelCounter : 0);
        DataManager* data = DataManager::instance();
        Halyard::OnGameFinished(false, data ? data->currentScore : 0, level);
        engine.scenes.LoadScene(engine.scenes.ActiveScene().buildIndex);
        if (PlayerHooks::playCue) PlayerHooks::playCue("click", 1);
    };
    // Players in this cohort get the interstitial, which is handed the restart to run; for the
    // others it runs at once.
    if (CohortIs("RestartFS")) Halyard::ShowInterstitial(doRestart, false, std::string("Restart"));
    else doRestart();
}

void QX_Controller::Death() {
    eng::Engine& engine = Engine();
    LevelManager* lm = LevelManager::instance();
    DataManager* data = DataManager::instance();
    Halyard::OnGameFinished(false, data ? data->currentScore : 0, std::to_string(lm ? lm->fakeLevelCounter : 0));
    bDeath = true;
    // With control off, a foot that touches down after the death is traced but no longer plants
    // the feet or applies a landing pose.
    bDisableControl = true;
    SetState(PawnState::def);
    if (MuscleController* m = muscleController.Get()) {
        // A strength of 1 against the crouch's 500 leaves the muscles next to no hold, so the body
        // collapses.
        m->SetMuscleStrength(1);
        m->SetMuscleSpeed(10);
    }
    if (RZ_Helper* h = helper.Get()) h->HideHelpTexts();
    if (GameCore* core = GameCore::Instance()) core->ShowLoseWindow();
    if (PlayerHooks::playCue) PlayerHooks::playCue("lose", 0.5f);
    engine.trace.Emit("death");
}

void QX_Controller::ShowHowToPlayWindow() {
    if (eng::GameObject* w = howToPlayWindow.Get()) w->SetActive(true);
    // This stops touches, not physics: a body in the air flies on, and if tucked FixedUpdate keeps
    // steering it.
    bDisableControl = true;
}

void QX_Controller::CloseHowToPlayWindow() {
    if (eng::GameObject* w = howToPlayWindow.Get()) w->SetActive(false);
    bDisableControl = false;
}

// Off lifts the constraints of the parts recorded in Awake; on restores each part's own recorded
// value, not a common one.
void QX_Controller::ToggleConstraints(bool on) {
    for (RigidbodyConstraint& rc : rigidbodyConstraintsList)
        if (eng::Rigidbody* rb = rc.rigidbody.Get()) rb->constraints = on ? rc.originalConstraint : eng::RigidbodyConstraints::None;
}

// Sets all the gathered colliders alike; unlike the constraints, no earlier state is remembered.
void QX_Controller::ToggleColliders(bool on) {
    for (auto& h : collidersList)
        if (eng::Collider* c = h.Get()) c->SetEnabled(on);
}

void QX_Controller::HideAllLevelInfo() {
    // The level info is split between GameCore and the hook's texts and coin images, so both are
    // switched together.
    if (GameCore* core = GameCore::Instance()) core->SetLevelInfoVisible(false);
    if (PlayerHooks::setLevelInfoVisible) PlayerHooks::setLevelInfoVisible(false);
}

void QX_Controller::ShowAllLevelInfo() {
    if (GameCore* core = GameCore::Instance()) core->SetLevelInfoVisible(true);
    if (PlayerHooks::setLevelInfoVisible) PlayerHooks::setLevelInfoVisible(true);
}

void QX_Controller::OnFootLanded(const eng::Vec3& point) {
    // Foot contacts before a take-off, such as those while standing or crouching, are not
    // landings. The flag is cleared before control is checked, so one flight yields one landing
    // even when control is off.
    if (!airborne) return;
    airborne = false;
    Engine().trace.Emit("feet_landed", {{"x", point.x}, {"y", point.y}, {"z", point.z}});
    if (!bDisableControl) LandOnFeet();
}

// A landing is where the next jump starts, so the feet plant as they do on the start platform.
// Landing in the held tuck is the crouch before a jump: the upright helper leans it while the
// finger stays down and the release jumps from it. Landing stretched with the finger up is a
// stand: the body rises and the next press crouches as at the start.
void QX_Controller::LandOnFeet() {
    // Both the stand and the held crouch are squared to flat soles: how the feet happened to
    // land must not decide how far the body leans over them.
    if (LegsManager* legs = legsManager.Get()) legs->PlantFeet();
    MuscleController* m = muscleController.Get();
    if (currentState == PawnState::pull) {
        SetState(PawnState::prepare);
        // Makes the next Push apply landingPushMultiplier. The state is prepare although no new
        // press came, so lifting the finger is enough to jump.
        inLandingCrouch = true;
        // The landing crouch brings its own strength. Without one, the soft crouch before a jump
        // is used with its fixed strength and speed.
        if (m && landingCrouch) m->ApplyPose(landingCrouch, landingCrouch->muscleStrength);
        else if (m) m->ApplyPose(prepareToJump, kCrouchStrength, kCrouchSpeed);
        // Must follow SetState, which has just switched the drag off.
        SetLandingSettle(true);
    } else if (currentState == PawnState::push) {
        // In def the release of a finger does nothing to the body, and the next press crouches it.
        SetState(PawnState::def);
        if (m && landingStand) m->ApplyPose(landingStand, landingStand->muscleStrength);
        else if (m) m->ApplyPose(defaultStand, MuscleController::defaultMuscleStrength, 1);
        SetLandingSettle(true);
    }
}

// The muscles alone cannot take a landing's forward speed out of a body on planted soles fast
// enough: it pitches on over its feet, in the stand and in the held crouch alike. Drag on every
// part while the feet stay planted lets the landing die in the body, until the next pose switch
// (a jump, a crouch, a death) ends it.
void QX_Controller::SetLandingSettle(bool on) {
    // SetState asks for off at each change, so this test keeps the body's drag from being written
    // when no landing is settling.
    if (on == settling) return;
    settling = on;
    if (MuscleController* m = muscleController.Get()) m->SetBodyDrag(on ? landingDrag : 0);
}
