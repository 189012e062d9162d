/*
 * Connects the two buttons to their ads and reports each opening of the window once. Both ad
 * callbacks look up LevelManager when they run and capture nothing, so they do not depend on this
 * window still being alive.
 */
#include "game/ui/LevelLoseUI.h"

#include "engine/core/GameObject.h"
#include "game/core/LevelManager.h"
#include "game/publisher/Halyard.h"
#include "game/ui/LevelEndHooks.h"

void LevelLoseUI::Awake() {
    if (eng::Button* b = btn.Get()) b->onClick.AddListener([self = eng::Handle<LevelLoseUI>(this)] {
            if (LevelLoseUI* ui = self.Get()) ui->OnClick();
        });
    if (eng::GameObject* skip = Skipbutton.Get()) {
        skip->SetActive(false);
        // The listener is added while the button is hidden, so OnEnable only has to show it.
        if (auto* b = skip->GetComponent<eng::Button>()) b->onClick.AddListener([self = eng::Handle<LevelLoseUI>(this)] {
                if (LevelLoseUI* ui = self.Get()) ui->OnSkipLevel();
            });
    }
}

void LevelLoseUI::OnEnable() {
    // OnEnable just raises the flag; Update clears it before reporting, which gives one event for
    // each enabling.
    announce = true;
    if (eng::GameObject* skip = Skipbutton.Get(); skip && offerSkip) skip->SetActive(true);
}

void LevelLoseUI::Update() {
    if (!announce) return;
    announce = false;
    gameObject->GetWorld().GetEngine().trace.Emit("lose_window", {});
}

void LevelLoseUI::OnClick() {
    if (clicked) return;
    LevelEndHooks::PlaySound("clickSound");
    Halyard::ShowInterstitial([] {
        if (LevelManager* flow = LevelManager::instance()) flow->RestartLevel();
    });
    clicked = true;
}

void LevelLoseUI::OnSkipLevel() {
    LevelEndHooks::PlaySound("clickSound");
    Halyard::ShowRewardedVideo(
        [](bool completed) {
            // An unfinished video changes nothing here, and the level is not skipped.
            if (!completed) return;
            if (LevelManager* flow = LevelManager::instance()) flow->LoadNextLevel();
        },
        "Skip_level");
}
