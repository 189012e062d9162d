// The skin and trick shops on a shipped level reached from the boot scene, operated by taps:
// the buy button sells the next locked record in catalogue order at its price and refuses a
// price the player cannot pay, the video button pays a quarter of the next price, an owned
// record is worn at once and saved, and the level play manager picks the configured window
// by cohort and platform.
#include <gtest/gtest.h>

#include "ShopTestKit.h"
#include "game/core/DataManager.h"
#include "game/player/QX_Controller.h"
#include "game/shop/ShopTiles.h"
#include "game/shop/SkinShopWindow.h"
#include "game/shop/TrickShopWindow.h"

namespace {

using shoptest::Level;

// Lets one test body run on both shops. `kind` is also the shop's name in the trace and the prefix
// of its ownership keys.
struct ShopUnderTest {
    const char* kind;      // "skin" or "trick"
    const char* openPath;  // the HUD's open button
};
constexpr ShopUnderTest kSkins{"skin", "ShopButtons/SkinsButton"};
constexpr ShopUnderTest kTricks{"trick", "ShopButtons/TricksButton"};

// Asks for the active window on each call. Wrapping `kind` in std::string compares the text and
// not the pointer.
eng::GameObject* Buy(const ShopUnderTest& s) {
    if (std::string(s.kind) == "skin") return ActiveSkinShop()->buySkinButton->gameObject;
    return ActiveTrickShop()->buyTrickButton->gameObject;
}

class Shops : public ::testing::Test {
protected:
    // A fresh data folder per run, seeded first.
    std::unique_ptr<Level> Start(const kit::TempDir& dir, std::function<void(eng::Prefs&)> seed,
                                 eng::Platform platform = eng::Platform::Desktop, std::optional<std::string> cohort = std::nullopt) {
        // The seed runs inside the constructor, after the engine has been made and before the boot
        // scene loads, so the game starts up with the seeded values.
        auto level = std::make_unique<Level>(dir.Str(), platform, cohort, seed);
        // EXPECT and not ASSERT, because a fatal check can't be used in a function that returns a
        // value.
        EXPECT_TRUE(level->ok);
        return level;
    }
};

TEST_F(Shops, BuyingSellsTheNextLockedRecordInCatalogueOrderAtItsPrice) {
    struct Case {
        ShopUnderTest shop;
        std::vector<std::string> ids;
        std::vector<std::string> coinsAfter;  // the saved total after each purchase
    };
    // 11875 = 625 + 1250 + 10000, the off-Android prices of list places 1 to 3.
    const Case cases[] = {
        {kSkins, {"Woman_default", "Skater", "Gymnast"}, {"11250", "10000", "0"}},
        {kTricks, {"Tuck", "Pike", "Layout"}, {"11250", "10000", "0"}},
    };
    for (const Case& c : cases) {
        // Declared before the level, so the engine shuts down before its folder is removed. A
        // folder per case keeps one shop's purchases out of the other's.
        kit::TempDir dir;
        // 11875 pays for exactly three purchases: 11875 - 625 = 11250, then - 1250 = 10000, then -
        // 10000 = 0.
        auto level = Start(dir, [](eng::Prefs& p) { p.SetString("coinsAmount", "11875"); });
        ASSERT_TRUE(level->Tap(level->Hud(c.shop.openPath))) << c.shop.kind;
        ASSERT_EQ(level->Named("shop_open").size(), 1u);
        EXPECT_EQ(level->Named("shop_open")[0].data["shop"], c.shop.kind);
        for (size_t k = 0; k < c.ids.size(); ++k) {
            ASSERT_TRUE(level->Tap(Buy(c.shop))) << c.shop.kind << " buy " << k;
            // The coins go at once; the record is owned when the coin flight has landed.
            EXPECT_EQ(level->Saved("coinsAmount"), c.coinsAfter[k]);
            // Long enough for the coin flight to land; the purchase is recorded and the ownership
            // saved by then.
            level->Seconds(2.5);
            const auto buys = level->Named("shop_buy");
            // One more record per round, so a tap that sold twice or not at all fails here.
            ASSERT_EQ(buys.size(), k + 1) << c.shop.kind;
            EXPECT_EQ(buys[k].data["id"], c.ids[k]);
            EXPECT_EQ(buys[k].data["paidWith"], "coins");
            // For the second skin this gives "skin_Skater_unlocked".
            const std::string key = std::string(c.shop.kind) + "_" + c.ids[k] + "_unlocked";
            EXPECT_EQ(level->engine->prefs.GetInt(key), 1) << key;
            // The unlock announcement comes up over the shop; "not now" closes it.
            eng::GameObject* notNow = QX_GAME::Instance()->notNowButton->gameObject;
            // Has to be closed before the next round, whose tap goes to the buy button beneath it.
            EXPECT_TRUE(level->Tap(notNow));
        }
        const auto buys = level->Named("shop_buy");
        EXPECT_EQ(buys[0].data["price"], "625");
        EXPECT_EQ(buys[1].data["price"], "1250");
        EXPECT_EQ(buys[2].data["price"], "10000");
    }
}

TEST_F(Shops, APriceThePlayerCannotPayIsRefusedWithNothingChanged) {
    struct Case {
        const char* coins;
        bool canBuy;
    };
    // One coin short of the price and exactly the price, the two sides of the limit.
    for (const Case c : {Case{"624", false}, Case{"625", true}}) {
        kit::TempDir dir;
        // Capturing by reference is enough here, as the seed is called before Start returns.
        auto level = Start(dir, [&](eng::Prefs& p) { p.SetString("coinsAmount", c.coins); });
        ASSERT_TRUE(level->Tap(level->Hud(kSkins.openPath)));
        SkinShopWindow* shop = ActiveSkinShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->buySkinButtonPriceText->text, "625");
        EXPECT_EQ(shop->buySkinButton->IsInteractable(), c.canBuy) << c.coins;
        // The hint on the shop shows under the same condition as the buy button: the next record
        // can be paid for.
        EXPECT_EQ(shop->SkinShopHighlightBubble[0]->ActiveSelf(), c.canBuy) << c.coins;
        // The rest checks a refusal, which applies to the 624 case.
        if (c.canBuy) continue;
        level->Tap(shop->buySkinButton->gameObject);  // a locked button swallows the tap
        // Calls the handler directly, past the button's locked state, so the handler must compare
        // price and coins itself.
        shop->OnPressedBuySkin();                     // and the rule holds for a call from code too
        // As long as a real purchase takes to finish, so one that went through late would still be
        // seen.
        level->Seconds(2.5);
        EXPECT_TRUE(level->Named("shop_buy").empty());
        EXPECT_EQ(DataManager::instance()->coinsAmount, 624);
        EXPECT_EQ(level->engine->prefs.GetInt("skin_Woman_default_unlocked"), 0);
        // The next locked record is unchanged, so the refused purchase did not move the shop on.
        EXPECT_TRUE(shop->GetNextLockedSkinLayoutElement()->skinData->id == "Woman_default");
    }
}

TEST_F(Shops, TheVideoButtonPaysAQuarterOfTheNextPrice) {
    struct Case {
        bool ownWoman;  // the next skin is then Skater at 1250
        const char* reward;
        const char* coinsAfter;
    };
    // A quarter of 625 is 156.25 and of 1250 is 312.5; both fractions are dropped, giving 156 and
    // 312. Starting from no coins, the saved total equals the reward.
    for (const Case c : {Case{false, "+156", "156"}, Case{true, "+312", "312"}}) {
        kit::TempDir dir;
        auto level = Start(dir, 
            [&](eng::Prefs& p) {
                p.SetString("coinsAmount", "0");
                // Owning the first locked skin moves the offer on to the next one in the
                // catalogue.
                if (c.ownWoman) p.SetInt("skin_Woman_default_unlocked", 1);
            },
            eng::Platform::IOS);
        ASSERT_TRUE(level->Tap(level->Hud(kSkins.openPath)));
        SkinShopWindow* shop = ActiveSkinShop();
        ASSERT_NE(shop, nullptr);
        // On iOS without a cohort this window is chosen; its video button is the one under test.
        EXPECT_EQ(shop->gameObject->name, "SkinShopImprovedRVs");
        EXPECT_EQ(shop->rvButtonRewardText->text, c.reward);
        ASSERT_TRUE(level->Tap(shop->rvButton->gameObject));
        level->Seconds(8);  // the simulated video, then the coin flight
        EXPECT_EQ(level->Saved("coinsAmount"), c.coinsAfter) << c.reward;
        // The window takes input again once the video and the coin flight are over.
        EXPECT_TRUE(shop->canvasGroup->interactable);
        // The video pays coins and must not unlock anything by itself.
        EXPECT_TRUE(level->Named("shop_buy").empty());
    }
}

TEST_F(Shops, TheOldShopOffersNoVideo) {
    kit::TempDir dir;
    auto level = Start(dir, [](eng::Prefs& p) { p.SetString("coinsAmount", "0"); });
    ASSERT_TRUE(level->Tap(level->Hud(kSkins.openPath)));
    EXPECT_EQ(ActiveSkinShop()->gameObject->name, "SkinShopOld");
    // The old window does have the button object, but it is switched off.
    EXPECT_FALSE(ActiveSkinShop()->rvButton->gameObject->ActiveInHierarchy());
}

TEST_F(Shops, AnOwnedRecordIsWornAtOnceAndSavedALockedOneNever) {
    kit::TempDir dir;
    // Seeds ownership but no choice, so the player starts in Man_default and both changes below
    // come from the taps.
    auto level = Start(dir, [](eng::Prefs& p) {
        p.SetInt("skin_Skater_unlocked", 1);
        p.SetInt("trick_Pike_unlocked", 1);
    });
    ASSERT_TRUE(level->Tap(level->Hud(kSkins.openPath)));
    SkinShopWindow* skins = ActiveSkinShop();
    eng::GameObject* bodies = QX_Controller::Instance()->skinMeshesParent.Get();
    ASSERT_NE(bodies, nullptr);
    // The tile is found through its catalogue record, not by its place in the list.
    ASSERT_TRUE(level->Tap(skins->GetSkinLayoutElement(DataManager::instance()->skinSettings->GetSkinData("Skater").get())->gameObject));
    EXPECT_EQ(level->Saved("current_skin_id"), "Skater");
    // Wearing a skin switches its body on and the former one off, so two are never left showing at
    // once in this pair.
    EXPECT_TRUE(bodies->FindChild("Skater")->ActiveSelf());
    EXPECT_FALSE(bodies->FindChild("Man_default")->ActiveSelf());
    // A locked tile does not take the tap.
    level->Tap(skins->GetSkinLayoutElement(DataManager::instance()->skinSettings->GetSkinData("Woman_default").get())->gameObject);
    // The result of the tap before is ignored on purpose; what counts is that the saved skin is
    // still Skater.
    EXPECT_EQ(level->Saved("current_skin_id"), "Skater");
    ASSERT_TRUE(level->Tap(skins->closeSkinShop->gameObject));
    // Closing the shop must give the controls back to the player.
    EXPECT_FALSE(QX_Controller::Instance()->bDisableControl);

    ASSERT_TRUE(level->Tap(level->Hud(kTricks.openPath)));
    TrickShopWindow* tricks = ActiveTrickShop();
    ASSERT_TRUE(level->Tap(tricks->GetTrickLayoutElement(DataManager::instance()->trickSettings->GetTrickData("Pike").get())->gameObject));
    EXPECT_EQ(level->Saved("current_trick_id"), "Pike");
    // A trick is worn by swapping the pose the player uses for the push.
    EXPECT_EQ(QX_Controller::Instance()->pushPose.path, "data/poses/TrickPike.json");
    const auto equips = level->Named("equip");
    // Skin and trick both write "equip", so two lines are the least, and the last one must be the
    // trick.
    ASSERT_GE(equips.size(), 2u);
    EXPECT_EQ(equips.back().data["kind"], "trick");
    EXPECT_EQ(equips.back().data["id"], "Pike");
}

// The cohort goes before the platform: with AdvancedShop, Android and iOS both get the advanced
// window. Without it iOS gets ImprovedRVs, Desktop and Android the old one.
TEST_F(Shops, TheLevelUsesTheWindowOfItsCohortAndPlatform) {
    struct Case {
        eng::Platform platform;
        std::optional<std::string> cohort;
        const char* variant;
    };
    const Case cases[] = {
        {eng::Platform::Desktop, std::nullopt, "Old"},
        {eng::Platform::Android, std::nullopt, "Old"},
        {eng::Platform::IOS, std::nullopt, "ImprovedRVs"},
        {eng::Platform::Android, std::string("AdvancedShop"), "Advanced"},
        {eng::Platform::IOS, std::string("AdvancedShop"), "Advanced"},
    };
    for (const Case& c : cases) {
        kit::TempDir dir;
        // The empty seed is skipped, leaving a new player's state.
        auto level = Start(dir, {}, c.platform, c.cohort);
        QX_GAME* g = QX_GAME::Instance();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->skinShopWindow->gameObject->name, std::string("SkinShop") + c.variant) << c.cohort.value_or("-");
        EXPECT_EQ(g->trickShopWindow->gameObject->name, std::string("TrickShop") + c.variant) << c.cohort.value_or("-");
        // Only the chosen windows built their tiles.
        auto* unused = dynamic_cast<SkinShopWindow*>(std::string(c.variant) == "Old" ? g->skinShopAdvanced.Get() : g->skinShopWindowOld.Get());
        ASSERT_NE(unused, nullptr);
        EXPECT_TRUE(unused->skinLayoutElementsList.empty());
        // The chosen window has one tile for each skin in the catalogue.
        EXPECT_EQ(ActiveSkinShop()->skinLayoutElementsList.size(), DataManager::instance()->skinSettings->skinDatasList.size());
    }
}

}  // namespace

namespace {

// Uses the level directly, without the fixture. Owning Skater puts an owned record between two
// locked ones, so the tiles show the worn, next, owned and locked looks side by side.
TEST(AdvancedShop, ItsTilesShowTheNextSkinToUnlockAndNeverChooseALockedOne) {
    kit::TempDir dir;
    shoptest::Level level(dir.Str(), eng::Platform::Android, std::string("AdvancedShop"),
                          [](eng::Prefs& p) { p.SetInt("skin_Skater_unlocked", 1); });
    ASSERT_TRUE(level.ok);
    SkinShopWindow* shop = ActiveSkinShop();
    ASSERT_NE(shop, nullptr);
    SkinSettings* skins = DataManager::instance()->skinSettings;
    // Finds a tile by skin id through the catalogue; the loop below proves that the four ids used
    // later have one.
    auto tile = [&](const char* id) { return shop->GetSkinLayoutElement(skins->GetSkinData(id).get()); };
    for (const char* id : {"Man_default", "Woman_default", "Skater", "Gymnast"}) {
        ASSERT_NE(tile(id), nullptr) << id;
        ASSERT_TRUE(tile(id)->isAdvanced);
    }
    SkinRetakeButtonVisuals* next = tile("Woman_default")->RetakeVisuals.Get();
    ASSERT_NE(next, nullptr);
    // Woman_default is the first locked record, so its tile shows the "next" look in place of the
    // plain lock. Gymnast is locked too but comes later and keeps the lock.
    EXPECT_TRUE(next->NextToUnlockVisuals->ActiveSelf());
    EXPECT_FALSE(next->LockedVisuals->ActiveSelf());
    EXPECT_TRUE(tile("Gymnast")->RetakeVisuals->LockedVisuals->ActiveSelf());
    EXPECT_FALSE(tile("Skater")->RetakeVisuals->LockedVisuals->ActiveSelf());
    EXPECT_TRUE(tile("Man_default")->RetakeVisuals->SelectedVisuals[0]->ActiveSelf());

    // Calls the click handler directly, so the refusal must come from the handler and not from a
    // tile that takes no taps.
    tile("Gymnast")->RetakeVisuals->SelectClicked();  // a locked record is not chosen
    EXPECT_EQ(DataManager::instance()->currentSkin->id, "Man_default");
    tile("Skater")->RetakeVisuals->SelectClicked();
    EXPECT_EQ(level.Saved("current_skin_id"), "Skater");
    EXPECT_TRUE(tile("Skater")->RetakeVisuals->SelectedVisuals[0]->ActiveSelf());
    // The mark has to leave the old tile as well as reach the new one.
    EXPECT_FALSE(tile("Man_default")->RetakeVisuals->SelectedVisuals[0]->ActiveSelf());
}

}  // namespace
