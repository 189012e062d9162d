#include "game/ui/ScreenAutoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/LevelLoseUI.h"
#include "game/ui/LevelWinUI.h"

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
    // Refilled on every poll: the windows of an earlier scene are gone.
    loses.clear();
    engine.world.FindObjectsOfType<LevelLoseUI>(loses);
    for (LevelLoseUI* lose : loses)
        if (eng::Button* retry = lose->btn.Get(); retry && !lose->clicked && retry->IsInteractable()) return retry->gameObject;
    return nullptr;
}

void ScreenAutoPlayer::Update() {
    const double now = engine.time.unscaledTime;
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
