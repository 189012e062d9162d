// The video skin window after a win and the hat earned by wins, on a shipped level reached from
// the boot scene: the progress fills by the catalogue's step and is saved; at 100 % a video
// unlocks the skin (worn with "use now") or the player lets it go, and either way the next
// video skin becomes current. A full hat meter unlocks, announces and puts on the cheapest
// locked hat at the next level start, once, and the hat follows the body's skin.
#include <gtest/gtest.h>

#include "ShopTestKit.h"
#include "game/core/DataManager.h"
#include "game/player/QX_Controller.h"
#include "game/shop/HatSkinController.h"
#include "game/shop/InventoryManager.h"
#include "game/shop/RVSkinWindow.h"
#include "game/shop/ShopTiles.h"
#include "game/shop/SkinShopWindow.h"
#include "game/ui/LevelWinUI.h"

namespace {

using shoptest::Level;

RVSkinWindow* Window() {
    QX_GAME* g = QX_GAME::Instance();
    return g && g->rvSkinWindow ? g->rvSkinWindow->GetComponentInChildren<RVSkinWindow>(true) : nullptr;
}

TEST(VideoSkins, TheProgressFillsByTheStepAndEveryWayOutMovesItOnOnce) {
    enum class Press { Continue, LoseIt, UnlockThenUseNow };
    struct Case {
        float saved;
        Press press;
        bool offersUnlock;  // the window reached 100 %
        int indexAfter;
        float percentageAfter;
        bool robotOwned;
    };
    // The shipped catalogue's step is 25; the first video skin is Robot.
    const Case cases[] = {
        {50, Press::Continue, false, 0, 75, false},
        {75, Press::LoseIt, true, 1, 0, false},
        {75, Press::UnlockThenUseNow, true, 1, 0, true},
    };
    for (const Case& c : cases) {
        kit::TempDir dir;
        Level level(dir.Str(), eng::Platform::Desktop, std::nullopt, [&](eng::Prefs& p) { p.SetFloat("currentRVSkinPercentage", c.saved); });
        ASSERT_TRUE(level.ok);
        LevelWinUI::ShowRVSkinsWindow();
        RVSkinWindow* w = Window();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->IsShown());
        EXPECT_EQ(w->canvasGroup->interactable, !c.offersUnlock) << "while filling from " << c.saved;
        level.Seconds(3.5);  // 25 points at 9 a second
        EXPECT_EQ(w->percentageText->text, std::to_string(static_cast<int>(c.saved) + 25) + "%");
        EXPECT_EQ(w->unlockButton->gameObject->ActiveSelf(), c.offersUnlock);
        EXPECT_EQ(w->loseItButton->gameObject->ActiveSelf(), c.offersUnlock);
        EXPECT_EQ(w->continueButton->gameObject->ActiveSelf(), !c.offersUnlock);
        switch (c.press) {
            case Press::Continue: ASSERT_TRUE(level.Tap(w->continueButton->gameObject)); break;
            case Press::LoseIt: ASSERT_TRUE(level.Tap(w->loseItButton->gameObject)); break;
            case Press::UnlockThenUseNow:
                ASSERT_TRUE(level.Tap(w->unlockButton->gameObject));
                level.Seconds(6);  // the simulated video
                ASSERT_EQ(level.Named("shop_buy").size(), 1u);
                EXPECT_EQ(level.Named("shop_buy")[0].data["id"], "Robot");
                EXPECT_EQ(level.Named("shop_buy")[0].data["paidWith"], "video");
                ASSERT_TRUE(level.Tap(w->useNowButton->gameObject));
                EXPECT_EQ(level.Saved("current_skin_id"), "Robot");
                break;
        }
        level.Seconds(4);  // through the interstitial to the next level, which saves
        const auto progress = level.Named("rv_skin_progress");
        ASSERT_EQ(progress.size(), 1u) << "one step per showing";
        EXPECT_EQ(progress[0].data["index"], c.indexAfter);
        EXPECT_FLOAT_EQ(progress[0].data["percentage"].get<float>(), c.percentageAfter);
        EXPECT_EQ(level.engine->prefs.GetInt("currentRVSkinIndex"), c.indexAfter);
        EXPECT_FLOAT_EQ(level.engine->prefs.GetFloat("currentRVSkinPercentage"), c.percentageAfter);
        EXPECT_EQ(level.engine->prefs.GetInt("skin_Robot_unlocked"), c.robotOwned ? 1 : 0);
        EXPECT_EQ(level.engine->scenes.ActiveScene().name, "Level6");
    }
}

TEST(VideoSkins, WithNoVideoSkinLeftTheWinGoesStraightOn) {
    kit::TempDir dir;
    Level level(dir.Str(), eng::Platform::Desktop, std::nullopt, [](eng::Prefs& p) { p.SetInt("currentRVSkinIndex", 3); });
    ASSERT_TRUE(level.ok);
    LevelWinUI::ShowRVSkinsWindow();
    EXPECT_FALSE(Window()->IsShown());
    level.Seconds(4);
    EXPECT_TRUE(level.Named("rv_skin_window").empty());
    EXPECT_EQ(level.engine->scenes.ActiveScene().name, "Level6");
}

eng::GameObject* HatAnchorOf(const std::string& skin) {
    return QX_Controller::Instance()->skinMeshesParent->FindChild(skin + "/HeadMesh/HatAnchor");
}

TEST(Hats, AFullMeterUnlocksAnnouncesAndPutsOnTheCheapestHatOnceAtTheNextLevelStart) {
    kit::TempDir dir;
    Level level(dir.Str(), eng::Platform::Desktop, std::nullopt, [](eng::Prefs& p) {
        p.SetInt("GradualPercentage", 70);
        p.SetInt("skin_Skater_unlocked", 1);
    });
    ASSERT_TRUE(level.ok);
    HatSkinController* hats = QX_Controller::Instance()->skinMeshesParent->GetComponent<HatSkinController>();
    ASSERT_NE(hats, nullptr);
    EXPECT_EQ(hats->CurrentHat.Get(), nullptr) << "the default item is no hat";

    LevelWinUI::onLevelWon();  // a won level's share completes the meter
    EXPECT_EQ(level.engine->prefs.GetInt("GradualPercentage"), 0);
    EXPECT_EQ(level.engine->prefs.GetInt("GradualUnlockNumber"), 2);
    EXPECT_TRUE(level.Named("hat_unlocked").empty()) << "announced at the next level start, not before";

    LevelManager::instance()->RestartLevel();
    level.Seconds(1);
    ASSERT_EQ(level.Named("hat_unlocked").size(), 1u);
    EXPECT_EQ(level.Named("hat_unlocked")[0].data["id"], "TopHat");  // 100, the cheapest
    EXPECT_EQ(level.engine->prefs.GetInt("Unlocked_TopHat"), 1);
    EXPECT_EQ(level.Saved("Equiped_Default"), "TopHat");
    QX_GAME* g = QX_GAME::Instance();
    EXPECT_TRUE(g->newUnlockPanel->ActiveSelf());
    EXPECT_EQ(g->customUnlockText->text, "New Hat Unlocked!");
    EXPECT_TRUE(QX_Controller::Instance()->bDisableControl);
    ASSERT_TRUE(level.Tap(g->useNowButton->gameObject));
    EXPECT_FALSE(g->newUnlockPanel->ActiveSelf());
    EXPECT_FALSE(QX_Controller::Instance()->bDisableControl);

    hats = QX_Controller::Instance()->skinMeshesParent->GetComponent<HatSkinController>();
    ASSERT_NE(hats->CurrentHat.Get(), nullptr);
    EXPECT_EQ(hats->CurrentHat->transform.Parent(), HatAnchorOf("Man_default"));
    // Another skin: the hat moves to that body's head.
    ActiveSkinShop()->OnLayoutElementClick(DataManager::instance()->skinSettings->GetSkinData("Skater"));
    ASSERT_NE(hats->CurrentHat.Get(), nullptr);
    EXPECT_EQ(hats->CurrentHat->transform.Parent(), HatAnchorOf("Skater"));

    // Once: the next level start announces nothing and the hat stays on.
    LevelManager::instance()->RestartLevel();
    level.Seconds(1);
    EXPECT_EQ(level.Named("hat_unlocked").size(), 1u);
    hats = QX_Controller::Instance()->skinMeshesParent->GetComponent<HatSkinController>();
    ASSERT_NE(hats->CurrentHat.Get(), nullptr);
    EXPECT_EQ(hats->CurrentHat->transform.Parent(), HatAnchorOf("Skater"));
}

}  // namespace
