#include "game/ui/ScreenAutoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/player/QX_Controller.h"
#include "game/ui/GenderMenu.h"
#include "game/ui/LevelLoseUI.h"
#include "game/ui/LevelWinUI.h"
#include "game/ui/SettingsView.h"
#include "game/ui/TutorialSequence.h"

namespace {
eng::GameObject* Usable(eng::Button* b) { return b && b->IsInteractable() && b->gameObject->ActiveInHierarchy() ? b->gameObject : nullptr; }
}  // namespace

ScreenAutoPlayer& ScreenAutoPlayer::Install(eng::Engine& engine) {
    if (ScreenAutoPlayer* s = engine.GetSystem<ScreenAutoPlayer>()) return *s;
    return engine.AddSystem<ScreenAutoPlayer>(engine);
}

eng::GameObject* ScreenAutoPlayer::TapTarget() {
    if (LevelWinUI* win = LevelWinUI::Active()) {
        eng::GameObject* panel = win->mainPanel.Get();
        eng::Button* collect = win->collectCoinsButton.Get();
        if (panel && panel->ActiveInHierarchy() && collect && collect->IsInteractable()) return collect->gameObject;
    }
    if (GenderMenu* gender = engine.world.FindObjectOfType<GenderMenu>())
        if (eng::GameObject* male = Usable(gender->maleButton.Get())) return male;
    if (SettingsView* settings = engine.world.FindObjectOfType<SettingsView>(); settings && settings->Shown())
        if (eng::GameObject* back = Usable(settings->backButton.Get())) return back;
    // Refilled on every poll: the windows of an earlier scene are gone.
    loses.clear();
    engine.world.FindObjectsOfType<LevelLoseUI>(loses);
    for (LevelLoseUI* lose : loses)
        if (eng::Button* retry = lose->btn.Get(); retry && !lose->clicked && retry->IsInteractable()) return retry->gameObject;
    for (auto& target : extraTargets)
        if (eng::GameObject* go = target ? target(engine) : nullptr) return go;
    return StuckRestart();
}

// A body that has come to rest on its back or side gets nowhere however the finger goes; a
// person then taps the HUD's restart. Progress is the body's best distance toward the goal.
eng::GameObject* ScreenAutoPlayer::StuckRestart() {
    QX_Controller* qx = QX_Controller::Instance();
    eng::Rigidbody* body = qx ? qx->bodyMain.Get() : nullptr;
    if (!body || !qx->LevelStarted || qx->bDisableControl || qx->finalFlip || qx->reachedEnd || qx->restartBtn.empty()) {
        progressSince = -1;
        return nullptr;
    }
    const double now = engine.time.time;
    const float toward = qx->goalZ >= qx->startZ ? 1.0f : -1.0f;
    const float progress = toward * (body->transform().GetPosition().z - qx->startZ);
    if (progressSince < 0 || progress > bestProgress + kStuckProgress) {
        bestProgress = progress;
        progressSince = now;
        return nullptr;
    }
    if (now - progressSince < stuckSeconds) return nullptr;
    return Usable(qx->restartBtn.front().Get());
}

void ScreenAutoPlayer::FollowTutorial(double now) {
    TutorialSequence* tut = TutorialSequence::Active();
    if (!tut || !tut->interactive) return;
    int wanted = static_cast<int>(tut->wanted);
    if (wanted != asked || askedSince < 0) {
        asked = wanted;
        askedSince = now;
    }
    if (now - askedSince < tutorialReactionSeconds) return;
    const bool held = engine.input.GetMouseButton();
    if (tut->wanted == TutorialSequence::Wanted::hold && !held) engine.input.QueuePointerDown(tutorialPressPoint);
    else if (tut->wanted == TutorialSequence::Wanted::release && held) engine.input.QueuePointerUp(tutorialPressPoint);
}

void ScreenAutoPlayer::Update() {
    const double now = engine.time.unscaledTime;
    FollowTutorial(now);
    if (now < nextPoll) return;
    nextPoll = now + pollSeconds;
    eng::GameObject* target = TapTarget();
    if (!target) {
        seenSince = -1;
        return;
    }
    if (seen.Get() != target || seenSince < 0) {
        seen = target;
        seenSince = now;
        return;
    }
    // A screen waits for the finger to come up; a stuck body is given up on, so the hand lets go
    // of the body to reach the restart button.
    const bool restart = target == StuckRestart();
    if (now - seenSince < reactionSeconds || (engine.input.GetMouseButton() && !restart)) return;
    eng::UiSystem* ui = engine.GetSystem<eng::UiSystem>();
    if (!ui) return;
    if (auto point = ui->ClickPoint(target)) {
        if (engine.input.GetMouseButton()) engine.input.QueuePointerUp(engine.input.MousePosition());
        engine.input.QueuePointerDown(*point);
        engine.input.QueuePointerUp(*point);
        engine.trace.Emit("autoplay_tap", {{"object", target->name}});
    }
    seenSince = now + 10;  // one tap per screen; the screen changes or closes next
}
