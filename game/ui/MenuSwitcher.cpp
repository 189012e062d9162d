/*
 * Switches groups of menu objects on and off by the level counter and the AdvancedShop test. Start
 * sets the opening state, ShowDefault the state once play has begun, and HideAllButtons turns off
 * the default group alone. The installed hooks let player code reach the last two without holding
 * a MenuSwitcher.
 */
#include "game/ui/MenuSwitcher.h"

#include "engine/core/GameObject.h"
#include "game/core/ABTests.h"
#include "game/core/LevelManager.h"
#include "game/player/PlayerLinks.h"

namespace {
void SetAll(std::vector<eng::Handle<eng::GameObject>>& list, bool active) {
    for (auto& h : list)
        if (eng::GameObject* go = h.Get()) go->SetActive(active);
}
}  // namespace

void AnimatedShopButton::Set(bool shown) {
    if (eng::GameObject* t = Text.Get()) t->SetActive(shown);
    if (eng::Animator* a = Anim.Get()) {
        a->SetBool("Hide", !shown);
        a->SetBool("Show", shown);
    }
    if (eng::GameObject* s = Shine.Get()) s->SetActive(shown);
}

bool MenuSwitcher::DefaultDue() const {
    LevelManager* lm = LevelManager::instance();
    return lm && lm->fakeLevelCounter >= kDefaultFromLevel;
}

void MenuSwitcher::Start() {
    if (eng::GameObject* r = ResetButton.Get()) r->SetActive(false);
    // Outside the cohort, due default buttons appear here. Inside it the next branch hides them
    // again until ShowDefault.
    if (DefaultDue()) SetAll(Default, true);
    if (ABTestIs(ABTests::AdvancedShop)) {
        SetAll(Default, false);
        LevelManager* lm = LevelManager::instance();
        // Counters up to 2 hide the new buttons; from 3 on they keep the state they had.
        if (!lm || lm->fakeLevelCounter <= 2) SetAll(NewShopButtons, false);
    } else {
        SetAll(NewShopButtons, false);
    }
}

void MenuSwitcher::ShowDefault() {
    if (ABTestIs(ABTests::AdvancedShop) && DefaultDue()) SetAll(Default, true);
    SetAll(NewShopButtons, false);
    if (eng::GameObject* r = ResetButton.Get()) r->SetActive(true);
}

void MenuSwitcher::ShowAllButtons() {
    for (auto& b : ShopButtons)
        if (AnimatedShopButton* s = b.Get()) s->Show();
}

void MenuSwitcher::HideAllButtons() { SetAll(Default, false); }

// The hooks look the instance up at each call, so they do nothing when there is none.
void InstallMenuHooks() {
    PlayerHooks::showDefaultMenu = [] {
        if (MenuSwitcher* m = MenuSwitcher::Instance()) m->ShowDefault();
    };
    PlayerHooks::hideAllMenuButtons = [] {
        if (MenuSwitcher* m = MenuSwitcher::Instance()) m->HideAllButtons();
    };
}
