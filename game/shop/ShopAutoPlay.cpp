/*
 * Registers one target finder with ScreenAutoPlayer that returns the button to tap, or null when
 * neither shop screen offers one.
 */
#include "game/shop/ShopAutoPlay.h"

#include "engine/core/GameObject.h"
#include "game/core/QX_GAME.h"
#include "game/shop/RVSkinWindow.h"
#include "game/ui/ScreenAutoPlayer.h"

namespace game {
namespace {
eng::GameObject* Usable(eng::Button* b) { return b && b->IsInteractable() && b->gameObject->ActiveInHierarchy() ? b->gameObject : nullptr; }
}  // namespace

void InstallShopAutoPlay() {
    static bool done = false;
    // A second call would append the same finder again.
    if (done) return;
    done = true;
    ScreenAutoPlayer::extraTargets.push_back([](eng::Engine&) -> eng::GameObject* {
        QX_GAME* g = QX_GAME::Instance();
        if (!g) return nullptr;
        if (eng::GameObject* panel = g->newUnlockPanel.Get(); panel && panel->ActiveInHierarchy())
            if (eng::GameObject* b = Usable(g->useNowButton.Get())) return b;
        eng::GameObject* holder = g->rvSkinWindow.Get();
        RVSkinWindow* w = holder ? holder->GetComponentInChildren<RVSkinWindow>(true) : nullptr;
        if (!w || !w->IsShown()) return nullptr;
        // The order is the priority: after a reward both use-now and continue are showing, and
        // use-now wins. Hidden or non-interactable buttons are passed over.
        for (eng::Button* b : {w->useNowButton.Get(), w->unlockButton.Get(), w->continueButton.Get()})
            if (eng::GameObject* go = Usable(b)) return go;
        return nullptr;
    });
}
}  // namespace game
