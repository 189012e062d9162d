// The chest room and its keys on the shipped panel: when a key shows in a level, when the room
// opens, what the chests hold, the video that refills the keys, and how the room closes.
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "game/core/DataManager.h"
#include "game/meta/Chest.h"
#include "game/meta/ChestRoomAdapter.h"
#include "game/meta/ChestRoomKeysManager.h"
#include "game/meta/ChestRoomView.h"

namespace {

// Every test starts from a booted game on its own empty folder, with the keys prefab spawned into
// it. The tests then set the key count directly instead of playing levels to earn keys.
struct ChestRoomTest : ::testing::Test {
    void SetUp() override {
        eng::Log::SetQuiet(true);
        engine = kit::MakeEngine(data.Str());
        ASSERT_TRUE(kit::LoadBoot(*engine));
        kit::RunFrames(*engine, 2);
        // The prefab has to be spawned before the room is asked for, because the adapter's
        // Instance() is expected to be set from here on. A failed ASSERT in SetUp makes gtest skip
        // the test body, so the tests use these pointers without checking them.
        eng::GameObject* go = eng::InstantiatePrefab(*engine, "prefabs/meta/ChestRoomKeys.json");
        ASSERT_NE(go, nullptr);
        keys = go->GetComponent<ChestRoomKeysManager>();
        ASSERT_NE(keys, nullptr);
        room = ChestRoomAdapter::Instance();
        ASSERT_NE(room, nullptr);
        view = room->chestRoomView.Get();
        ASSERT_NE(view, nullptr);
    }
    // Adding 0.5 rounds to the nearest frame, so 0.6 s gives 36 frames even if the product lands
    // just under 36.
    void Frames(double seconds) { kit::RunFrames(*engine, static_cast<int>(seconds * 60 + 0.5)); }
    // The order is that of the view's list, so an index names the same chest throughout a test.
    std::vector<Chest*> Chests() {
        std::vector<Chest*> out;
        for (auto& h : view->chestArea->chests) out.push_back(h.Get());
        return out;
    }
    // Taps a chest and lets its open animation play out.
    void Tap(Chest* c) {
        // Presses the button component directly, without going through the input layer.
        c->button->Press();
        Frames(0.6);
    }
    bool Shown(const eng::Handle<eng::GameObject>& h) { return h.Get() && h->ActiveInHierarchy(); }
    mpz_class Coins() { return DataManager::instance()->coinsAmount; }

    // Declared before the engine, so it is destroyed after it and the folder outlasts everything
    // that may still write there.
    kit::TempDir data;
    std::unique_ptr<eng::Engine> engine;
    // These three point to components living in the engine's world; they own nothing and are no
    // use once the engine is gone.
    ChestRoomKeysManager* keys = nullptr;
    ChestRoomAdapter* room = nullptr;
    ChestRoomView* view = nullptr;
};

TEST_F(ChestRoomTest, AKeyShowsFromTheThirdLevelAndThenAfterTheLevelsToWait) {
    struct Case {
        int held, lastLevel, counter;
        bool shows;
    } cases[] = {
        {0, 0, 2, false}, {0, 0, 3, true},   // never before the third played level
        {1, 3, 3, false}, {1, 3, 4, true},   // one key held: the very next level
        {2, 4, 5, false}, {2, 4, 6, true},   // otherwise two levels later
        {0, 6, 7, false}, {0, 6, 8, true},   // after the room used them all
        {3, 10, 12, true}, {1, 40, 12, false},
    };
    for (const Case& c : cases) {
        keys->_keysCount(c.held);
        keys->_lastCollectedKey(c.lastLevel);
        EXPECT_EQ(keys->ShouldSpawnKey(c.counter), c.shows) << c.held << " held, last at " << c.lastLevel << ", level " << c.counter;
    }
}

TEST_F(ChestRoomTest, ACollectedKeyIsCountedAndSavedWithItsLevel) {
    int raised = 0;
    keys->OnKeyCollected.Subscribe([&] { ++raised; });
    keys->ComputeKeyCollected(7);
    keys->ComputeKeyCollected(9);
    // Read from the saved prefs and not from the manager's own count. The level is overwritten by
    // each pickup, so 9 remains and not 7.
    EXPECT_EQ(engine->prefs.GetInt(ChestRoomKeysManager::TOTAL_COLLECTED_KEY), 2);
    EXPECT_EQ(engine->prefs.GetInt(ChestRoomKeysManager::LAST_COLLECTED_KEY_LEVEL), 9);
    EXPECT_EQ(raised, 2);
}

TEST_F(ChestRoomTest, TooFewKeysLeaveTheRoomClosedAndGoOnAtOnce) {
    keys->_keysCount(2);
    int closed = 0;
    // No frame runs before the checks, so the continuation must be called from within
    // TryOpenChestRoom itself. The second callback may be null.
    keys->TryOpenChestRoom([&] { ++closed; }, nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(room->Shown());
    EXPECT_EQ(keys->CurrentKeys(), 2);
}

TEST_F(ChestRoomTest, ThreeKeysOpenTheRoomAndEveryChestPaysOnce) {
    keys->_keysCount(3);
    int closed = 0, best = 0;
    room->SetNextBestReward(std::nullopt);
    keys->TryOpenChestRoom([&] { ++closed; }, [&] { ++best; });
    EXPECT_EQ(keys->CurrentKeys(), 0) << "the keys are used as the room opens";
    ASSERT_TRUE(room->Shown());
    Frames(0.6);
    auto chests = Chests();
    ASSERT_EQ(chests.size(), 9u);
    // Taken after the room has opened and before the first tap, so the difference at the end is
    // what the chests paid.
    const mpz_class before = Coins();

    // The very first room: the second chest opened holds the best reward.
    Tap(chests[4]);
    EXPECT_EQ(best, 0);
    // The best reward goes by the order of opening, not by place: chest 4 was opened first, so
    // chest 0 is the second.
    Tap(chests[0]);
    EXPECT_EQ(best, 1);
    ASSERT_TRUE(chests[0]->content.has_value());
    EXPECT_TRUE(chests[0]->content->isBestReward);
    // Two of the three keys are spent, and with one left no video is offered.
    EXPECT_FALSE(Shown(room->rvButton));
    Tap(chests[8]);

    // Out of keys with chests left: the video at once, no-thanks three seconds later.
    EXPECT_TRUE(Shown(room->rvButton));
    EXPECT_FALSE(Shown(room->noThanksButton));
    Tap(chests[1]);
    EXPECT_FALSE(chests[1]->isOpen) << "no key, no chest";
    // The failed tap already took 0.6 s, so 3.6 s have passed since the offer was last checked.
    Frames(3.0);
    EXPECT_TRUE(Shown(room->noThanksButton));

    room->OnRVClicked();
    Frames(3.0);  // the simulated video
    EXPECT_FALSE(Shown(room->rvButton));
    EXPECT_TRUE(view->HasEnabledKey());
    // Opens the six remaining chests, watching another video whenever the keys run out, so the
    // loop does not depend on how many keys one video gives.
    for (Chest* c : chests)
        if (!c->isOpen) {
            if (!view->HasEnabledKey()) {
                room->OnRVClicked();
                Frames(3.0);
            }
            Tap(c);
        }
    EXPECT_EQ(closed, 0);
    // The last Tap() already used 0.6 s of the closing delay, which is why the room is still open
    // just above and closed after 1.2 s more.
    Frames(1.2);
    EXPECT_FALSE(room->Shown()) << "the room closes itself a second after the last chest";
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(best, 1);
    mpz_class sum = 0;
    // Only the default rewards are added up. With no next best reward set, the chest that held it
    // must add no coins, or the difference would not match.
    for (const RewardInfo& r : room->defaultRewards) sum += r.Amount;
    EXPECT_EQ(Coins() - before, sum) << "every coin chest paid once";
    Frames(2.0);
    EXPECT_EQ(closed, 1) << "the continuation runs once";
}

TEST_F(ChestRoomTest, TheBestRewardShowsOnTheBigCardAndCoinsOnTheTextCard) {
    keys->_keysCount(3);
    RewardInfo skin;
    // A picture and an amount of 1 stand in for a skin; the card is expected to show this same
    // picture.
    skin.Sprite = "pictures/meta/gem.png";
    skin.Amount = 1;
    room->SetNextBestReward(skin);
    keys->TryOpenChestRoom(nullptr, nullptr);
    Frames(0.6);
    auto chests = Chests();
    Tap(chests[0]);
    Tap(chests[1]);  // the best reward, first room
    ChestHidder* coins = chests[0]->chestHidder.Get();
    ChestHidder* big = chests[1]->chestHidder.Get();
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(big->text) << "an amount of 1 shows no amount text";
    ASSERT_TRUE(coins->text);
    EXPECT_EQ(coins->text->text, std::to_string(chests[0]->content->Amount));
    EXPECT_EQ(big->image->sprite, "pictures/meta/gem.png");
}

TEST_F(ChestRoomTest, LaterRoomsShuffleTheBestRewardAmongTheChests) {
    // Has to come before the room opens, since the first showing fixes the best reward to the
    // second chest opened.
    room->FirstShowing(false);
    keys->_keysCount(3);
    keys->TryOpenChestRoom(nullptr, nullptr);
    // Read before any chest is tapped, so the list is still whole: the default rewards plus one
    // best. Its place is random, so only the count is checked.
    const auto& list = room->RewardsLeft();
    ASSERT_EQ(list.size(), room->defaultRewards.size() + 1);
    int bests = 0;
    for (const RewardInfo& r : list) bests += r.isBestReward;
    EXPECT_EQ(bests, 1);
}

}  // namespace
