/*
 * Registers the UI component types with the engine's reflection in one place, from the win and
 * lose screens to the menus and tutorials. It then connects the UI to code that does not call it
 * directly, through the menu hooks and a callback on LevelManager. A new component of this kind
 * needs its header included above and a line in the list.
 */
#include "game/ui/UiGameTypes.h"

#include "game/core/LevelManager.h"
#include "game/ui/AsianLanguageFontReplacer.h"
#include "game/ui/GamifiedRVButton.h"
#include "game/ui/GenderMenu.h"
#include "game/ui/ImageFlash.h"
#include "game/ui/LevelLoseUI.h"
#include "game/ui/LevelWinUI.h"
#include "game/ui/MenuSwitcher.h"
#include "game/ui/OptionsWindow.h"
#include "game/ui/PauseManager.h"
#include "game/ui/SettingsView.h"
#include "game/ui/ShineEffects.h"
#include "game/ui/TextFlash.h"
#include "game/ui/TutorialHints.h"
#include "game/ui/TutorialMain.h"
#include "game/ui/TutorialSequence.h"

namespace game {

void RegisterUiGameTypes() {
    eng::RegisterType<MultiplierGroup>();
    eng::RegisterType<LevelWinUI>();
    eng::RegisterType<GamifiedRVButton>();
    eng::RegisterType<TextFlash>();
    eng::RegisterType<ImageFlash>();
    eng::RegisterType<LevelLoseUI>();
    eng::RegisterType<GenderMenu>();
    eng::RegisterType<SettingsView>();
    eng::RegisterType<MenuView>();
    eng::RegisterType<OptionsWindow>();
    eng::RegisterType<AnimatedShopButton>();
    eng::RegisterType<MenuSwitcher>();
    eng::RegisterType<ShinyEffectController>();
    eng::RegisterType<ButtonShine>();
    eng::RegisterType<FontMaterial>();
    eng::RegisterType<AsianLanguageFontReplacer>();
    eng::RegisterType<PauseManager>();
    eng::RegisterType<TutorialSequence>();
    eng::RegisterType<SlowMoTutorial>();
    eng::RegisterType<HandTutController>();
    eng::RegisterType<GaugeCurve>();
    eng::RegisterType<TapToFinishJumpUI>();
    eng::RegisterType<TutorialInfo>();
    eng::RegisterType<IncrementalTutorial>();
    eng::RegisterType<TutorialMain>();
    InstallMenuHooks();
    // The win screen is looked up on each call instead of being captured here, so the callback
    // acts on whichever one is active at that time and does nothing when there is none.
    LevelManager::zeroEarnedCoins = [] {
        if (LevelWinUI* ui = LevelWinUI::Active()) ui->earnedCoinsAmount = 0;
    };
}

}  // namespace game
