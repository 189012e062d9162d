#include "game/ui/ScreenAutoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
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
    return nullptr;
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
    if (now - seenSince < reactionSeconds || engine.input.GetMouseButton()) return;
    eng::UiSystem* ui = engine.GetSystem<eng::UiSystem>();
    if (!ui) return;
    if (auto point = ui->ClickPoint(target)) {
        engine.input.QueuePointerDown(*point);
        engine.input.QueuePointerUp(*point);
        engine.trace.Emit("autoplay_tap", {{"object", target->name}});
    }
    seenSince = now + 10;  // one tap per screen; the screen changes or closes next
}
