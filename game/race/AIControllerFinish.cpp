// The racer's finish: control off, then the goal takes the body as it takes the player's,
// parked at the goal line's racer position, standing.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/QX_GAME.h"
#include "game/player/GameCore.h"
#include "game/race/AIController.h"
#include "game/race/GoalLine.h"

namespace {
// Fading needs a CanvasGroup, so one is added where it is missing. The object stays active at zero
// alpha.
void FadeOut(eng::GameObject* go, float seconds) {
    if (!go) return;
    eng::CanvasGroup* g = go->GetComponent<eng::CanvasGroup>();
    if (!g) g = go->AddComponent<eng::CanvasGroup>();
    eng::Tweens::Field(g, &eng::CanvasGroup::alpha, 0.0f, seconds);
}
}  // namespace

// The flags set here also hold off the other mechanics: bDisableControl makes LandOnFeet return
// early, reachedEnd keeps ReleasePlantedFeet from letting go of the feet, and leaving the pull
// state stops FixedUpdate from starting the assist again.
void AIController::Finish() {
    reachedEnd = true;
    StopAssistingCharacterRotation();
    bDisableControl = true;
    SetState(PawnState::def);
    if (MuscleController* m = muscleController.Get()) m->ApplyPose(prepareToJump, 100, 10);
    Engine().trace.Emit("racer_finish", {});
    StartRoutine(FinishCR());
}

// Runs in timed stages: fade the level's interface, wait half a second, stand the body up while
// moving it to its parking place, then let it come to rest before the flames go out and the
// standing pose is set once more.
eng::Routine AIController::FinishCR() {
    eng::Engine& engine = Engine();
    if (GameCore* core = GameCore::Instance()) {
        if (eng::Image* bg = core->nextLevelBg.Get()) bg->color = {1, 233.0f / 255.0f, 0, 1};
        FadeOut(core->progressBarUI.Get(), 0.25f);
        if (eng::Text* t = core->levelTxt.Get()) FadeOut(t->gameObject, 0.25f);
        if (QX_GAME* game = QX_GAME::Instance())
            if (eng::Text* t = game->scoreText.Get()) FadeOut(t->gameObject, 0.25f);
        if (eng::GameObject* menu = core->menu.Get()) {
            FadeOut(menu, 0.25f);
            eng::CanvasGroup* g = menu->GetComponent<eng::CanvasGroup>();
            // A faded menu can still take clicks, so its input is turned off when the fade ends.
            // The handle covers a menu destroyed in the meantime.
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
    eng::GameObject* park = goal ? goal->AIPosition.Get() : nullptr;
    if (eng::Rigidbody* body = bodyMain.Get(); body && park) {
        // The mode changes before the body turns kinematic, and this routine does not change it
        // back.
        if (body->collisionDetectionMode == eng::CollisionDetectionMode::ContinuousDynamic)
            body->collisionDetectionMode = eng::CollisionDetectionMode::ContinuousSpeculative;
        // Kinematic for the length of the move, so gravity and contacts don't pull against the
        // tween. The move's completion hands the body back to physics and only then constrains the
        // legs.
        body->isKinematic = true;
        const eng::Vec3 p = park->transform.GetPosition();
        eng::Handle<eng::Rigidbody> hb(body);
        eng::Handle<LegsManager> legs = legsManager;
        eng::Tweens::Move(body->gameObject, {p.x, p.y + 1.8f, p.z - 1.3f}, 0.8f).OnComplete([hb, legs] {
            if (eng::Rigidbody* b = hb.Get()) b->isKinematic = false;
            if (LegsManager* l = legs.Get()) l->SetLegsConstraint();
        });
        const eng::Vec3 up = body->transform().Up();
        // Rounding can push the dot product just past 1, where acos would give NaN, hence the
        // clamp.
        const float cosA = std::clamp(glm::dot(up, eng::kUp), -1.0f, 1.0f);
        // The sign picks the way back to upright about the right axis. A body tipped 90 degrees
        // toward +z has a cross product along -x, so it turns by -90 degrees.
        const float sign = glm::dot(glm::cross(up, eng::kUp), eng::kRight) >= 0 ? 1.0f : -1.0f;
        const float turn = sign * std::acos(cosA);
        const eng::Quat start = body->transform().GetRotation();
        eng::Tweens::Virtual(0, turn, 0.8f, [hb, start](float a) {
            if (eng::Rigidbody* b = hb.Get()) b->transform().SetRotation(start * glm::angleAxis(a, eng::kRight));
        }).SetTarget(body->gameObject);
    }
    // Matches the 0.8 s of both tweens, so the speed below is read about when the body is
    // released.
    co_await eng::WaitForSeconds(0.8);

    float elapsed = 0;
    while (true) {
        elapsed += static_cast<float>(engine.time.deltaTime);
        eng::Rigidbody* root = rootRB.Get();
        const float speed2 = root ? glm::dot(root->GetVelocity(), root->GetVelocity()) : 0;
        // Waits until the root moves at 0.1 units per second or slower (0.01 squared), but no
        // longer than 3 s. A missing root counts as still.
        if (!(speed2 > 0.01f && elapsed <= 3)) break;
        co_await eng::NextFrame();
    }
    if (FlipComboHandlerBase* combo = flipComboHandler.Get()) combo->SetFootFlamesParticleEffect(0);
    if (MuscleController* m = muscleController.Get()) {
        m->poseData = defaultStand;
        m->Readpos();
    }
}
