/*
 * Checks how a landing pad works out, shows and pays its reward, and how the slow-motion volumes
 * of a target group behave. The reward cases pin the level counter, let a pad run one frame and
 * read its reward and label; the change cases call MakeChange directly. Most hit cases hand a pad
 * a made-up collision and then look at the frozen body, the win screen, the coins and the trace,
 * while one lets a real fall produce the contact. The pinned counter is static state, so a guard
 * object sets it and clears it again when its scope ends.
 */
#include <gtest/gtest.h>

#include "EndOfLevelKit.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/TextMesh.h"
#include "game/core/DataManager.h"
#include "game/player/GameCore.h"
#include "game/scoring/Coin.h"
#include "game/scoring/CoinValueGenerator.h"
#include "game/scoring/FinalTarget.h"
#include "game/scoring/FinalTargetGroup.h"

namespace {

// Pins the displayed level counter for the reward arithmetic.
struct LevelCounter {
    explicit LevelCounter(int l) {
        // The source is static and stays in force until the destructor clears it. The lambda keeps
        // its own copy of the level, so it does not refer to the constructor's argument after that
        // is gone.
        CoinValueGenerator::levelCounterSource = [l] { return l; };
    }
    ~LevelCounter() { CoinValueGenerator::levelCounterSource = nullptr; }
};

struct PadScene {
    explicit PadScene(kit::EndOfLevel& level) : level(level) {
        eng::GameObject* hud = level.world.CreateObject("HUD");
        core = hud->AddComponent<GameCore>();
        core->rewardCoinPrefabs = {"prefabs/coins/RewardCoin1.json", "prefabs/coins/RewardCoin5.json",
                                   "prefabs/coins/RewardCoin10.json", "prefabs/coins/RewardCoin100.json"};
    }
    FinalTarget& Pad(const std::string& name, eng::Vec3 at, eng::Vec3 scale, int multiplier) {
        eng::GameObject* go = level.world.CreateObject(name);
        go->layer = eng::Layers::NameToLayer("finalTarget");
        go->transform.SetPosition(at);
        go->transform.SetLocalScale(scale);
        go->AddComponent<eng::BoxCollider>();
        // Any colour but white would do: the coin test expects white right after the hit and
        // another colour once the burst has settled.
        go->AddComponent<eng::MeshRenderer>()->SetColor({0.2f, 0.4f, 0.9f, 1});
        eng::GameObject* label = level.world.CreateObject("Label", go);
        auto* pad = go->AddComponent<FinalTarget>();
        pad->rewardMultiplier = multiplier;
        pad->rewardTextsList.emplace_back(label->AddComponent<eng::TextMesh>());
        return *pad;
    }
    int LiveCoins() const {
        std::vector<Coin*> coins;
        level.world.FindObjectsOfType<Coin>(coins);
        return static_cast<int>(coins.size());
    }
    kit::EndOfLevel& level;
    GameCore* core = nullptr;
};

TEST(FinalTargetReward, LevelScaledExamples) {
    struct Case {
        int level, multiplier;
        const char* reward;
        const char* text;
    };
    // The reward is compared in full and the label in its short form: 10540 is shown as 10K, with
    // the rest cut off. Each case builds a new engine and pins the counter before its pad exists,
    // so the pad's first frame already sees the right level.
    for (const Case& c : {Case{0, 5, "10", "10"}, Case{9, 5, "200", "200"}, Case{30, 10, "10540", "10K"}}) {
        kit::EndOfLevel level;
        LevelCounter counter(c.level);
        PadScene scene(level);
        FinalTarget& pad = scene.Pad("Pad", {0, 0, 0}, {1, 1, 1}, c.multiplier);
        level.Frames(1);
        EXPECT_EQ(ToDecimal(pad.reward), c.reward) << "L=" << c.level;
        EXPECT_EQ(pad.rewardTextsList[0]->text, c.text) << "L=" << c.level;
    }
}

TEST(FinalTargetReward, LabelsKeepTheirProportionsOnAStretchedPad) {
    kit::EndOfLevel level;
    PadScene scene(level);
    FinalTarget& pad = scene.Pad("Pad", {0, 0, 0}, {2, 1, 4}, 1);
    level.Frames(1);
    const eng::Vec3 s = pad.rewardTextsList[0]->transform().GetLocalScale();
    // The label's x goes with the pad's x and its y with the pad's z: 2 * 2.5 and 4 * 1.25 both
    // give 5, so the text is not stretched. Its z stays at 1.
    EXPECT_FLOAT_EQ(s.x, 2.5f);
    EXPECT_FLOAT_EQ(s.y, 1.25f);
    EXPECT_FLOAT_EQ(s.z, 1.0f);
}

// The picks are indexes into values, not coin values: with {1, 5, 10}, the picks {2, 2, 2, 1, 0,
// 0} mean 10 + 10 + 10 + 5 + 1 + 1 = 37. The remainder is the part of the amount that the picks
// leave unpaid.
struct ChangeCase {
    std::vector<long> values;
    long amount;
    std::vector<int> picks;
    long remainder;
};

TEST(FinalTargetCoins, GreedyChangeWithTheBurstLimit) {
    // The last case reaches the burst limit: 25 coins of 1000 pay 25000, and 1000000 - 25000
    // leaves the remainder of 975000.
    const std::vector<ChangeCase> cases = {
        {{1, 5, 10}, 37, {2, 2, 2, 1, 0, 0}, 0},
        {{1, 5, 10}, 3, {0, 0, 0}, 0},
        // The start denomination is the last one strictly below the amount: 10 pays as 5 + 5.
        {{1, 5, 10}, 10, {1, 1}, 0},
        {{1, 10, 100, 1000}, 1000000, std::vector<int>(25, 3), 975000},
    };
    for (const ChangeCase& c : cases) {
        // The table holds plain longs; the range constructor converts them to CoinAmount, the
        // element type MakeChange takes.
        std::vector<CoinAmount> values(c.values.begin(), c.values.end());
        CoinAmount remainder;
        EXPECT_EQ(FinalTarget::MakeChange(values, c.amount, remainder), c.picks) << c.amount;
        EXPECT_EQ(remainder, c.remainder) << c.amount;
    }
}

// The body touches a pad: it freezes, one pad pays, coins burst out and add up to its reward.
class FinalTargetHit : public ::testing::Test {
protected:
    FinalTargetHit() : scene(level), controller(level.Controller({0, 3, 0})) {
        level.Camera();
        win = &level.WinScreen();
    }
    // Builds the collision as a pad would receive it when the main body lands: the other object is
    // the body, with one contact whose normal points up.
    eng::Collision ContactAt(eng::Vec3 p) {
        eng::Collision c;
        c.gameObject = controller.bodyMain->gameObject;
        c.collider = controller.bodyMain->gameObject->GetComponent<eng::Collider>();
        c.contacts.push_back({p, {0, 1, 0}});
        return c;
    }
    kit::EndOfLevel level;
    // Level 0 makes a multiplier of 5 worth 10 coins, as in the first reward case. It is set
    // before the scene and its pads are built.
    LevelCounter counter{0};
    PadScene scene;
    QX_Controller& controller;
    LevelWinUI* win = nullptr;
};

TEST_F(FinalTargetHit, TwoPadsTouchedAtOncePayTheOneUnderTheFirstContact) {
    // The pads are 2 wide and centred at -1 and 1, so they meet at x = 0 and a contact at x = 0.6
    // belongs to the right one.
    FinalTarget& left = scene.Pad("Left", {-1, 0, 0}, {2, 1, 2}, 2);
    FinalTarget& right = scene.Pad("Right", {1, 0, 0}, {2, 1, 2}, 5);
    level.Frames(2);
    // Both pads report the same landing; its first point lies over the right pad.
    left.OnCollisionEnter(ContactAt({0.6f, 0.5f, 0}));
    // The left pad heard of the landing first, yet the right one must pay: the contact point
    // decides, not the order of the calls.
    right.OnCollisionEnter(ContactAt({0.6f, 0.5f, 0}));
    EXPECT_TRUE(controller.bodyMain->isKinematic);
    EXPECT_EQ(level.Count("final_target"), 1);
    EXPECT_EQ(win->earnedCoinsAmount, right.reward);
    EXPECT_EQ(win->touchedFinalTarget.Get(), &right);
    EXPECT_EQ((*level.Last("final_target"))["multiplier"], 5);
}

TEST_F(FinalTargetHit, CoinsAddUpToTheRewardAndPayOnArrival) {
    FinalTarget& pad = scene.Pad("Pad", {0, 0, 0}, {2, 1, 2}, 5);  // L = 0: 10 coins' worth
    level.Frames(2);
    pad.OnCollisionEnter(ContactAt({0, 0.5f, 0}));
    ASSERT_EQ(pad.reward, 10);
    CoinAmount sum = 0;
    // Adds up the values of the coins themselves, so a burst that dropped a remainder or made a
    // coin too many would show here.
    for (auto& h : pad.createdCoinsList) sum += h->GetComponent<Coin>()->GetCoinValue();
    EXPECT_EQ(sum, 10);
    EXPECT_EQ(pad.createdCoinsList.size(), 2u);  // 5 + 5
    EXPECT_EQ(pad.rewardTextsList[0]->text, "10");
    EXPECT_EQ(pad.gameObject->GetComponent<eng::MeshRenderer>()->GetColor(), eng::Color(1, 1, 1, 1));
    level.Frames(60);  // the burst settles; the frozen body collects nothing
    EXPECT_EQ(scene.LiveCoins(), 2);
    EXPECT_NE(pad.gameObject->GetComponent<eng::MeshRenderer>()->GetColor(), eng::Color(1, 1, 1, 1));

    DataManager* data = DataManager::instance();
    if (!data) data = level.world.CreateObject("DataManager")->AddComponent<DataManager>();
    // The balance may not start at zero, so the payment is checked as a difference.
    const CoinAmount before = data->coinsAmount;
    pad.CollectCoins();
    level.Frames(30);  // flights last 0.3 to 0.4 s
    EXPECT_EQ(scene.LiveCoins(), 0);
    EXPECT_EQ(data->coinsAmount - before, 10);
}

TEST_F(FinalTargetHit, APadWithoutRewardShowsNothingAndPaysNothing) {
    FinalTarget& pad = scene.Pad("Pad", {0, 0, 0}, {2, 1, 2}, 5);
    // Set before the first frame, so the label is already empty when the pad has started. The hit
    // is still traced once, although no coins are made.
    pad.hasReward = false;
    level.Frames(2);
    EXPECT_EQ(pad.rewardTextsList[0]->text, "");
    pad.OnCollisionEnter(ContactAt({0, 0.5f, 0}));
    EXPECT_EQ(win->earnedCoinsAmount, 0);
    EXPECT_TRUE(pad.createdCoinsList.empty());
    EXPECT_EQ(level.Count("final_target"), 1);
}

TEST_F(FinalTargetHit, ContactsFromOtherObjectsAreIgnored) {
    FinalTarget& pad = scene.Pad("Pad", {0, 0, 0}, {2, 1, 2}, 5);
    level.Frames(2);
    eng::GameObject* crate = level.world.CreateObject("Crate");
    eng::Collision c = ContactAt({0, 0.5f, 0});
    // Only the object is swapped; the collider and the contact are still the body's. The pad must
    // therefore go by the collision's gameObject.
    c.gameObject = crate;
    pad.OnCollisionEnter(c);
    EXPECT_FALSE(controller.bodyMain->isKinematic);
    EXPECT_EQ(level.Count("final_target"), 0);
}

TEST_F(FinalTargetHit, ABodyFallingAcrossTwoPadsIsPaidOnce) {
    scene.Pad("Left", {-1, 0, 0}, {2, 1, 2}, 2);
    scene.Pad("Right", {1, 0, 0}, {2, 1, 2}, 5);
    // Three units wide and centred at x = 0, the body reaches from -1.5 to 1.5 and so lands on
    // both pads. Here physics reports the contacts, not the test.
    controller.bodyMain->transform().SetLocalScale({3, 0.5f, 1});
    level.Frames(120);
    EXPECT_EQ(level.Count("final_target"), 1);
    EXPECT_TRUE(controller.bodyMain->isKinematic);
}

TEST(FinalTargetSlowMotion, ASecondVolumeChangesNothing) {
    kit::EndOfLevel level;
    level.Controller();
    QX_CameraSystem& cam = level.Camera();
    eng::GameObject* groupObject = level.world.CreateObject("FinalTargets");
    eng::GameObject* volumes = level.world.CreateObject("SlowMotion", groupObject);
    ColliderHandler* first = level.world.CreateObject("A", volumes)->AddComponent<ColliderHandler>();
    ColliderHandler* second = level.world.CreateObject("B", volumes)->AddComponent<ColliderHandler>();
    auto* group = groupObject->AddComponent<FinalTargetGroup>();
    group->slowMotionTriggersParent = volumes;
    group->Awake();  // the parent was set after creation
    ASSERT_EQ(group->slowMotionTriggersList.size(), 2u);

    eng::GameObject* leg = level.world.CreateObject("Leg");
    leg->tag = "Player";
    auto* legCollider = leg->AddComponent<eng::BoxCollider>();
    level.Frames(1);
    first->onTriggerEnterFunction(*legCollider);
    EXPECT_TRUE(group->slowMotionActive);
    EXPECT_EQ(cam.cameraState, CameraState::Rotate);
    EXPECT_NEAR(level.engine->time.timeScale, 0.4, 1e-6);
    group->ToggleSlowMotion(false);
    // Slow motion has been switched off by hand, and entering the other volume must not start it
    // again. The trace therefore holds two events, one for on and one for off.
    second->onTriggerEnterFunction(*legCollider);
    EXPECT_FALSE(group->slowMotionActive);
    EXPECT_NEAR(level.engine->time.timeScale, 1, 1e-6);
    EXPECT_EQ(level.Count("slow_motion"), 2);
}

}  // namespace
