// The skin shop: one tile per catalogue skin, a buy button that sells the next locked skin in
// catalogue order for coins (the coins go at once, the skin unlocks when the 25-coin flight
// lands), a video button that pays a quarter of that price, and the choice among owned skins,
// which shows that skin's model on the body and is saved at once. The level scene holds three
// configured instances; the level play manager picks one by cohort and platform.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/QX_GAMELinks.h"
#include "game/shop/SkinSettings.h"

class SkinLayoutElement;
class ShopScrollView;

class SkinShopWindow : public ShopWindowBase {
    ENG_COMPONENT(SkinShopWindow, ShopWindowBase)
public:
    std::string skinCard;  // tile prefab
    eng::Handle<eng::GameObject> skinButtonsParent;
    std::vector<eng::Handle<eng::Button>> openSkinShopButton;
    eng::Handle<eng::Button> closeSkinShop;
    eng::Handle<eng::Text> coinsCounterText;
    eng::Handle<eng::Button> buySkinButton;
    eng::Handle<eng::Text> buySkinButtonPriceText;
    std::string uiCoinPrefab;
    eng::Handle<eng::GameObject> coinsTargetPosition;
    // Its children are the body models, each named after a skin id; unset: the player's skin
    // meshes parent.
    eng::Handle<eng::GameObject> skinObjectsParent;
    std::vector<eng::Handle<eng::GameObject>> SkinShopHighlightBubble;
    eng::Handle<eng::CanvasGroup> canvasGroup;
    eng::Handle<eng::Button> rvButton;
    eng::Handle<eng::Text> rvButtonRewardText;
    eng::Handle<eng::GameObject> rvButtonCoinsTargetPosition;
    eng::Handle<eng::Animator> coinsUIAnimator;
    eng::Handle<ShopScrollView> ScrollView;
    float tileSpacing = 260;  // reference pixels between tiles of the strip

    std::vector<eng::Handle<eng::GameObject>> skinObjectsList;
    std::vector<eng::Handle<SkinLayoutElement>> skinLayoutElementsList;
    eng::Handle<SkinLayoutElement> lastUnlockedSkin;
    int64_t rvButtonRewardAmount = 0;

    void Setup() override;
    void SetupDatas() override { SetupSkinDatas(); }
    void SetPlayerItem(const std::string& id) override;

    void SetupSkinDatas();
    void SetupSkinObjects();
    void ShowShop();
    void OnCloseButtonClick();
    void OnPressedBuySkin();
    void OnPressedWatchRV();
    void OnPressedUseNow();
    void OnPressedNotNow();
    void OnLayoutElementClick(const SkinRef& skinData);
    void SetPlayerSkin(const SkinRef& skinData);
    // Unlocks the tile's skin; paidWith says how ("coins" or "video") for the trace.
    void UnlockSkin(SkinLayoutElement* tile, const std::string& paidWith = "coins");
    SkinLayoutElement* GetSkinLayoutElement(const SkinData* skinData) const;
    SkinLayoutElement* GetNextLockedSkinLayoutElement() const;
    SkinLayoutElement* GetLastUnlockedSkinLayoutElement() const;
    void EnableDisableHighlight();
    void SetupBuySkinButton();
    void SetupRVRewardButton();
    int LayoutIndex(const std::string& id) const;
    int64_t GetRVRewardAmount();
    bool IsShown() const;
    bool FlightRunning() const { return flightRunning; }

    static void Reflect(eng::TypeBuilder<SkinShopWindow>& t);

private:
    void UnlockNextSkin();
    void ScrollTo(const std::string& id);
    void MarkNextToUnlock();
    eng::Engine& Engine() const { return gameObject->GetWorld().GetEngine(); }
    bool flightRunning = false;
};

// The skin shop the level uses (the level play manager's choice), or none.
SkinShopWindow* ActiveSkinShop();
