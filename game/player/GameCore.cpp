#include "game/player/GameCore.h"

#include "engine/core/GameObject.h"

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
