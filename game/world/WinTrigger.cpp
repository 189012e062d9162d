/*
 * Filters the entering collider by tag and by the controller's death flag, prepares the win screen
 * and the time scale, then opens the window directly or through the interstitial call.
 */
#include "game/world/WinTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/Utils.h"
#include "game/player/GameCore.h"
#include "game/player/QX_Controller.h"
#include "game/publisher/Halyard.h"
#include "game/ui/LevelWinUI.h"

void WinTrigger::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject->tag != "Player") return;
    QX_Controller* controller = QX_Controller::Instance();
    if (controller && controller->bDeath) return;
    if (LevelWinUI* ui = LevelWinUI::Active()) ui->earnedCoinsAmount = 0;
    Utils::ResetTimeScale();
    if (GameCore* core = GameCore::Instance())
        if (eng::Text* banner = core->finalFlip.Get())
            eng::Tweens::Scale(banner->gameObject, 0.0f, 0.3f).SetEase(eng::Ease::InBack);
    // Captures nothing and looks the win screen up when it runs, so it does not depend on this
    // trigger still existing.
    auto show = [] {
        if (LevelWinUI* ui = LevelWinUI::Active()) ui->ShowWindow();
    };
    if (gameObject->GetWorld().GetEngine().app.platform == eng::Platform::Android) Halyard::ShowInterstitial(show);
    else show();
}
