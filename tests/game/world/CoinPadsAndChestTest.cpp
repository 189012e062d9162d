// Coin pads (coin triggers and their spawners) and treasure chests on small scenes.
#include <gtest/gtest.h>

#include "EndOfLevelKit.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/core/SceneIO.h"
#include "game/core/QX_GAME.h"
#include "game/player/GameCore.h"
#include "game/scoring/CoinBurst.h"
#include "game/scoring/CoinTriggerCreator.h"
#include "game/scoring/CoinTriggerObject.h"
#include "game/scoring/CoinValueGenerator.h"
#include "game/scoring/FinalTargetGroup.h"
#include "game/scoring/TreasureChest.h"

namespace {

// Fixes the level number that the coin amounts are worked out from, for as long as the object
// lives. The source is static and the destructor sets it to null, not to an earlier value, so two
// of these must not overlap.
struct LevelCounter {
    // The number is captured by value, so the stored function does not depend on this object.
    explicit LevelCounter(int l) { CoinValueGenerator::levelCounterSource = [l] { return l; }; }
    ~LevelCounter() { CoinValueGenerator::levelCounterSource = nullptr; }
};

// The reward templates 1, 5 and 10.
void RewardTemplates(kit::EndOfLevel& level) {
    // The prefabs are listed from the smallest coin to the largest.
    auto* core = level.world.CreateObject("HUD")->AddComponent<GameCore>();
    core->rewardCoinPrefabs = {"prefabs/coins/RewardCoin1.json", "prefabs/coins/RewardCoin5.json", "prefabs/coins/RewardCoin10.json"};
}

// The amount is floor((L + 1) x multiplier) x floor(1.1^L), and never less than 1. At level 6 that
// is 7 x floor(1.77) = 7. A single-coin pad then goes down to the nearest coin of 1, 5 or 10, so
// it pays 5 and the other 2 are dropped.
TEST(CoinPads, AmountsScaleWithTheLevelAndSingleCoinPadsPayTheNearestLowerCoin) {
    struct Case {
        int level;
        float multiplier;
        bool single;
        long amount;
    };
    const Case cases[] = {
        {0, 1, false, 1},     // (0 + 1) x 1 coins at 1.1^0
        {9, 1, false, 20},    // 10 coins x floor(1.1^9) = 2
        {9, 0.5f, false, 10}, // floor(10 x 0.5) = 5 coins x 2
        {9, 0, false, 2},     // no coins still pays floor(1.1^9)
        {5, -1, false, 1},    // a negative multiplier pays 1
        {6, 1, true, 5},      // 7 pays as one coin of 5
        {9, 1, true, 10},     // 20 pays as one coin of 10
        {0, 1, true, 1},
    };
    for (const Case& c : cases) {
        kit::EndOfLevel level;
        RewardTemplates(level);
        // Declared inside the loop, so each case sets its own number and clears it again before
        // the next one begins.
        LevelCounter counter(c.level);
        EXPECT_EQ(CoinTriggerCreator::GetRewardAmount(c.multiplier, c.single), c.amount)
            << "L=" << c.level << " x" << c.multiplier << (c.single ? " single" : "");
    }
}

// The picks are positions in the list of values, not amounts. 26 is paid as 10, 10, 5 and 1, which
// are positions 2, 2, 1 and 0; 7 is 5, 1 and 1. With a coin of 1 in the list nothing is left over.
TEST(CoinPads, ABurstStartsAtTheLargestCoinNotAboveTheAmount) {
    const std::vector<CoinAmount> values = {1, 5, 10};
    struct Case {
        long amount;
        std::vector<int> picks;
    };
    for (const Case& c : {Case{10, {2}}, Case{7, {1, 0, 0}}, Case{26, {2, 2, 1, 0}}, Case{1, {0}}}) {
        CoinAmount remainder;
        EXPECT_EQ(CoinBurst::MakeChange(values, c.amount, remainder), c.picks) << c.amount;
        EXPECT_EQ(remainder, 0) << c.amount;
    }
}

// The player, reward coins and win screen that a pad needs, put into a level owned by the test. It
// keeps only a reference, so the level must be declared before the scene and outlive it.
struct PadScene {
    explicit PadScene(kit::EndOfLevel& level) : level(level), controller(level.Controller({0, 5, 0})) {
        RewardTemplates(level);
        win = &level.WinScreen();
    }
    // The handler is assigned before SetupColliders, which wires the pad to it. Calling that by
    // hand makes the pad ready at once, so tests can send touches without running a frame first.
    CoinTriggerObject& Pad(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject* go = level.world.CreateObject(name, parent);
        go->AddComponent<eng::BoxCollider>()->isTrigger = true;
        auto* relay = go->AddComponent<ColliderHandler>();
        auto* pad = go->AddComponent<CoinTriggerObject>();
        pad->colliderHandler = relay;
        pad->coinTriggerCreatorPrefab = "prefabs/devices/CoinSpawner.json";
        pad->SetupColliders();
        return *pad;
    }
    // A real part of the player's body, for pads that answer only to the player.
    eng::Collider& Body() { return *controller.bodyMain->gameObject->GetComponent<eng::Collider>(); }
    int Spawners() const { return level.world.CountObjectsOfType<CoinTriggerCreator>(); }
    kit::EndOfLevel& level;
    QX_Controller& controller;
    LevelWinUI* win = nullptr;
};

// The ball comes first and must not use up the pad. Then the body touches it three times, as
// trigger, collision and trigger again, and only the first may create a spawner. Both ways in
// therefore share one "already paid" state.
TEST(CoinPads, APadPaysOnceWhateverTouchesItAgain) {
    kit::EndOfLevel level;
    LevelCounter counter(9);
    PadScene scene(level);
    CoinTriggerObject& pad = scene.Pad("Arch");
    eng::GameObject* ball = level.world.CreateObject("Ball");
    eng::Collider& other = *ball->AddComponent<eng::BoxCollider>();
    pad.colliderHandler->onTriggerEnterFunction(other);  // not the player
    EXPECT_EQ(scene.Spawners(), 0);
    pad.colliderHandler->onTriggerEnterFunction(scene.Body());
    eng::Collision hit;
    hit.gameObject = scene.Body().gameObject;
    pad.colliderHandler->onCollisionEnterFunction(hit);
    pad.colliderHandler->onTriggerEnterFunction(scene.Body());
    EXPECT_EQ(scene.Spawners(), 1);
    EXPECT_EQ(level.Count("coin_trigger"), 1);
    // The logged amount is text. At level 9 it is 10 coins x floor(1.1^9) = 20.
    EXPECT_EQ(level.Last("coin_trigger")->at("amount"), "20");
    EXPECT_EQ(scene.win->earnedCoinsAmount, 0) << "along the course the win screen is not involved";
}

// At 60 frames a second the two checks stand at 0.83 s and 1.17 s, on either side of the
// one-second wait. The coins themselves exist as soon as the touch returns, before any frame has
// run.
TEST(CoinPads, CoinsAlongTheCourseFlyToTheCounterBySecondLater) {
    kit::EndOfLevel level;
    LevelCounter counter(9);
    PadScene scene(level);
    CoinTriggerObject& pad = scene.Pad("Arch");
    pad.colliderHandler->onTriggerEnterFunction(scene.Body());
    CoinTriggerCreator* spawner = level.world.FindObjectOfType<CoinTriggerCreator>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->createdCoinsList().size(), 2u) << "20 as two coins of 10";
    level.Frames(50);
    EXPECT_EQ(spawner->createdCoinsList().size(), 2u) << "still waiting before a second";
    level.Frames(20);
    EXPECT_TRUE(spawner->createdCoinsList().empty()) << "collected a second after the burst";
}

TEST(CoinPads, InsideTheFinalGroupBothPayTheWinScreenAndOnlyTheFirstSlowsTime) {
    kit::EndOfLevel level;
    LevelCounter counter(0);
    PadScene scene(level);
    level.Camera();
    eng::GameObject* groupObject = level.world.CreateObject("FinalTargets");
    CoinTriggerObject& first = scene.Pad("Arch1", groupObject);
    CoinTriggerObject& second = scene.Pad("Arch2", groupObject);
    // The group is added after the pads, because it gathers the pads below it as it is created:
    // the checks that follow run without a frame in between.
    auto* group = groupObject->AddComponent<FinalTargetGroup>();
    EXPECT_TRUE(first.isInFinalTarget);
    EXPECT_TRUE(second.isInFinalTarget);
    EXPECT_EQ(group->coinTriggerObjectsList.size(), 2u);
    // The level play manager's chosen group.
    auto* game = level.world.CreateObject("Game")->AddComponent<QX_GAME>();
    game->finalTargetGroup = group;
    game->levelWinUI = scene.win;
    level.Frames(1);

    first.colliderHandler->onTriggerEnterFunction(scene.Body());
    second.colliderHandler->onTriggerEnterFunction(scene.Body());
    // At level 0 each pad pays 1, so 2 shows that the second pad still pays although it no longer
    // starts slow motion.
    EXPECT_EQ(scene.win->earnedCoinsAmount, 2);
    EXPECT_EQ(scene.win->coinTriggerCreatorsList.size(), 2u);
    EXPECT_EQ(level.Count("slow_motion"), 1);
    EXPECT_TRUE(group->coinTriggerObjectActivatedSlowMotion);
    // 200 frames are about 3.3 s, well past the second after which coins along the course fly off,
    // so a coin still here is being held for the win screen.
    level.Frames(200);
    CoinTriggerCreator* spawner = scene.win->coinTriggerCreatorsList[0].Get();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->createdCoinsList().size(), 1u) << "the coins wait for the win screen's collect";
}

// The player, camera and win screen are made before the chest is loaded. The chest stays null if
// the prefab cannot be created or has no TreasureChest at its root, so a test must check it before
// use.
struct ChestScene {
    explicit ChestScene(kit::EndOfLevel& level) : level(level), controller(level.Controller({0, 1, 0})) {
        RewardTemplates(level);
        level.Camera();
        win = &level.WinScreen();
        eng::GameObject* root = eng::InstantiatePrefab(*level.engine, "prefabs/devices/TreasureChest.json");
        chest = root ? root->GetComponent<TreasureChest>() : nullptr;
    }
    kit::EndOfLevel& level;
    QX_Controller& controller;
    LevelWinUI* win = nullptr;
    TreasureChest* chest = nullptr;
};

// Counted from the touch, the checks stand at 50, 80 and 150 frames, or 0.83 s, 1.33 s and 2.5 s.
// The lid opens after the first second and the win screen follows a second later, so each check
// falls between two events.
TEST(TreasureChest, TouchOpenBurstAndWinScreenInOrderAndOnlyOnce) {
    kit::EndOfLevel level;
    LevelCounter counter(9);
    ChestScene scene(level);
    ASSERT_NE(scene.chest, nullptr);
    level.Frames(1);
    EXPECT_EQ(scene.chest->rewardAmount, 20 * 10 * 2) << "multiplier 20 x (L + 1) x floor(1.1^L)";
    eng::Collider& body = *scene.controller.bodyMain->gameObject->GetComponent<eng::Collider>();
    scene.chest->playerTriggerColliderHandler->onTriggerEnterFunction(body);
    // The second touch must add neither a "chest" event nor another reward.
    scene.chest->playerTriggerColliderHandler->onTriggerEnterFunction(body);
    EXPECT_EQ(level.Count("chest"), 1);
    // The reward of 20 x 10 x 2 = 400 is booked at the touch, while the lid is still shut; the
    // burst later only shows it.
    EXPECT_EQ(scene.win->earnedCoinsAmount, 400);
    EXPECT_EQ(scene.win->touchedTreasureChest.Get(), scene.chest);
    level.Frames(50);
    EXPECT_EQ(level.Count("chest"), 1) << "the lid waits a second";
    level.Frames(30);  // the "Open" state's event: the lid starts to open
    ASSERT_EQ(level.Count("chest"), 3);
    EXPECT_FALSE(scene.chest->createdCoinsList().empty());
    EXPECT_FALSE(scene.win->mainPanel->ActiveSelf()) << "the win screen comes a second after the lid";
    level.Frames(70);
    EXPECT_TRUE(scene.win->mainPanel->ActiveSelf());
    std::vector<std::string> states;
    // Events and lines run in parallel: the same index gives an event's name and its logged
    // fields.
    for (size_t i = 0; i < level.events.size(); ++i)
        if (level.events[i] == "chest") states.push_back(level.lines[i]["state"]);
    EXPECT_EQ(states, (std::vector<std::string>{"touched", "opening", "burst"}));
    EXPECT_LT(level.IndexOf("chest"), level.IndexOf("win_window"));
    // The win screen's collect sends the coins to the counter.
    scene.chest->CollectCoins();
    EXPECT_TRUE(scene.chest->createdCoinsList().empty());
}

}  // namespace
