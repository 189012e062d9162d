// The win screen of a level. It opens with the coins the finish earned (final target, chest,
// coin pads) on a counter, adds the star bonus and, for the upgrade cohort, the extra-coins
// boost one after the other, offers triple coins for a rewarded video, and on collect pays out:
// the bonuses straight into the total, the finish's own coins by sending the spawned coins to
// the counter. Then it moves on to the next level, with an interstitial on the way except on
// Android (where the interstitial came before the window). A level that earned nothing shows
// a plain continue. The scene holds two configured instances; Active() is the one in use.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/CoinAmount.h"
#include "game/core/QX_GAMELinks.h"
#include "game/ui/PrizeDefinition.h"

class CoinTriggerCreator;
class FinalTarget;
class TreasureChest;
class GamifiedRVButton;

class LevelWinUI : public LevelWinUIBase {
    ENG_COMPONENT(LevelWinUI, LevelWinUIBase)
public:
    eng::Handle<eng::GameObject> coinsUI;
    eng::Handle<eng::Text> coinsCounterText;
    eng::Handle<eng::Animator> coinsCounterTextAnimator;
    eng::Handle<eng::GameObject> mainPanel;
    eng::Handle<eng::CanvasGroup> buttonsCanvasGroup;
    eng::Handle<eng::Button> tripleCoinsButton, collectCoinsButton;
    eng::Handle<eng::Text> collectButtonText, levelCompleteText;
    eng::Handle<GamifiedRVButton> gamifiedRvButton;
    eng::Handle<eng::GameObject> levelCompleteHeader, starCollectedHeader, extraCoinsHeader;

    CoinAmount earnedCoinsAmount = 0;
    CoinAmount extraEarnedCoins = 0;
    CoinAmount currentExtraCoinsAmount = 0;
    CoinAmount boostedCoins = 0;
    eng::Handle<FinalTarget> touchedFinalTarget;
    eng::Handle<TreasureChest> touchedTreasureChest;
    std::vector<eng::Handle<CoinTriggerCreator>> coinTriggerCreatorsList;
    bool pressedContinue = false;
    std::optional<PrizeDefinition> nextPrize;

    // The instance the level uses: the level play manager's choice; without a manager the iOS
    // variant on iOS and the other one elsewhere (by object name), else any.
    static LevelWinUI* Active();
    // Stars collected in this level and the extra-coins upgrade level, from the subsystems
    // that own them (unset: none, level 0).
    static inline std::function<int()> starsCollectedSource;
    static inline std::function<int()> extraCoinsLevelSource;

    void ShowWindow();
    void OnPressedTripleCoins();
    void OnPressedCollect();
    void OnPressedContinue();
    static void ShowAdAndThenGoToNextLevel();
    // The step after the pay-out: the video skin window while video skins are left, else
    // straight on through an interstitial.
    static void ShowRVSkinsWindow();
    // Installed by the shops: opens the video skin window, false when there is none to show.
    static inline std::function<bool()> rvSkinsWindowOpener;
    // Installed by the shops: a level was won and paid out (hat progress).
    static inline std::function<void()> onLevelWon;
    // The mystery prize of that prize level: a skin at level 1 and every third level, a trick
    // every sixth, coins (level x 50) otherwise or when nothing is left to unlock.
    static PrizeDefinition GetNextPrize(int level);
    // Coins in the prize's range, or the unlock of its skin or trick.
    static void PayPrize(const PrizeDefinition& prize);

    void UpdateCoinsCounterText(const CoinAmount& amount);
    void DoAddCoinsSequence(int n);
    // Scheduled steps.
    void StarsCollected();
    void BoostCoins();
    void AddBoostedCoins();
    void AddCoins();

    void Awake() override;

    static void Reflect(eng::TypeBuilder<LevelWinUI>& t);

private:
    void ShowOnlyHeader(eng::GameObject* header);
    void PassBaseValueToNeedle();
    void SetButtonsInteractable(bool on);
    void ChooseNextPrizeAndLeave();
    // The best reward goes to the chest room, which opens when enough keys are held; the next
    // level follows when it closes (at once without it).
    void OfferChestRoom();
    // After the chest room, the mystery prize board (when the game has one), then `leave`.
    static void OfferMysteryPrize(std::function<void()> leave);
    // Every few levels, the leaderboard with this level's score added, then `leave`.
    static void OfferLeaderboard(std::function<void()> leave);
    void AfterRealtime(double seconds, std::function<void()> fn);
    eng::Engine& Engine() const { return gameObject->GetWorld().GetEngine(); }
};
