/*
 * Leaves through an interstitial when no installed opener shows a window.
 */
#include "game/ui/LevelWinUI.h"

void LevelWinUI::ShowRVSkinsWindow() {
    if (rvSkinsWindowOpener && rvSkinsWindowOpener()) return;
    ShowAdAndThenGoToNextLevel();
}
