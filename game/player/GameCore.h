// The level HUD holder, a scene singleton of the level's UI: the level number texts, the
// progress bar, the menu group, the lose window, the final-flip banner and the coin templates
// (in ascending order of value) that the coin effects copy.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SingletonMB.h"

class GameCore : public SingletonMB<GameCore> {
    ENG_COMPONENT(GameCore, SingletonMB<GameCore>)
public:
    eng::Handle<eng::Text> levelTxt, curLevelTxt, nextLevelTxt, finalFlip;
    eng::Handle<eng::Image> progressBar, nextLevelBg;
    eng::Handle<eng::GameObject> progressBarUI, menu, loseWindow;
    std::vector<std::string> coinPrefabs, rewardCoinPrefabs;  // prefab asset paths

    // "Level n" and the current and next numbers.
    void SetLevelTexts(int n);
    void SetProgress(float fill);
    void SetLevelInfoVisible(bool visible);
    void ShowLoseWindow();

    static void Reflect(eng::TypeBuilder<GameCore>& t) {
        t.Field("levelTxt", &GameCore::levelTxt)
            .Field("curLevelTxt", &GameCore::curLevelTxt)
            .Field("nextLevelTxt", &GameCore::nextLevelTxt)
            .Field("finalFlip", &GameCore::finalFlip)
            .Field("progressBar", &GameCore::progressBar)
            .Field("nextLevelBg", &GameCore::nextLevelBg)
            .Field("progressBarUI", &GameCore::progressBarUI)
            .Field("menu", &GameCore::menu)
            .Field("loseWindow", &GameCore::loseWindow)
            .Field("coinPrefabs", &GameCore::coinPrefabs)
            .Field("rewardCoinPrefabs", &GameCore::rewardCoinPrefabs);
    }
};
