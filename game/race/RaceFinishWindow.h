// The race result: first or second place and a coin prize (100 coins per level played for a
// win, 25 for a loss) that counts up, then a rewarded video that triples it or "no thanks";
// either way the next level follows. Its freeze button is the power-up offered during the race.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/QX_GAMELinks.h"

class RaceFinishWindow : public RaceFinishWindowBase {
    ENG_COMPONENT(RaceFinishWindow, RaceFinishWindowBase)
public:
    static constexpr int kWinPrizePerLevel = 100;
    static constexpr int kLossPrizePerLevel = 25;
    static constexpr double kCountSeconds = 2;

    eng::Handle<eng::GameObject> Parent;
    std::vector<eng::Handle<eng::GameObject>> FirstPlaceObjects, SecondPlaceObjects;
    eng::Handle<eng::Button> RVButton, NoThanksButton, FreezeButton;
    eng::Handle<eng::Text> CoinCount;
    int coinPrize = 0;
    bool shown = false;  // Show has run (a second call is ignored)

    static int Prize(bool playerWon, int fakeLevelCounter) {
        return fakeLevelCounter * (playerWon ? kWinPrizePerLevel : kLossPrizePerLevel);
    }
    // What the counter reads `elapsed` seconds into a count from `from` to `to`.
    static long long CountShown(long long from, long long to, double elapsed);

    void Show(bool playerWon) override;
    void Hide();
    void OnRvClick();
    void OnNoThanksClick();
    void FreezeOpponent();
    void ShowFreezeButton(bool on);

    void Awake() override;

    static void Reflect(eng::TypeBuilder<RaceFinishWindow>& t) {
        t.Field("Parent", &RaceFinishWindow::Parent)
            .Field("FirstPlaceObjects", &RaceFinishWindow::FirstPlaceObjects)
            .Field("SecondPlaceObjects", &RaceFinishWindow::SecondPlaceObjects)
            .Field("RVButton", &RaceFinishWindow::RVButton)
            .Field("NoThanksButton", &RaceFinishWindow::NoThanksButton)
            .Field("FreezeButton", &RaceFinishWindow::FreezeButton)
            .Field("CoinCount", &RaceFinishWindow::CoinCount)
            .Method("OnRvClick", &RaceFinishWindow::OnRvClick)
            .Method("OnNoThanksClick", &RaceFinishWindow::OnNoThanksClick)
            .Method("FreezeOpponent", &RaceFinishWindow::FreezeOpponent)
            .Method("Hide", &RaceFinishWindow::Hide);
    }

private:
    eng::Routine Presentation();
    eng::Routine Tripling();
    void SetCount(long long value);
    eng::RoutineId presentation = 0;
    bool closing = false;  // a choice was taken: the next level is on its way
};
