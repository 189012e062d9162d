// The trick shop, the skin shop's twin: one tile per catalogue trick, the next locked trick in
// catalogue order sold for coins after the 25-coin flight, a quarter of its price for a video,
// and the choice among owned tricks, which becomes the flip controller's push pose at once and
// is saved. Three configured instances; the level play manager picks one.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/QX_GAMELinks.h"
#include "game/shop/TrickSettings.h"

class TrickLayoutElement;
class ShopScrollView;

class TrickShopWindow : public ShopWindowBase {
    ENG_COMPONENT(TrickShopWindow, ShopWindowBase)
public:
    std::string trickCard;  // tile prefab
    eng::Handle<eng::GameObject> root;
    std::vector<eng::Handle<eng::Button>> openTrickShopButton;
    eng::Handle<eng::Button> closeTrickShop;
    eng::Handle<eng::Text> coinsCounterText;
    eng::Handle<eng::Button> buyTrickButton;
    eng::Handle<eng::Text> buyTrickButtonPriceText;
    std::string uiCoinPrefab;
    eng::Handle<eng::GameObject> coinsTargetPosition;
    std::vector<eng::Handle<eng::GameObject>> trickShopHighlightBubble;
    eng::Handle<eng::CanvasGroup> canvasGroup;
    eng::Handle<eng::Button> rvButton;
    eng::Handle<eng::Text> rvButtonRewardText;
    eng::Handle<eng::GameObject> rvButtonCoinsTargetPosition;
    eng::Handle<eng::Animator> coinsUIAnimator;
    eng::Handle<ShopScrollView> ScrollView;
    float tileSpacing = 260;  // reference pixels between tiles of the strip

    std::vector<eng::Handle<TrickLayoutElement>> trickLayoutElementsList;
    int64_t rvButtonRewardAmount = 0;

    void Setup() override;
    void SetupDatas() override { SetupTrickDatas(); }
    void SetPlayerItem(const std::string& id) override;

    void SetupTrickDatas();
    void ShowShop();
    void OnCloseButtonClick();
    void OnPressedBuyTrick();
    void OnPressedWatchRV();
    void OnPressedUseNow();
    void OnPressedNotNow();
    void OnLayoutElementClick(const TrickRef& trickData);
    void SetPlayerTrick(const TrickRef& trickData);
    TrickLayoutElement* GetTrickLayoutElement(const TrickData* trickData) const;
    TrickLayoutElement* GetNextLockedTrickLayoutElement() const;
    TrickLayoutElement* GetLastUnlockedTrickLayoutElement() const;
    void EnableDisableHighlight();
    void SetupBuyTrickButton();
    void SetupRVRewardButton();
    int LayoutIndex(const std::string& id) const;
    int64_t GetRVRewardAmount();
    bool IsShown() const;
    bool FlightRunning() const { return flightRunning; }

    static void Reflect(eng::TypeBuilder<TrickShopWindow>& t);

private:
    void UnlockNextTrick();
    void ScrollTo(const std::string& id);
    void MarkNextToUnlock();
    eng::Engine& Engine() const { return gameObject->GetWorld().GetEngine(); }
    bool flightRunning = false;
};

// The trick shop the level uses (the level play manager's choice), or none.
TrickShopWindow* ActiveTrickShop();
