#include "game/ui/UiGameTypes.h"

#include "game/core/LevelManager.h"
#include "game/ui/GamifiedRVButton.h"
#include "game/ui/ImageFlash.h"
#include "game/ui/LevelLoseUI.h"
#include "game/ui/LevelWinUI.h"
#include "game/ui/TextFlash.h"

namespace game {

void RegisterUiGameTypes() {
    eng::RegisterType<MultiplierGroup>();
    eng::RegisterType<LevelWinUI>();
    eng::RegisterType<GamifiedRVButton>();
    eng::RegisterType<TextFlash>();
    eng::RegisterType<ImageFlash>();
    eng::RegisterType<LevelLoseUI>();
    LevelManager::zeroEarnedCoins = [] {
        if (LevelWinUI* ui = LevelWinUI::Active()) ui->earnedCoinsAmount = 0;
    };
}

}  // namespace game
