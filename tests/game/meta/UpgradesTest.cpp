/*
 * Exercises the upgrade economy from its price arithmetic up to what the player sees: levels
 * bought with coins or a rewarded video, the conditions for showing the panel, the jump boost and
 * the pay for time away. Cases on bare formulas need no engine, while the others run a
 * kit::Upgrades world with the shipped configs. Those set levels, coins, the launch count or the
 * clock first, step frames so that the components react, and then read fields, prefs and traced
 * events. An upgrade's level lives both in its config and in the prefs, and a test may set either
 * one.
 */
#include <gtest/gtest.h>

#include "tests/game/meta/UpgradesKit.h"

using game::BinaryPrefs;
using game::IncrementalConfig;
using game::IncrementalManager;
using game::OfflineEarnings;
using game::PlayerBooster;

namespace {

// The number of prices fixes the level range, since MaxLevel() is that number plus one. The level
// goes straight into _currentLevel, so no prefs are involved.
IncrementalConfig Made(std::vector<int> prices, float minValue, float percent, int level) {
    IncrementalConfig c;
    c.ID = "Test";
    c.Prices = std::move(prices);
    c.MinValue = minValue;
    c.PercentPerLevel = percent;
    c._currentLevel = level;
    return c;
}

TEST(UpgradeConfig, ValuesCostsAndTheHighestLevel) {
    // Both results fit a value taken one level ahead. Level 2 plus 1 makes 3 steps: 3 * 5 = 15
    // from a zero minimum, and 2 * (1 + 3 * 0.5) = 5 when there is a minimum to scale.
    EXPECT_FLOAT_EQ(Made({1, 2, 3}, 0, 5, 2).Evaluate(1), 15);
    EXPECT_FLOAT_EQ(Made({1, 2, 3}, 2, 0.5f, 2).Evaluate(1), 5);
    struct Case {
        int level;
        int cost;
        bool highest;
    } cases[] = {{0, 10, false}, {1, 20, false}, {2, 30, false}, {3, 0, true}};
    // The current level indexes the price of the next one, so level 1 costs Prices[1] = 20. Level
    // 3 is past the last price: it costs 0 and counts as the highest. MaxLevel() counts level 0 as
    // well, hence 4 for three prices.
    for (const Case& c : cases) {
        IncrementalConfig config = Made({10, 20, 30}, 0, 1, c.level);
        EXPECT_EQ(config.UpgradeCost(), c.cost) << c.level;
        EXPECT_EQ(config.AtHighestLevel(), c.highest) << c.level;
        EXPECT_EQ(config.MaxLevel(), 4);
    }
}

class UpgradeButtons : public ::testing::Test {
protected:
    // Must stay declared before booster, whose initializer calls into it; members are constructed
    // in declaration order.
    kit::Upgrades level;
    eng::AssetRef<IncrementalConfig> booster = level.Config("Booster");
    IncrementalManager* manager = nullptr;

    void SetUp() override {
        eng::GameObject* go = level.world.CreateObject("IncrementalManager");
        manager = go->AddComponent<IncrementalManager>();
        // The configs and the canvas are assigned before the frame below, so the manager has them
        // by the time it runs.
        manager->IncrementalConfigs = {booster};
        manager->IncrementalCanvas = level.world.CreateObject("Panel", go);
        level.Frames(1);
    }
    // The kit's events and lines run in parallel: the name at index i belongs to the JSON at index
    // i. The list is rebuilt on each call, so it includes purchases made since the last one.
    std::vector<nlohmann::ordered_json> Bought() const {
        std::vector<nlohmann::ordered_json> out;
        for (size_t i = 0; i < level.events.size(); ++i)
            if (level.events[i] == "upgrade_bought") out.push_back(level.lines[i]);
        return out;
    }
};

TEST_F(UpgradeButtons, CoinsBuyEachLevelAtTheConfigsPriceAndTheLevelIsSaved) {
    level.SetCoins(1000);
    game::IncrementalButton& b = level.Button(booster, false);
    level.Frames(1);
    const std::vector<int> prices = booster->Prices;
    int coins = 1000;
    for (int i = 0; i < 2; ++i) {
        // At level i the label shows Prices[i], the cost of reaching level i + 1, so it is checked
        // before the press. The frame after the press lets the texts catch up.
        EXPECT_EQ(b.Cost[0]->text, std::to_string(prices[static_cast<size_t>(i)]));
        b.Button->Press();
        level.Frames(1);
        coins -= prices[static_cast<size_t>(i)];
        EXPECT_EQ(level.Coins(), coins);
        EXPECT_EQ(booster->CurrentLevel(), i + 1);
        EXPECT_EQ(b.CurrentValue[0]->text, "Level " + std::to_string(i + 1));
    }
    ASSERT_EQ(Bought().size(), 2u);
    EXPECT_EQ(Bought()[1]["name"], "Booster");
    EXPECT_EQ(Bought()[1]["level"], 2);
    EXPECT_EQ(Bought()[1]["price"], prices[1]);
    EXPECT_EQ(Bought()[1]["paidWith"], "coins");
    // The key ends in the upgrade's name, which keeps the saved levels of different upgrades
    // apart.
    EXPECT_EQ(level.engine->prefs.GetInt("TarvexIncrementalLevelBooster"), 2);
}

TEST_F(UpgradeButtons, TooFewCoinsLockTheButtonAndAClickBuysNothing) {
    // One coin short of the first price, the closest balance that must still be refused.
    level.SetCoins(booster->Prices[0] - 1);
    game::IncrementalButton& b = level.Button(booster, false);
    level.Frames(1);
    EXPECT_FALSE(b.Button->interactable);
    EXPECT_TRUE(b.LockedView->ActiveSelf());
    EXPECT_FALSE(b.NotInLockedDock->ActiveSelf());
    // Calling the handler directly goes past the Button component, so the refusal has to come from
    // the handler and not just from interactable being false.
    b.OnButtonClicked();
    level.Frames(1);
    EXPECT_EQ(booster->CurrentLevel(), 0);
    EXPECT_EQ(level.Coins(), booster->Prices[0] - 1);
    EXPECT_TRUE(Bought().empty());
}

// Level 2 means two upgrades are owned and the third is next. The balance would cover a coin
// purchase, so finding it unchanged shows that the video alone paid.
TEST_F(UpgradeButtons, EveryThirdLevelIsBoughtWithACompletedVideoAndNoCoins) {
    level.Edit(booster)._currentLevel = 2;
    level.SetCoins(100000);
    game::IncrementalButton& b = level.Button(booster, true);
    level.Frames(1);
    EXPECT_TRUE(b._inRVState);
    EXPECT_TRUE(b.RVDock->ActiveSelf());
    EXPECT_FALSE(b.NonRVDock->ActiveSelf());
    b.Button->Press();
    // 300 frames give the video time to finish and its callback time to raise the level.
    level.Frames(5 * 60);
    EXPECT_EQ(booster->CurrentLevel(), 3);
    EXPECT_EQ(level.Coins(), 100000);
    ASSERT_EQ(Bought().size(), 1u);
    EXPECT_EQ(Bought()[0]["paidWith"], "video");
    EXPECT_FALSE(b._inRVState);  // level 3 is bought with coins again
}

// Two refusals in one run: first no video exists, then one plays but is closed early. The override
// is global to Halyard, and the kit's destructor sets it back to "completes" for later tests.
TEST_F(UpgradeButtons, WithNoVideoTheVideoLevelStaysLockedAndAClosedVideoGivesNothing) {
    level.Edit(booster)._currentLevel = 2;
    game::IncrementalButton& b = level.Button(booster, true);
    Halyard::SetConfigOverride("rewardedVideo", "unavailable");
    level.Frames(2);
    EXPECT_FALSE(b.Button->interactable);
    EXPECT_FALSE(b.NotInLockedDock->ActiveSelf());
    b.OnButtonClicked();
    Halyard::SetConfigOverride("rewardedVideo", "closed");
    level.Frames(2);
    b.OnButtonClicked();
    level.Frames(5 * 60);
    EXPECT_EQ(booster->CurrentLevel(), 2);
    EXPECT_TRUE(Bought().empty());
}

TEST_F(UpgradeButtons, TheHighestLevelShowsMaxAndCannotBeRaised) {
    // The ceiling comes from RoomLockedLevel() and not from MaxLevel(), which is one more than the
    // number of prices.
    level.Edit(booster)._currentLevel = booster->RoomLockedLevel();
    level.SetCoins(100000);
    game::IncrementalButton& b = level.Button(booster, true);
    level.Frames(1);
    EXPECT_EQ(b.Cost[0]->text, "MAX");
    EXPECT_EQ(b.NextValue[0]->text, "");
    EXPECT_TRUE(b.MaxDock->ActiveSelf());
    // Tries both routes past the ceiling, the config's own Upgrade() and a click with plenty of
    // coins. Neither may raise the level or take a coin.
    level.Edit(booster).Upgrade();
    b.OnButtonClicked();
    level.Frames(1);
    EXPECT_EQ(booster->CurrentLevel(), booster->RoomLockedLevel());
    EXPECT_EQ(level.Coins(), 100000);
}

// The price matters only until the panel has been shown once: at counter 7 with 0 coins it still
// shows if the flag is set. The counter matters every time, so at 2 the panel stays hidden despite
// the flag.
TEST_F(UpgradeButtons, ThePanelShowsFromTheFourthLevelCounterOnceTheFirstPriceIsAffordable) {
    struct Case {
        int counter;
        int coins;
        bool shownBefore;
        bool shows;
    } cases[] = {
        {3, 100000, false, false},
        {4, booster->Prices[0] - 1, false, false},
        {4, booster->Prices[0], false, true},
        {7, 0, true, true},
        {2, 0, true, false},
    };
    for (const Case& c : cases) {
        level.levels->fakeLevelCounter = c.counter;
        level.SetCoins(c.coins);
        // The rows share one fixture, so the shown flag left by an earlier row is wiped and the
        // canvas hidden before each one.
        BinaryPrefs::DeleteAll();
        if (c.shownBefore) BinaryPrefs::SetBool(IncrementalManager::kShownKey, true);
        manager->HideCanvas();
        manager->LevelLoaded();
        EXPECT_EQ(manager->IncrementalCanvas->ActiveSelf(), c.shows) << c.counter << " " << c.coins;
        // Showing the panel sets the flag, and a row that hides the panel must not clear it.
        EXPECT_EQ(IncrementalManager::HasShown(), c.shows || c.shownBefore);
        PlayerHooks::hideUpgradeCanvas();  // the first touch
        EXPECT_FALSE(manager->IncrementalCanvas->ActiveSelf());
    }
}

// Counter, coins and booster level all satisfy the other conditions, leaving the missing cohort as
// the one reason for a refusal.
TEST(UpgradePanelCohort, OutsideTheCohortThePanelNeverShowsAndTheBoostsStayOff) {
    kit::Upgrades level(std::nullopt);
    eng::GameObject* go = level.world.CreateObject("IncrementalManager");
    auto* manager = go->AddComponent<IncrementalManager>();
    manager->IncrementalConfigs = {level.Config("Booster")};
    manager->IncrementalCanvas = level.world.CreateObject("Panel", go);
    auto* booster = level.world.CreateObject("Player")->AddComponent<PlayerBooster>();
    booster->Config = level.Config("Booster");
    level.Edit(booster->Config)._currentLevel = 3;
    level.Frames(1);
    level.levels->fakeLevelCounter = 10;
    level.SetCoins(100000);
    // Made visible first, so LevelLoaded() has to hide the panel actively; leaving it alone would
    // fail.
    manager->IncrementalCanvas->SetActive(true);
    manager->LevelLoaded();
    EXPECT_FALSE(manager->IncrementalCanvas->ActiveSelf());
    EXPECT_FALSE(booster->CanBoost());
}

// The peak is 10 * level / MaxLevel(), and a hold moves the augment linearly from 1 to that peak
// over 2 seconds. With a MaxLevel() of 5, level 1 would peak at 2 and a hold of 1 would give 1.5.
// The hold of 5 expects the same as 2, which checks the clamp.
TEST(JumpBooster, TheAugmentGrowsWithTheLevelAndTheHoldUpToMaxBoost) {
    kit::Upgrades level;
    auto* booster = level.world.CreateObject("Player")->AddComponent<PlayerBooster>();
    booster->Config = level.Config("Booster");
    const int maxLevel = booster->Config->MaxLevel();
    level.Frames(1);
    struct Case {
        int level;
        float held;
        float augment;
    } cases[] = {
        {0, 2, 1},
        {1, 0, 1},
        {1, 1, 1 + 0.5f * (10.0f / static_cast<float>(maxLevel) - 1)},
        {maxLevel - 1, 2, 10.0f * static_cast<float>(maxLevel - 1) / static_cast<float>(maxLevel)},
        {maxLevel - 1, 5, 10.0f * static_cast<float>(maxLevel - 1) / static_cast<float>(maxLevel)},
    };
    for (const Case& c : cases) {
        // Only the saved level changes between rows, so the booster has to pick it up from the
        // prefs without the config being loaded again.
        level.engine->prefs.SetInt("TarvexIncrementalLevelBooster", c.level);
        booster->CurrentBoostTime = c.held;
        EXPECT_FLOAT_EQ(booster->BoostAugment(), c.augment) << c.level << " " << c.held;
        EXPECT_EQ(booster->CanBoost(), c.level != 0);
    }
}

// The cap is 500 per level and fills evenly over 30 seconds, with fractions dropped: level 4 after
// 10 seconds gives 2000 * 10 / 30 = 666. Level 0 and negative time both give 0.
TEST(OfflineReward, ThirtySecondsAwayPayTheWholeCapAndABackwardClockNothing) {
    struct Case {
        int level;
        double seconds;
        int reward;
    } cases[] = {{4, 10, 666}, {4, 20, 1333}, {4, 40, 2000}, {4, 3600, 2000}, {4, -3600, 0}, {0, 3600, 0}, {1, 15, 250}};
    for (const Case& c : cases) EXPECT_EQ(OfflineEarnings::Reward(c.level, c.seconds), c.reward) << c.level << " " << c.seconds;
}

class OfflineReturn : public ::testing::Test {
protected:
    kit::Upgrades level;
    eng::AssetRef<IncrementalConfig> offline = level.Config("OfflineEarnings");
    // Returns are placed relative to this mark, so just the difference in seconds affects the
    // reward.
    static constexpr int64_t kMarkAt = 1800000000;

    // A launch `secondsLater` after a mark written by launch 1, with the offline level at 4.
    OfflineEarnings& Return(int64_t secondsLater, int launch = 2) {
        // The level is saved first because Init() is what brings it into the config.
        level.engine->prefs.SetInt("TarvexIncrementalLevelOfflineEarnings", 4);
        level.Edit(offline).Init();
        BinaryPrefs::SetClass(OfflineEarnings::kKey, game::LastShown{kMarkAt, 1});
        level.SetLaunchCount(launch);
        // The clock, the mark and the launch number are all in place before the component's first
        // frame, when it decides whether to show the pop-up.
        level.engine->clock.SetStart(kMarkAt + secondsLater);
        eng::GameObject* go = level.world.CreateObject("Offline");
        auto* o = go->AddComponent<OfflineEarnings>();
        o->Config = offline;
        o->PopUp.Parent = level.world.CreateObject("PopUp", go);
        o->PopUp._EarningsText = level.world.CreateObject("Earnings", o->PopUp.Parent.Get())->AddComponent<eng::Text>();
        level.Frames(1);
        return *o;
    }
};

// 40 seconds is past the 30 that fill the cap, so the reward is 2000. The pop-up shows that plain
// amount, and the video then pays 3 * 2000 = 6000 into an empty balance.
TEST_F(OfflineReturn, FortySecondsAwayShowThePopUpAndTheVideoPaysThreeTimes) {
    OfflineEarnings& o = Return(40);
    EXPECT_TRUE(o.PopUp.Parent->ActiveSelf());
    EXPECT_EQ(o.RewardAmount, 2000);
    EXPECT_EQ(o.PopUp._EarningsText->text, "2000");
    ASSERT_TRUE(level.Last("offline_earnings"));
    EXPECT_EQ((*level.Last("offline_earnings"))["amount"], 2000);
    EXPECT_EQ((*level.Last("offline_earnings"))["seconds"], 40);
    // A new mark was written and saved at once.
    EXPECT_TRUE(BinaryPrefs::HasKey(OfflineEarnings::kKey, true));
    EXPECT_EQ(BinaryPrefs::GetClass<game::LastShown>(OfflineEarnings::kKey).Date, kMarkAt + 40);
    o.RVCollectReward();
    level.Frames(5 * 60);
    EXPECT_EQ(level.Coins(), 6000);
    EXPECT_FALSE(o.PopUp.Parent->ActiveSelf());
}

// The reward is still worked out, but 666 is under 1000, half of the level 4 cap, so no pop-up
// appears.
TEST_F(OfflineReturn, TenSecondsAwayPayBelowHalfTheCapAndShowNothing) {
    OfflineEarnings& o = Return(10);
    EXPECT_FALSE(o.PopUp.Parent->ActiveSelf());
    EXPECT_EQ(o.RewardAmount, 666);
    // The old mark stays, so the time away keeps counting.
    EXPECT_EQ(BinaryPrefs::GetClass<game::LastShown>(OfflineEarnings::kKey).Date, kMarkAt);
}

// The pop-up stays hidden, yet the event is still traced, with an amount of 0.
TEST_F(OfflineReturn, AClockThatWentBackwardsPaysNothing) {
    OfflineEarnings& o = Return(-3600);
    EXPECT_FALSE(o.PopUp.Parent->ActiveSelf());
    EXPECT_EQ(o.RewardAmount, 0);
    EXPECT_EQ((*level.Last("offline_earnings"))["amount"], 0);
}

// Launch 1 matches the launch stored in the mark. An hour away would otherwise pay the full cap,
// but here not even the event is traced.
TEST_F(OfflineReturn, TheSameSessionNeverShowsThePopUp) {
    OfflineEarnings& o = Return(3600, 1);
    EXPECT_FALSE(o.PopUp.Parent->ActiveSelf());
    EXPECT_EQ(level.Last("offline_earnings"), nullptr);
}

TEST_F(OfflineReturn, CollectingPaysTheRewardOnceAndGivesTheControlsBack) {
    OfflineEarnings& o = Return(3600);
    o.CollectReward();
    level.Frames(1);
    // Collecting without the video adds the plain reward, not three times it.
    EXPECT_EQ(level.Coins(), 2000);
    EXPECT_FALSE(o.PopUp.Parent->ActiveSelf());
}

}  // namespace
