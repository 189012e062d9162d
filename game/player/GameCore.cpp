/*
 * Writes level state into the HUD through handles, skipping any widget that is not set. The
 * leaderboard score lives in the engine's prefs, and ShowLeaderBoard reads it, adds the run's
 * score, stores it and then offers the change to the installed view.
 */
#include "game/player/GameCore.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/core/DataManager.h"
#include "game/core/QX_GAME.h"

void GameCore::SetLevelTexts(int n) {
    if (eng::Text* t = levelTxt.Get()) t->text = "Level " + std::to_string(n);
    if (eng::Text* t = curLevelTxt.Get()) t->text = std::to_string(n);
    if (eng::Text* t = nextLevelTxt.Get()) t->text = std::to_string(n + 1);
}

void GameCore::SetProgress(float fill) {
    if (eng::Image* bar = progressBar.Get()) bar->SetFillAmount(fill);
}

void GameCore::SetLevelInfoVisible(bool visible) {
    if (eng::GameObject* g = progressBarUI.Get()) g->SetActive(visible);
}

void GameCore::ShowLoseWindow() {
    if (eng::GameObject* w = loseWindow.Get()) w->SetActive(true);
}

void GameCore::HideAllUI() {
    // Switches off the canvas component alone, so this object stays active.
    if (eng::Canvas* canvas = gameObject->GetComponent<eng::Canvas>()) canvas->SetEnabled(false);
}

void GameCore::ShowAllUI() {
    if (eng::Canvas* canvas = gameObject->GetComponent<eng::Canvas>()) canvas->SetEnabled(true);
}

int GameCore::LeaderboardScore() const { return gameObject->GetWorld().GetEngine().prefs.GetInt(kLeaderboardScoreKey, 0); }

void GameCore::LeaderboardScore(int value) { gameObject->GetWorld().GetEngine().prefs.SetInt(kLeaderboardScoreKey, value); }

void GameCore::ShowLeaderBoard(std::function<void()> onComplete) {
    const int previous = LeaderboardScore();
    const DataManager* data = DataManager::instance();
    const int next = previous + (data ? data->currentScore : 0);
    // Stored before any screen is tried, so the score counts without one. Each call adds again:
    // 100 with a run of 40 gives 140, then 180.
    LeaderboardScore(next);
    QX_GAME* game = QX_GAME::Instance();
    eng::GameObject* view = game ? game->Leaderboard.Get() : nullptr;
    // True means the view has taken over calling onComplete; otherwise it runs below.
    if (next != previous && showLeaderboardView && showLeaderboardView(view, previous, next, onComplete)) return;
    if (onComplete) onComplete();
}
