// The level play manager, a scene singleton of every level scene. At creation it picks the
// level's variants by cohort and platform (the final target group, the shop windows, the win
// screen), wires every coin counter, restores the saved skin and trick and resets the score.
// During play it keeps the score and "best" texts, shows the new-unlock panel, and pays level
// rewards as coins that spawn around the player and fly to the coin counter. It also holds the
// level's shared sounds, which other components play by reading its fields.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/ABTests.h"
#include "game/core/CoinAmount.h"
#include "game/core/QX_GAMELinks.h"
#include "game/core/SingletonMB.h"

struct SkinData;
struct TrickData;
class Coin;

enum class UnlockType { Skin = 0, Trick = 1 };
ENG_ENUM(UnlockType, {{"Skin", 0}, {"Trick", 1}})

class QX_GAME : public SingletonMB<QX_GAME> {
    ENG_COMPONENT(QX_GAME, SingletonMB<QX_GAME>)
public:
    // Scene settings.
    eng::Handle<eng::Text> scoreText, highScoreText, coinsCounterText;
    eng::Handle<eng::GameObject> coinsIcon, coinsBackground;
    std::string spawnFinalTargetCoinsSound, collectCoinSound, breakGlassSound, victorySound, buySound, unlockSound,
        loseSound, clickSound;  // sound asset paths
    eng::Handle<LevelWinUIBase> levelWinUINew, levelWinUIImprovedRVs;
    eng::Handle<eng::GameObject> rvSkinWindow;
    eng::Handle<eng::GameObject> flipCoinsUIParent;
    eng::Handle<ShopWindowBase> skinShopWindowOld, skinShopWindowImprovedRVs, skinShopAdvanced;
    eng::Handle<ShopWindowBase> trickShopWindowOld, trickShopWindowImprovedRVs, trickShopAdvanced;
    eng::Handle<eng::GameObject> newUnlockPanel;
    eng::Handle<eng::Text> newUnlockText, customUnlockText, newUnlockTitle;
    eng::Handle<eng::Image> newUnlockImage, customUnlockImage;
    eng::Handle<eng::Button> useNowButton, notNowButton;
    eng::Handle<eng::GameObject> Leaderboard;
    std::string CashIcon;  // picture asset path
    eng::Handle<RaceFinishWindowBase> RaceFinishWindow;

    // Chosen at creation.
    eng::Handle<FinalTargetGroupBase> finalTargetGroup;
    std::vector<eng::Handle<FinalTargetGroupBase>> finalTargetGroupsList;
    eng::Handle<LevelWinUIBase> levelWinUI;
    eng::Handle<ShopWindowBase> skinShopWindow, trickShopWindow;
    std::vector<eng::Handle<eng::Text>> coinCounterTextsList;
    std::vector<eng::Handle<Coin>> createdCoinsList;  // coins of awards not yet collected

    static bool ABTestIs(ABTests test) { return ::ABTestIs(test); }

    bool HasFinalTarget() const { return static_cast<bool>(finalTargetGroup); }
    void ShowRaceOverScreen(bool PlayerWon);

    void AddScore(int scoreAmount);
    void ResetScore();
    void UpdateScoreTexts(float duration);
    void UpdateCurrentScoreText(float duration);
    void UpdateHighScoreText();

    void ShowNewUnlock(const SkinData& skin);
    void ShowNewUnlock(const TrickData& trick);
    void ShowNewUnlock(const std::string& unlockText, const std::string& unlockImageSprite, const std::string& title);
    void CloseNewUI();

    // Spawns coins worth `Amount` around the player and flies them to the counter after 1 s.
    void AwardCoinsAroundPlayer(const CoinAmount& Amount);
    void SetupCoinsUI();
    void SetupCoinCounterTexts();
    void ToggleAllFinalTargetGroups(bool on);

    // The world point the coin effects fly to: 5 units in front of the main camera under the
    // coin counter (false without a camera or counter).
    bool CoinCounterWorldPoint(eng::Vec3& out) const;

    void Awake() override;
    void OnDestroySpecific() override;

    static void Reflect(eng::TypeBuilder<QX_GAME>& t);

private:
    void ChooseFinalTargetGroup();
    void ChooseShopsAndWinScreen();
    void RestoreSkinAndTrick();
    void AnnounceEarnedHat();
    eng::Routine CollectAwardedCoins();
    eng::Routine FlyToCounter(eng::Handle<Coin> coin);
    eng::Engine& Engine() const { return gameObject->GetWorld().GetEngine(); }

    eng::Tween scoreTween;
    int shownScore = 0;
};
