/*
 * Runs coins inside a real engine world, from the pick of a template to the payment into the
 * player's total. The fixture builds the services, the player data, the template lists and a
 * counter, and feeds the level through a static hook that reads its own field. Tests set that
 * level before they spawn a coin, then step frames to let the flight finish. Payment is checked on
 * both sides of its moment: nothing while coins fly, the full sum afterwards.
 */
#include "game/scoring/Coin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneIO.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ViewTypes.h"
#include "game/core/CoreTypes.h"
#include "game/core/DataManager.h"
#include "game/core/QX_GAME.h"
#include "game/player/GameCore.h"
#include "game/scoring/CoinTemplates.h"
#include "game/scoring/CoinValueGenerator.h"
#include "game/scoring/ScoringTypes.h"

namespace {

// A level with player data, the level play manager with two coin counters, and GameCore
// holding the shipped coin templates.
class CoinTest : public ::testing::Test {
public:
    void SetUp() override {
        // The fixture is built anew for each test, but type registration is meant to run once per
        // process, hence the static flag.
        static bool registered = false;
        if (!registered) {
            eng::RegisterViewTypes();
            eng::RegisterPhysicsTypes();
            eng::RegisterParticleTypes();
            eng::RegisterUiTypes();
            game::RegisterCoreTypes();
            game::RegisterScoringTypes();
            registered = true;
        }
        game::InstallCoreServices(engine);
        engine.AddSystem<eng::TweenSystem>(engine);
        // Reads the field at call time, so a test can change level between two coins without
        // installing the source again.
        CoinValueGenerator::levelCounterSource = [this] { return level; };
        data = engine.world.CreateObject("Data")->AddComponent<DataManager>();
        core = engine.world.CreateObject("Core")->AddComponent<GameCore>();
        // The order matters: the level amount picks an index in this list, and amount 1 takes the
        // second entry.
        core->coinPrefabs = {"prefabs/coins/Coin1.json", "prefabs/coins/Coin5.json", "prefabs/coins/Coin10.json",
                             "prefabs/coins/Coin50.json"};
        core->rewardCoinPrefabs = {"prefabs/coins/RewardCoin1.json", "prefabs/coins/RewardCoin5.json",
                                   "prefabs/coins/RewardCoin10.json", "prefabs/coins/RewardCoin100.json"};
        eng::GameObject* hud = engine.world.CreateObject("Hud");
        // The counter is assigned while the object is inactive, so whatever the component does on
        // activation already finds it.
        hud->SetActive(false);
        game = hud->AddComponent<QX_GAME>();
        counter = engine.world.CreateObject("Counter", hud)->AddComponent<eng::Text>();
        game->coinsCounterText = counter;
        hud->SetActive(true);
    }
    // The static source holds a lambda that captured this fixture; left in place, it would outlive
    // the fixture and read a dead object.
    void TearDown() override { CoinValueGenerator::levelCounterSource = nullptr; }

    // Loads the Coin1 prefab whatever the level is; the coin takes its final value and look from
    // the picked template. Returns null if the prefab can't be created.
    Coin* LevelCoin() {
        eng::GameObject* go = eng::InstantiatePrefab(engine, "prefabs/coins/Coin1.json");
        return go ? go->GetComponent<Coin>() : nullptr;
    }
    // Steps whole frames at 60 per second. Adding 0.5 rounds to the nearest frame, so 0.3 s gives
    // 18 frames even if the product lands just below 18.
    void Wait(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.Frame(1.0 / 60.0);
    }

    eng::Engine engine;
    int level = 0;
    DataManager* data = nullptr;
    GameCore* core = nullptr;
    QX_GAME* game = nullptr;
    eng::Text* counter = nullptr;
};

TEST_F(CoinTest, LevelCoinsCopyTheTemplateTheLevelAmountPicks) {
    struct Row {
        int level;
        int value;
    };
    // floor(1.1^L): 1 at L = 0 (second template), 2 at L = 8, 6 at L = 20, 17 at L = 30, 117 at L = 50.
    const std::vector<Row> rows = {{0, 5}, {8, 5}, {20, 10}, {30, 50}, {50, 50}};
    for (const Row& r : rows) {
        level = r.level;
        Coin* coin = LevelCoin();
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->coinValue, r.value) << r.level;
        const std::string tpl = "prefabs/coins/Coin" + std::to_string(r.value) + ".json";
        const Coin* tplCoin = coins::TemplateCoin(tpl);
        ASSERT_NE(tplCoin, nullptr);
        const eng::GameObject* shown = tplCoin->gameObject;
        // A level coin is not shown at the template's own size: the expected scale is the
        // template's times kLevelCoinScale.
        const eng::Vec3 s = shown->transform.GetLocalScale() * Coin::kLevelCoinScale;
        EXPECT_FLOAT_EQ(coin->gameObject->transform.GetLocalScale().x, s.x) << r.level;
        EXPECT_EQ(coin->gameObject->GetComponent<eng::MeshRenderer>()->color,
                  shown->GetComponent<eng::MeshRenderer>()->color)
            << r.level;
    }
}

TEST_F(CoinTest, AddCoinsChangesTheTotalAndEveryCounter) {
    eng::Text* second = engine.world.CreateObject("Shop")->AddComponent<eng::Text>();
    game->coinCounterTextsList.emplace_back(second);
    data->coinsAmount = 12000;
    Coin::AddCoins(345);
    EXPECT_EQ(data->coinsAmount, 12345);
    EXPECT_EQ(counter->text, "12K");
    // A negative amount spends coins: 12345 - 12000 leaves 345, short enough to be shown in full
    // on both counters.
    Coin::AddCoins(-12000);
    EXPECT_EQ(data->coinsAmount, 345);
    EXPECT_EQ(counter->text, "345");
    EXPECT_EQ(second->text, "345");
}

TEST_F(CoinTest, ValueTextIsReadUntilItGivesAValue) {
    eng::GameObject* go = engine.world.CreateObject("C");
    go->SetActive(false);
    Coin* coin = go->AddComponent<Coin>();
    coin->isRewardCoin = true;
    go->SetActive(true);
    // A value of 0 counts as not read yet, so the text is parsed again on the next call and the
    // long number below gets through.
    coin->coinValueString = "0";
    EXPECT_EQ(coin->GetCoinValue(), 0);
    coin->coinValueString = "123456789012345678901234567890";
    EXPECT_EQ(ToDecimal(coin->GetCoinValue()), "123456789012345678901234567890");
    coin->coinValueString = "7";  // read once it is not 0
    EXPECT_EQ(ToDecimal(coin->GetCoinValue()), "123456789012345678901234567890");
}

TEST_F(CoinTest, PickedUpCoinFliesToTheCounterAndPaysOnce) {
    level = 20;  // the 10 coin
    Coin* coin = LevelCoin();
    // The coin is gone once it has paid, so the end of the test asks this handle; the raw pointer
    // must not be used after the waits.
    eng::Handle<Coin> h(coin);
    auto* trigger = coin->gameObject->GetComponent<eng::Collider>();
    eng::GameObject* foot = engine.world.CreateObject("Foot");
    foot->layer = eng::Layers::NameToLayer("Player");
    auto* footCollider = foot->AddComponent<eng::SphereCollider>();
    coin->OnTriggerEnter(*footCollider);
    EXPECT_FALSE(trigger->IsEnabled());
    // Calling the handler directly bypasses the disabled collider, so the coin itself has to
    // ignore a second touch. A double payment would show as 20 below.
    coin->OnTriggerEnter(*footCollider);
    Wait(0.3);
    // After 18 frames nothing is paid; 12 more frames bring the payment, so it falls between
    // frames 19 and 30.
    EXPECT_EQ(data->coinsAmount, 0);  // still flying
    Wait(0.2);
    EXPECT_EQ(data->coinsAmount, 10);
    EXPECT_FALSE(h);
}

TEST_F(CoinTest, AwardAroundThePlayerPaysTheWholeAmount) {
    for (const CoinAmount& amount : {CoinAmount(7), CoinAmount(1000), CoinAmount("1000000000000")}) {
        // Rounds share one world and one total, so the total restarts at 0 and the last check of a
        // round makes sure no coin is left to pay into the next.
        data->coinsAmount = 0;
        game->AwardCoinsAroundPlayer(amount);
        std::vector<Coin*> spawned;
        engine.world.FindObjectsOfType(spawned);
        EXPECT_LE(spawned.size(), 25u) << ToDecimal(amount);
        Wait(0.9);
        EXPECT_EQ(data->coinsAmount, 0) << ToDecimal(amount);
        // 54 frames have passed without payment; by frame 90 the coins must have paid the exact
        // sum, including what the cap of 25 coins could not cover by face value.
        Wait(0.6);
        EXPECT_EQ(data->coinsAmount, amount) << ToDecimal(amount);
        // The old pointers refer to coins that should be destroyed by now, so the list is emptied
        // before the world is searched again.
        spawned.clear();
        engine.world.FindObjectsOfType(spawned);
        EXPECT_TRUE(spawned.empty());
    }
}

}  // namespace
