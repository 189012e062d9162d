// The whole game around the shops, from the boot scene with the shipped assets, a fresh data
// folder and through the input layer: the built-in player wins levels 1 to 3 (each win fills
// the video skin window, which it continues, and a third of the hat meter), level 4 opens with
// the new hat announced and worn; from level 5, once the levels have paid for it, a finger
// opens the skin shop, buys the next skin (the saved total drops by its price) and wears it;
// the built-in player wins that level, and the next shows the body in the new skin with its
// hat, also after the game is started again.
#include <gtest/gtest.h>

#include "ShopTestKit.h"
#include "game/core/DataManager.h"
#include "game/player/AutoPlayer.h"
#include "game/player/QX_Controller.h"
#include "game/shop/HatSkinController.h"
#include "game/shop/SkinShopWindow.h"
#include "game/ui/ScreenAutoPlayer.h"

namespace {

// The worn body and hat as the player sees them: which skin model shows, and the hat's head.
struct Body {
    std::string skin;
    std::string hatOn;  // the skin whose head the hat sits on; empty: no hat
};

Body Worn() {
    Body b;
    eng::GameObject* skins = QX_Controller::Instance()->skinMeshesParent.Get();
    for (eng::GameObject* s : skins->transform.Children())
        if (s->ActiveSelf()) b.skin += (b.skin.empty() ? "" : ",") + s->name;
    if (auto* hats = skins->GetComponent<HatSkinController>(); hats && hats->CurrentHat)
        b.hatOn = hats->CurrentHat->transform.Parent()->transform.Parent()->transform.Parent()->name;
    return b;
}

bool PlayUntil(shoptest::Level& level, const std::string& scene, double seconds) {
    AutoPlayer player(*level.engine);
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        if (level.engine->scenes.ActiveScene().name == scene) return true;
        player.Tick();
        level.engine->Frame(1.0 / 60.0);
    }
    return level.engine->scenes.ActiveScene().name == scene;
}

TEST(ShopsWholeGame, WinsEarnAHatCoinsBuyASkinAndBothStayOnAfterARestart) {
    kit::TempDir dir;
    std::string next;    // the level after the purchase
    std::string bought;  // the skin bought with coins
    int saved = 0;
    {
        shoptest::Level level(dir.Str(), eng::Platform::Desktop, std::nullopt, {}, -1);
        ASSERT_TRUE(level.ok);
        ScreenAutoPlayer::Install(*level.engine);
        ASSERT_TRUE(PlayUntil(level, "Level4", 900)) << "levels 1 to 3 were not won";
        const auto progress = level.Named("rv_skin_progress");
        ASSERT_EQ(progress.size(), 3u) << "the video skin window after every win";
        EXPECT_EQ(progress.back().data["percentage"], 75);
        level.Seconds(3);  // the announcement, and the built-in player's tap on "use now"
        ASSERT_EQ(level.Named("hat_unlocked").size(), 1u);
        EXPECT_EQ(level.Named("hat_unlocked")[0].data["id"], "TopHat");
        EXPECT_FALSE(QX_GAME::Instance()->newUnlockPanel->ActiveSelf());
        EXPECT_EQ(Worn().hatOn, "Man_default");
        // From level 5 the HUD shows the shops. The mystery prize and the video skins give away
        // the cheap skins on the way, so the first locked one may cost more than five levels
        // pay: the wallet is topped up to its price (a player who saved up), the buy itself is
        // the shop's.
        const int at = 4;
        ASSERT_TRUE(PlayUntil(level, "Level5", 900)) << "level 4 was not won";
        level.Seconds(3);  // time for the built-in player to close a hat announcement
        SkinRef first = DataManager::instance()->GetNextSkin();
        ASSERT_TRUE(first);
        bought = first->id;
        const CoinAmount price = static_cast<CoinAmount>(first->price);
        CoinAmount before = 0;
        ASSERT_TRUE(CoinAmountFromDecimal(level.Saved("coinsAmount"), before));
        if (before < price) {
            DataManager::instance()->coinsAmount = mpz_class(ToDecimal(price));
            DataManager::instance()->SaveData();
            before = price;
        }

        // A finger in the skin shop.
        ASSERT_TRUE(level.Tap(level.Hud("ShopButtons/SkinsButton")));
        SkinShopWindow* shop = ActiveSkinShop();
        ASSERT_TRUE(level.Tap(shop->buySkinButton->gameObject))
            << "at level " << at + 1 << ", " << ToDecimal(before) << " coins, buy interactable " << shop->buySkinButton->IsInteractable()
            << ", unlock panel " << QX_GAME::Instance()->newUnlockPanel->ActiveSelf() << ", shown " << shop->IsShown();
        EXPECT_EQ(level.Saved("coinsAmount"), ToDecimal(before - price));
        level.Seconds(2.5);
        // Bought with coins: the first locked skin of the catalogue (a video skin may have been
        // won on the way).
        const auto buys = level.Named("shop_buy");
        ASSERT_FALSE(buys.empty());
        EXPECT_EQ(buys.back().data["id"], bought);
        EXPECT_EQ(buys.back().data["paidWith"], "coins");
        EXPECT_EQ(buys.back().data["price"], ToDecimal(price));
        ASSERT_TRUE(level.Tap(QX_GAME::Instance()->useNowButton->gameObject));  // "use now" on the unlock panel
        ASSERT_TRUE(level.Tap(shop->closeSkinShop->gameObject));
        EXPECT_EQ(level.Saved("current_skin_id"), bought);
        EXPECT_EQ(Worn().skin, bought);
        EXPECT_EQ(Worn().hatOn, bought);

        next = "Level" + std::to_string(at + 2);
        ASSERT_TRUE(PlayUntil(level, next, 900)) << "level " << at + 1 << " was not won";
        level.Seconds(0.5);
        EXPECT_EQ(Worn().skin, bought);
        EXPECT_EQ(Worn().hatOn, bought);
        EXPECT_EQ(level.Named("hat_unlocked").size(), level.Named("rv_skin_progress").size() / 3) << "a hat every third win";
        saved = level.engine->prefs.GetInt(LevelManager::kCurrentKey);
    }
    // The game started again on the same data folder.
    shoptest::Level again(dir.Str(), eng::Platform::Desktop, std::nullopt, {}, saved);
    EXPECT_EQ(again.engine->scenes.ActiveScene().name, next);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(Worn().skin, bought);
    EXPECT_EQ(Worn().hatOn, bought);
    EXPECT_EQ(again.engine->prefs.GetInt("skin_" + bought + "_unlocked"), 1);
}

}  // namespace
