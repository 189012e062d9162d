// The whole game around the shops, from the boot scene with the shipped assets and through the
// input layer: the built-in player wins level 4 (its win fills the hat meter and shows the
// video skin window, which it continues), level 5 opens with the new hat announced and worn;
// there a finger opens the skin shop, buys the next skin with coins (the saved total drops by
// its price) and wears it; the built-in player wins level 5, and level 6 shows the body in the
// new skin with the hat, also after the game is started again.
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
    {
        shoptest::Level level(dir.Str(), eng::Platform::Desktop, std::nullopt,
                              [](eng::Prefs& p) { p.SetInt("GradualPercentage", 70); }, 3);
        ASSERT_TRUE(level.ok);
        ScreenAutoPlayer::Install(*level.engine);
        ASSERT_TRUE(PlayUntil(level, "Level5", 150)) << "level 4 was not won";
        EXPECT_EQ(level.Named("rv_skin_window").size(), 1u);
        ASSERT_EQ(level.Named("rv_skin_progress").size(), 1u);
        EXPECT_EQ(level.Named("rv_skin_progress")[0].data["percentage"], 25);
        level.Seconds(3);  // the announcement, and the built-in player's tap on "use now"
        ASSERT_EQ(level.Named("hat_unlocked").size(), 1u);
        EXPECT_EQ(level.Named("hat_unlocked")[0].data["id"], "TopHat");
        EXPECT_FALSE(QX_GAME::Instance()->newUnlockPanel->ActiveSelf());
        EXPECT_EQ(Worn().hatOn, "Man_default");

        // A finger in the skin shop.
        CoinAmount before;
        ASSERT_TRUE(CoinAmountFromDecimal(level.Saved("coinsAmount"), before));
        ASSERT_GE(before, 625) << "level 4 paid too little to buy a skin";
        ASSERT_TRUE(level.Tap(level.Hud("ShopButtons/SkinsButton")));
        SkinShopWindow* shop = ActiveSkinShop();
        ASSERT_TRUE(level.Tap(shop->buySkinButton->gameObject));
        EXPECT_EQ(level.Saved("coinsAmount"), ToDecimal(before - 625));
        level.Seconds(2.5);
        ASSERT_EQ(level.Named("shop_buy").size(), 1u);
        EXPECT_EQ(level.Named("shop_buy")[0].data["id"], "Woman_default");
        ASSERT_TRUE(level.Tap(QX_GAME::Instance()->useNowButton->gameObject));  // "use now" on the unlock panel
        ASSERT_TRUE(level.Tap(shop->closeSkinShop->gameObject));
        EXPECT_EQ(level.Saved("current_skin_id"), "Woman_default");
        EXPECT_EQ(Worn().skin, "Woman_default");
        EXPECT_EQ(Worn().hatOn, "Woman_default");

        ASSERT_TRUE(PlayUntil(level, "Level6", 150)) << "level 5 was not won";
        level.Seconds(0.5);
        EXPECT_EQ(Worn().skin, "Woman_default");
        EXPECT_EQ(Worn().hatOn, "Woman_default");
        EXPECT_EQ(level.Named("hat_unlocked").size(), 1u) << "one hat for one full meter";
    }
    // The game started again on the same data folder.
    shoptest::Level again(dir.Str(), eng::Platform::Desktop, std::nullopt, {}, 5);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(Worn().skin, "Woman_default");
    EXPECT_EQ(Worn().hatOn, "Woman_default");
    EXPECT_EQ(again.engine->prefs.GetInt("skin_Woman_default_unlocked"), 1);
}

}  // namespace
