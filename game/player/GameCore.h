// The level HUD holder, a scene singleton of the level's UI: the level number texts, the
// progress bar, the menu group, the lose window, the final-flip banner and the coin templates
// (in ascending order of value) that the coin effects copy.
#pragma once
#include <functional>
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
    // The win screen shows the leaderboard after every this many played levels (0: never).
    int leaderboardEveryLevels = 3;

    static constexpr const char* kLeaderboardScoreKey = "LeaderBoard_Score";
    // Shows the leaderboard screen `view` for a score that went from `previous` to `next`, calling
    // onComplete once it has closed; false when there is no screen to show (installed by the
    // meta rooms).
    static inline std::function<bool(eng::GameObject* view, int previous, int next, std::function<void()> onComplete)> showLeaderboardView;

    // "Level n" and the current and next numbers.
    void SetLevelTexts(int n);
    void SetProgress(float fill);
    void SetLevelInfoVisible(bool visible);
    void ShowLoseWindow();
    // The whole level HUD off and on, under the full-screen panels of the meta rooms.
    void HideAllUI();
    void ShowAllUI();
    // The player's accumulated leaderboard score, in the saved settings.
    int LeaderboardScore() const;
    void LeaderboardScore(int value);
    // Adds this run's score to the leaderboard score and shows the climb when it changed;
    // onComplete runs once the screen has closed, or at once.
    void ShowLeaderBoard(std::function<void()> onComplete);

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
            .Field("rewardCoinPrefabs", &GameCore::rewardCoinPrefabs)
            .Field("leaderboardEveryLevels", &GameCore::leaderboardEveryLevels);
    }
};
