/*
 * Ends a level or the tutorial for the player. Finish() takes control away, poses the body and
 * starts two routines that run side by side: one clears the cars, the other fades the HUD, carries
 * the body to the goal and waits for it to settle. That second routine leaves by one of three
 * exits: the race result, the win window, or a final flip with control handed back. The tutorial
 * has a shorter path that only poses the body and stands it up.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/ABTests.h"
#include "game/core/LevelManager.h"
#include "game/core/QX_GAME.h"
#include "game/player/GameCore.h"
#include "game/player/QX_Controller.h"
#include "game/publisher/Halyard.h"
#include "game/race/Car.h"
#include "game/race/GoalLine.h"
#include "game/ui/LevelEndHooks.h"
#include "game/ui/LevelWinUI.h"
#include "game/world/QX_CameraSystem.h"

namespace {
// Ignores null, so callers can pass a handle's Get() directly. The object stays active; only its
// alpha goes to 0.
void FadeOut(eng::GameObject* go, float seconds) {
    if (!go) return;
    eng::CanvasGroup* g = go->GetComponent<eng::CanvasGroup>();
    if (!g) g = go->AddComponent<eng::CanvasGroup>();
    eng::Tweens::Field(g, &eng::CanvasGroup::alpha, 0.0f, seconds);
}
// Looks the window up when it runs, not when it is handed over as a callback, so a window gone by
// then is skipped.
void ShowWinWindow() {
    if (LevelWinUI* ui = LevelWinUI::Active()) ui->ShowWindow();
}
}  // namespace

void QX_Controller::Finish() {
    eng::Engine& engine = Engine();
    reachedEnd = true;
    LevelEndHooks::PlaySound("victorySound", 1);
    StartRoutine(DisappearAllCars());
    const int level = LevelManager::instance() ? LevelManager::instance()->fakeLevelCounter : 0;
    Halyard::OnGameFinished(true, 0, std::to_string(level));
    // Must come before the body is posed and moved: a running assist routine would go on setting
    // the pelvis's spin rate every frame.
    StopAssistingCharacterRotation();
    bDisableControl = true;
    SetState(PawnState::def);
    if (MuscleController* m = muscleController.Get()) m->ApplyPose(prepareToJump, 100, 10);
    if (GoalLine* goal = GoalLine::Instance())
        if (eng::ParticleSystem* confetti = goal->confetti.Get()) confetti->Play();
    engine.trace.Emit("finish", {{"level", level}});
    StartRoutine(FinishCR());
}

// The outcome comes about 1.3 s after the start at the earliest (0.5 s of fading, 0.8 s of moving)
// and about 4.3 s at the latest, since the settling is capped at 3 s.
eng::Routine QX_Controller::FinishCR() {
    eng::Engine& engine = Engine();
    if (RZ_Helper* h = helper.Get()) h->HideHelpTexts();
    float elapsed = 0;
    if (GameCore* core = GameCore::Instance()) {
        if (eng::Image* bg = core->nextLevelBg.Get()) bg->color = {1, 233.0f / 255.0f, 0, 1};
        FadeOut(core->progressBarUI.Get(), 0.25f);
        if (eng::Text* t = core->levelTxt.Get()) FadeOut(t->gameObject, 0.25f);
        if (QX_GAME* game = QX_GAME::Instance())
            if (eng::Text* t = game->scoreText.Get()) FadeOut(t->gameObject, 0.25f);
        if (!ABTestIs(ABTests::changeTrickFinalFlip))
            if (eng::GameObject* menu = core->menu.Get()) {
                FadeOut(menu, 0.25f);
                // FadeOut() has just added a group if the menu had none, so there is one to find
                // here.
                eng::CanvasGroup* g = menu->GetComponent<eng::CanvasGroup>();
                // Alpha 0 alone would leave an invisible menu taking taps, so input is cut once
                // the fade has run. The handle covers a menu destroyed in between.
                eng::Tweens::DelayedCall(0.25f, [g = eng::Handle<eng::CanvasGroup>(g)] {
                    if (eng::CanvasGroup* c = g.Get()) c->interactable = c->blocksRaycasts = false;
                }, false);
            }
    }
    co_await eng::WaitForSeconds(0.5);

    if (MuscleController* m = muscleController.Get()) {
        m->poseData = defaultStand;
        m->Readpos();
    }
    GoalLine* goal = GoalLine::Instance();
    if (eng::Rigidbody* body = bodyMain.Get(); body && goal) {
        // Changed before the body turns kinematic and kept afterwards: the end of the move
        // restores only isKinematic.
        if (body->collisionDetectionMode == eng::CollisionDetectionMode::ContinuousDynamic)
            body->collisionDetectionMode = eng::CollisionDetectionMode::ContinuousSpeculative;
        // While kinematic, the body follows the tween without gravity or its joints pulling it off
        // the path.
        body->isKinematic = true;
        const eng::Vec3 g = goal->transform().GetPosition();
        eng::Handle<eng::Rigidbody> hb(body);
        eng::Handle<LegsManager> legs = legsManager;
        eng::Tweens::Move(body->gameObject, {g.x, g.y + 1.8f, g.z - 1.3f}, 0.8f).OnComplete([hb, legs] {
            if (eng::Rigidbody* b = hb.Get()) b->isKinematic = false;
            if (LegsManager* l = legs.Get()) l->SetLegsConstraint();
        });
        // Signed angle about the x axis that brings the body upright. A body lying toward +z has
        // up (0, 0, 1), the cross product points to -x, and the angle is -pi/2. The clamp keeps
        // rounding from pushing the cosine past 1, where acos gives NaN.
        const eng::Vec3 up = body->transform().Up();
        const float cosA = std::clamp(glm::dot(up, eng::kUp), -1.0f, 1.0f);
        const float sign = glm::dot(glm::cross(up, eng::kUp), eng::kRight) >= 0 ? 1.0f : -1.0f;
        const float angle = sign * std::acos(cosA);
        const eng::Quat start = body->transform().GetRotation();
        // Each step is computed from the starting rotation, so no error builds up, and it lasts as
        // long as the move.
        eng::Tweens::Virtual(0, angle, 0.8f, [hb, start](float a) {
            if (eng::Rigidbody* b = hb.Get()) b->transform().SetRotation(start * glm::angleAxis(a, eng::kRight));
        }).SetTarget(body->gameObject);
    }
    co_await eng::WaitForSeconds(0.8);

    // Waits until the root is slower than 0.1 m/s (0.01 squared). A missing root counts as still,
    // and the time limit lets a body that keeps jittering reach its result.
    while (true) {
        elapsed += static_cast<float>(engine.time.deltaTime);
        eng::Rigidbody* root = rootRB.Get();
        const float speed2 = root ? glm::dot(root->GetVelocity(), root->GetVelocity()) : 0;
        if (!(speed2 > 0.01f && elapsed <= 3)) break;
        co_await eng::NextFrame();
    }

    if (FlipComboHandlerBase* combo = flipComboHandler.Get()) combo->SetFootFlamesParticleEffect(0);
    if (MuscleController* m = muscleController.Get()) {
        m->poseData = defaultStand;
        m->Readpos();
    }
    if (goal)
        if (eng::Collider* wall = goal->invisibleWall.Get()) wall->isTrigger = false;

    // A race takes precedence over the final target. An unset racePlayerWon hook counts as not
    // won.
    if (PlayerHooks::RaceExists()) {
        if (QX_GAME* game = QX_GAME::Instance())
            if (RaceFinishWindowBase* w = game->RaceFinishWindow.Get()) w->Show(PlayerHooks::racePlayerWon && PlayerHooks::racePlayerWon());
        co_return;
    }
    if (!LevelEndHooks::HasFinalTarget()) {
        if (engine.app.platform == eng::Platform::Android) Halyard::ShowInterstitial(ShowWinWindow);
        else ShowWinWindow();
        co_return;
    }
    // With finalFlip set, AssistCharacterRotation() returns at once, so this last flip gets no
    // rotation assist.
    bDisableControl = false;
    finalFlip = true;
    if (QX_CameraSystem* cam = QX_CameraSystem::Instance()) cam->FinalFlipView();
    if (GameCore* core = GameCore::Instance())
        if (eng::Text* banner = core->finalFlip.Get()) {
            banner->gameObject->SetActive(true);
            banner->transform().SetLocalScale(eng::Vec3(0));
            eng::Tweens::Scale(banner->gameObject, 1.0f, 0.3f).SetEase(eng::Ease::OutBack);
        }
    engine.trace.Emit("final_flip", {});
    co_await eng::NextFrame();
}

// The first car goes after three waits, so ten cars take twelve. Cars created after the search are
// not touched.
eng::Routine QX_Controller::DisappearAllCars() {
    co_await eng::NextFrame();
    std::vector<Car*> found;
    gameObject->GetWorld().FindObjectsOfType<Car>(found);
    std::vector<eng::Handle<Car>> cars(found.begin(), found.end());
    co_await eng::NextFrame();
    // One car a frame, each gone before the next: a car that went meanwhile is skipped.
    for (auto& car : cars) {
        co_await eng::NextFrame();
        if (Car* c = car.Get()) c->Disappear();
    }
}

// The flag makes repeated calls harmless. Unlike Finish(), this leaves bDisableControl as it was.
void QX_Controller::FinishTutorial() {
    if (finishedTut) return;
    finishedTut = true;
    StopAssistingCharacterRotation();
    SetState(PawnState::def);
    if (MuscleController* m = muscleController.Get()) m->ApplyPose(prepareToJump, 100, 10);
    StartRoutine(FinishTutorialCR());
}

eng::Routine QX_Controller::FinishTutorialCR() {
    co_await eng::WaitForSeconds(0.5);
    if (MuscleController* m = muscleController.Get()) {
        m->poseData = defaultStand;
        m->Readpos();
    }
    // There is no move to a goal here, so the constraint is set directly instead of at the end of
    // a tween.
    if (LegsManager* l = legsManager.Get()) l->SetLegsConstraint();
}
