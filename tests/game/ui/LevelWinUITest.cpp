/*
 * Plays the end-of-level win screen frame by frame and checks bonuses, counter, headers, ads and
 * payout. Static sources supply the stars and the upgrade level, configuration overrides decide
 * how the simulated ads end, and the kit's event log shows what happened and how often. Sources
 * must be set before ShowWindow starts the timeline, and the fixture puts them back because they
 * outlive a test. The last test works the multiplier needle alone, with positions given by hand.
 */
#include <gtest/gtest.h>

#include "../world/EndOfLevelKit.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/DataManager.h"
#include "game/player/GameCore.h"
#include "game/scoring/CoinValueGenerator.h"
#include "game/scoring/FinalTarget.h"
#include "game/ui/GamifiedRVButton.h"

namespace {

// A win screen with its buttons, headers and counter, as the level prefab lays it out.
class WinScreen : public ::testing::Test {
protected:
    // The optional cohort goes to the kit when the level is built, so it has to be known here and
    // cannot be changed by a test later. The widgets hang below the main panel and therefore
    // disappear with it.
    explicit WinScreen(std::optional<std::string> cohort = std::nullopt) : level(eng::Platform::Desktop, cohort) {
        ui = &level.WinScreen();
        eng::World& w = level.world;
        eng::GameObject* panel = ui->mainPanel.Get();
        ui->coinsUI = w.CreateObject("CoinsUI", panel);
        ui->coinsCounterText = w.CreateObject("Counter", ui->coinsUI.Get())->AddComponent<eng::Text>();
        eng::GameObject* buttons = w.CreateObject("Buttons", panel);
        ui->buttonsCanvasGroup = buttons->AddComponent<eng::CanvasGroup>();
        ui->tripleCoinsButton = w.CreateObject("Triple", buttons)->AddComponent<eng::Button>();
        ui->collectCoinsButton = w.CreateObject("Collect", buttons)->AddComponent<eng::Button>();
        ui->collectButtonText = w.CreateObject("Label", ui->collectCoinsButton->gameObject)->AddComponent<eng::Text>();
        ui->levelCompleteHeader = w.CreateObject("LevelComplete", panel);
        ui->starCollectedHeader = w.CreateObject("Stars", panel);
        ui->extraCoinsHeader = w.CreateObject("Extra", panel);
        data = DataManager::instance();
        // Reuses a DataManager that is already registered, and makes one only if there is none.
        if (!data) data = w.CreateObject("DataManager")->AddComponent<DataManager>();
        level.Frames(1);
    }
    // Sources and ad overrides are process-wide. Without this reset a test that ends with closed
    // videos would change the outcome of the next one.
    ~WinScreen() override {
        LevelWinUI::starsCollectedSource = nullptr;
        LevelWinUI::extraCoinsLevelSource = nullptr;
        Halyard::SetConfigOverride("rewardedVideo", "completes");
        Halyard::SetConfigOverride("interstitial", "shown");
    }
    // Events and lines run in parallel, so index i finds the details of event i. The result is the
    // sequence of amounts put on the counter, as text and in order.
    std::vector<std::string> EarnedShown() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < level.events.size(); ++i)
            if (level.events[i] == "earned") out.push_back(level.lines[i]["amount"]);
        return out;
    }
    // Seconds of game time at 60 frames a second.
    void Run(double seconds) { level.Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // Looks at the whole parent chain: a header that is switched on still counts as hidden when
    // the main panel is off. The handle must refer to a live object.
    bool Shown(const eng::Handle<eng::GameObject>& h) const { return h->ActiveInHierarchy(); }

    kit::EndOfLevel level;
    LevelWinUI* ui = nullptr;
    DataManager* data = nullptr;
};

class IncrementalWinScreen : public WinScreen {
protected:
    // The same screen in the cohort where the upgrade boost applies.
    IncrementalWinScreen() : WinScreen("Incremental") {}
};

TEST_F(IncrementalWinScreen, StarBonusThenUpgradeBoostOnTheTimeline) {
    // Two stars add 100 each: 1000 becomes 1200. Upgrade level 4 then adds 5 % per level of that
    // new total, 20 % of 1200 = 240, which gives 1440. Taken from the first 1000 it would be 1400,
    // so the order of the two bonuses matters.
    LevelWinUI::starsCollectedSource = [] { return 2; };
    LevelWinUI::extraCoinsLevelSource = [] { return 4; };
    ui->earnedCoinsAmount = 1000;
    ui->ShowWindow();
    EXPECT_TRUE(Shown(ui->mainPanel));
    EXPECT_TRUE(Shown(ui->levelCompleteHeader));
    // The waits add up: the checks fall at 0.9, 1.1, 1.7 and 1.8 s after the window opens.
    Run(0.9);
    EXPECT_EQ(EarnedShown(), (std::vector<std::string>{"1000"}));
    EXPECT_TRUE(Shown(ui->starCollectedHeader));
    EXPECT_FALSE(Shown(ui->levelCompleteHeader));
    Run(0.2);  // 1.1 s: the star bonus is on the counter
    EXPECT_EQ(EarnedShown(), (std::vector<std::string>{"1000", "1200"}));
    Run(0.6);  // 1.7 s: the boost is added, not yet shown
    // The amount changes before the counter shows it, so the field is checked here and the
    // displayed text one step later.
    EXPECT_EQ(ui->earnedCoinsAmount, 1440);
    EXPECT_TRUE(Shown(ui->extraCoinsHeader));
    EXPECT_FALSE(Shown(ui->starCollectedHeader));
    Run(0.1);
    EXPECT_EQ(EarnedShown(), (std::vector<std::string>{"1000", "1200", "1440"}));
    EXPECT_EQ(ui->extraEarnedCoins, 440);

    const CoinAmount before = data->coinsAmount;
    ui->OnPressedCollect();
    // Only the bonuses are paid by this press, 200 + 240 = 440; the base of 1000 is not part of
    // it.
    EXPECT_EQ(data->coinsAmount - before, 440) << "the bonuses go straight into the total";
    EXPECT_FALSE(Shown(ui->mainPanel));
}

TEST_F(IncrementalWinScreen, UpgradeLevelZeroShowsOnlyTheStarBonus) {
    // No upgrade source is set, which counts as level zero: 50 + 100 for one star = 150, with no
    // boost on top.
    LevelWinUI::starsCollectedSource = [] { return 1; };
    ui->earnedCoinsAmount = 50;
    ui->ShowWindow();
    Run(3);
    EXPECT_EQ(ui->earnedCoinsAmount, 150);
    EXPECT_EQ(EarnedShown().back(), "150");
}

TEST_F(IncrementalWinScreen, ABoostThatTruncatesToZeroChangesNothing) {
    LevelWinUI::extraCoinsLevelSource = [] { return 1; };
    ui->earnedCoinsAmount = 10;  // 5 % of 10 is 0.5
    ui->ShowWindow();
    Run(3);
    EXPECT_EQ(ui->earnedCoinsAmount, 10);
    EXPECT_TRUE(Shown(ui->levelCompleteHeader));
    // A boost of zero skips its whole step, so there is no vibration and the header does not
    // change.
    EXPECT_EQ(level.Count("haptic"), 0);
}

TEST_F(WinScreen, StarsOutsideTheUpgradeCohortStillPay) {
    LevelWinUI::starsCollectedSource = [] { return 3; };
    LevelWinUI::extraCoinsLevelSource = [] { return 4; };
    ui->earnedCoinsAmount = 100;
    ui->ShowWindow();
    Run(3);
    // 100 + 3 * 100 = 400. The upgrade level of 4 is ignored outside the cohort; with it the total
    // would be 480.
    EXPECT_EQ(ui->earnedCoinsAmount, 400);
    EXPECT_TRUE(Shown(ui->starCollectedHeader));
}

// With nothing earned there is nothing to triple, so the triple button and the counter stay hidden
// and the remaining button changes its label.
TEST_F(WinScreen, NothingEarnedOffersAPlainContinue) {
    ui->ShowWindow();
    EXPECT_FALSE(ui->tripleCoinsButton->gameObject->ActiveInHierarchy());
    EXPECT_FALSE(Shown(ui->coinsUI));
    EXPECT_EQ(ui->collectButtonText->text, "CONTINUE");
    ui->OnPressedCollect();
    EXPECT_EQ(level.Count("ad"), 1) << "straight to an interstitial";
}

TEST_F(WinScreen, TripleCoinsPaysFourBatchesAndCollectsAtThreeSeconds) {
    CoinValueGenerator::levelCounterSource = [] { return 0; };
    eng::GameObject* hud = level.world.CreateObject("HUD");
    hud->AddComponent<GameCore>()->rewardCoinPrefabs = {"prefabs/coins/RewardCoin1.json", "prefabs/coins/RewardCoin5.json"};
    eng::GameObject* padObject = level.world.CreateObject("Pad");
    auto* pad = padObject->AddComponent<FinalTarget>();
    pad->rewardMultiplier = 5;  // 10 coins' worth at L = 0: two coins of 5 per batch
    // One frame lets the pad work out its reward before the test copies it into the earned amount.
    level.Frames(1);
    ui->touchedFinalTarget = pad;
    ui->earnedCoinsAmount = pad->reward;
    ui->ShowWindow();
    ASSERT_EQ(ui->collectButtonText->text, "COLLECT");

    ui->OnPressedTripleCoins();
    EXPECT_FALSE(ui->buttonsCanvasGroup->interactable);
    int frames = 0;
    // The count is tested first so that Last is not dereferenced before an ad event exists. Both
    // loops share one limit of 600 frames, ten seconds, so a video that never ends fails the test
    // and does not hang it.
    while (level.Count("ad") == 0 || level.Last("ad")->value("result", "") != "completed") {
        level.Frames(1);
        ASSERT_LT(++frames, 600);
    }
    level.Frames(1);
    // The extra amount starts equal to the earned 10, so the first difference marks the first
    // batch after the video.
    while (ui->currentExtraCoinsAmount == ui->earnedCoinsAmount) {  // the video is still running
        level.Frames(1);
        ASSERT_LT(++frames, 600);
    }
    const int firstBatch = frames;
    EXPECT_EQ(pad->createdCoinsList.size(), 2u);
    // Two more batches arrive at 0.75 s steps. Together with the original 10 that makes 10 + 3 *
    // 10 = 40, and 3 batches of 2 coins make 6.
    Run(1.5);  // 0.75 s steps
    EXPECT_EQ(ui->currentExtraCoinsAmount, 40);
    EXPECT_EQ(pad->createdCoinsList.size(), 6u);
    EXPECT_TRUE(Shown(ui->mainPanel));
    // The first batch came 0.75 s after the video, so 0.75 + 1.5 + 0.8 = 3.05 s have passed, just
    // beyond the automatic collect.
    Run(0.8);  // 3.0 s after the video: collect without a press
    EXPECT_FALSE(Shown(ui->mainPanel));
    EXPECT_EQ(level.Count("collect"), 1);
    (void)firstBatch;
    CoinValueGenerator::levelCounterSource = nullptr;
}

TEST_F(WinScreen, AVideoThatCannotPayGivesTheButtonsBack) {
    ui->earnedCoinsAmount = 10;
    ui->ShowWindow();

    Halyard::SetConfigOverride("rewardedVideo", "unavailable");
    // The interstitial is switched off as well, so that no ad of either kind can be shown and the
    // buttons must come back at once.
    Halyard::SetConfigOverride("interstitial", "unavailable");
    ui->OnPressedTripleCoins();
    EXPECT_TRUE(ui->buttonsCanvasGroup->interactable) << "nothing to show";

    Halyard::SetConfigOverride("rewardedVideo", "closed");
    ui->OnPressedTripleCoins();
    // While the video plays the buttons stay locked; they return when it ends, whether or not it
    // paid.
    EXPECT_FALSE(ui->buttonsCanvasGroup->interactable);
    Run(3);  // the simulated video ends early
    EXPECT_TRUE(ui->buttonsCanvasGroup->interactable);
    EXPECT_EQ(ui->currentExtraCoinsAmount, 10) << "no coins for a skipped video";
    EXPECT_TRUE(Shown(ui->mainPanel));
}

// The first press already starts the collect and its ad, so a quick double press must not pay or
// show an ad twice.
TEST_F(WinScreen, ASecondContinueIsIgnored) {
    ui->ShowWindow();
    ui->OnPressedContinue();
    ui->OnPressedContinue();
    Run(3);
    EXPECT_EQ(level.Count("collect"), 1);
    EXPECT_EQ(level.Count("ad"), 1);
}

TEST(GamifiedNeedle, BandChoiceHighlightAndPulse) {
    kit::EndOfLevel level;
    eng::World& w = level.world;
    eng::GameObject* root = w.CreateObject("Needle");
    auto* needle = root->AddComponent<GamifiedRVButton>();
    needle->RVButton = w.CreateObject("RV", root)->AddComponent<eng::Button>();
    needle->RewardValue = w.CreateObject("Value", root)->AddComponent<eng::Text>();
    needle->NoThankstext = w.CreateObject("NoThanks", root)->AddComponent<eng::Text>();
    // Multiplier and upper edge of each band, in rising order. An edge belongs to the next band:
    // 0.29 is still in the first, 0.3 is in the second.
    const std::vector<std::pair<int, float>> bands = {{2, 0.3f}, {3, 0.6f}, {5, 1.0f}};
    for (auto [value, position] : bands) {
        MultiplierGroup g;
        g.Value = value;
        g.Position = position;
        g._label = w.CreateObject("Label", root)->AddComponent<eng::Text>();
        g._highlight = w.CreateObject("Band", root)->AddComponent<eng::Image>();
        needle->Groups.push_back(g);
    }
    needle->Setup(100, nullptr, nullptr);
    EXPECT_EQ(needle->NoThankstext->text, "Get Only 100 Coins!");
    EXPECT_EQ(needle->Groups[2]._label->text, "x5");

    struct Case {
        float a;
        int group;
    };
    for (Case c : {Case{0, 0}, Case{0.29f, 0}, Case{0.3f, 1}, Case{0.59f, 1}, Case{0.6f, 2}, Case{0.99f, 2}}) EXPECT_EQ(needle->ChosenGroup(c.a), c.group) << c.a;

    // Positions above 1 are the return swing and are mirrored: 2 - 1.5 = 0.5, which lies between
    // 0.3 and 0.6. The multiplier is 3 and the offer is 3 * 100 = 300.
    needle->OnNeedleAt(1.5f);  // on the way back: a = 0.5
    EXPECT_EQ(needle->chosenMultiplier, 3);
    EXPECT_EQ(needle->RewardValue->text, "300");
    EXPECT_EQ(needle->Groups[1]._highlight->color, needle->Groups[1].HighlightColor);
    EXPECT_EQ(needle->Groups[1]._label->transform().GetLocalScale(), eng::Vec3(1.5f));
    EXPECT_EQ(needle->Groups[0]._label->transform().GetLocalScale(), eng::Vec3(1));
    EXPECT_FALSE(needle->hasPulse) << "the middle band does not start a pulse";

    // The pulse begins in the best band and survives a pass over the first one. Reaching the
    // middle band completes it, and the haptic fires at that point, which is why the count is
    // still 0 right after the start.
    needle->OnNeedleAt(0.8f);
    EXPECT_TRUE(needle->hasPulse) << "the best band starts one";
    EXPECT_EQ(level.Count("haptic"), 0);
    needle->OnNeedleAt(0.1f);
    EXPECT_TRUE(needle->hasPulse) << "the first band never ends a pulse";
    needle->OnNeedleAt(0.5f);
    EXPECT_FALSE(needle->hasPulse) << "another band ends it";
    EXPECT_EQ(level.Count("haptic"), 1) << "completing the pulse fires its haptic";
}

}  // namespace
