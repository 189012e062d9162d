// The mystery prize board on the shipped boot scene: the prize rule by prize level, and the
// throws that fill the bar, reveal the prize and hand it over.
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "engine/core/GameObject.h"
#include "game/core/DataManager.h"
#include "game/meta/MysteryPrizeController.h"
#include "game/ui/LevelWinUI.h"

namespace {

// Loads the boot scene over a temporary data folder and takes the closed board from it. `data` is
// declared before `engine`, so the engine is destroyed first, while its folder still exists.
struct MysteryPrizeTest : ::testing::Test {
    void SetUp() override {
        eng::Log::SetQuiet(true);
        engine = kit::MakeEngine(data.Str());
        ASSERT_TRUE(kit::LoadBoot(*engine));
        kit::RunFrames(*engine, 2);
        board = MysteryPrizeController::Instance();
        ASSERT_NE(board, nullptr);
        ASSERT_FALSE(board->Shown()) << "the board starts closed";
    }
    // Counts 60 frames to the second. The added 0.5 rounds to the nearest frame: a product such as
    // 3.1 * 60 may land just below 186, and the bare cast would cut it to 185.
    void Frames(double seconds) { kit::RunFrames(*engine, static_cast<int>(seconds * 60 + 0.5)); }
    // Both dice show `value` on every throw.
    void Faces(int value) { board->DiceRotations = {DiceRotation{value, eng::Vec3(0), value - 1}}; }
    // An empty handle counts as hidden, and so does an object whose parent is switched off.
    bool Shown(const eng::Handle<eng::GameObject>& h) { return h.Get() && h->ActiveInHierarchy(); }
    void Open() {
        PrizeDefinition prize;
        // Equal bounds leave no range to draw from, so the amount is fixed at 100.
        prize.MinValue = prize.MaxValue = 100;
        board->OpenMysteryPrize(prize, [this] { ++completed; }, [this] { ++rewarded; });
    }

    kit::TempDir data;
    std::unique_ptr<eng::Engine> engine;
    MysteryPrizeController* board = nullptr;
    // Counters rather than flags, so a callback that runs twice fails the test.
    int completed = 0, rewarded = 0;
};

TEST_F(MysteryPrizeTest, ThePrizeOfEachLevel) {
    DataManager* dm = DataManager::instance();
    ASSERT_NE(dm, nullptr);
    ASSERT_FALSE(dm->lockedSkinsList.empty());
    ASSERT_FALSE(dm->lockedTricksList.empty());
    // The coin rows come to 50 per level, as in 5 * 50 = 250. Levels 3 and 9 give a skin where 6
    // and 12 give a trick.
    struct Case {
        int level;
        const char* title;
        int coins;  // 0: an unlock
    } cases[] = {{1, "New Skin!", 0}, {2, "Coins!", 100}, {3, "New Skin!", 0}, {4, "Coins!", 200}, {5, "Coins!", 250}, {6, "New Trick!", 0},
                 {9, "New Skin!", 0}, {12, "New Trick!", 0}};
    for (const Case& c : cases) {
        const PrizeDefinition p = LevelWinUI::GetNextPrize(c.level);
        EXPECT_EQ(p.Title, c.title) << "level " << c.level;
        if (c.coins) {
            EXPECT_EQ(p.MinValue, c.coins);
            EXPECT_EQ(p.MaxValue, c.coins);
            EXPECT_FALSE(p.HasUnlockObject());
        } else {
            EXPECT_TRUE(p.HasUnlockObject()) << "level " << c.level;
        }
    }
    // Nothing left to unlock: a trick level falls back to the skin branch, then to coins.
    dm->lockedTricksList.clear();
    // The skins are still there, so level 12 stops at the skin branch; emptying them next leaves
    // 12 * 50 = 600 coins.
    EXPECT_EQ(LevelWinUI::GetNextPrize(12).Title, "New Skin!");
    dm->lockedSkinsList.clear();
    const PrizeDefinition coins = LevelWinUI::GetNextPrize(12);
    EXPECT_EQ(coins.Title, "Coins!");
    EXPECT_EQ(coins.MinValue, 600);
    EXPECT_FALSE(coins.HasUnlockObject());
}

TEST_F(MysteryPrizeTest, AThrowThatFillsTheBarRevealsThePrizeWithoutTheVideo) {
    // 13 plus two dice of 1 makes 15, exactly a full bar. Progress and faces are set before Open
    // because opening starts the throw.
    board->CurrentProgression(13);
    Faces(1);
    Open();
    EXPECT_TRUE(board->Shown());
    Frames(3.2);
    EXPECT_EQ(board->CurrentProgression(), 15);
    EXPECT_TRUE(Shown(board->CollectButton));
    EXPECT_TRUE(Shown(board->RewardObject));
    EXPECT_FALSE(Shown(board->HiddenObject));
    EXPECT_FALSE(Shown(board->RVButton)) << "no extra throw once the bar is full";
    // Read before the hand-over, which raises the level by one.
    const int level = MysteryPrizeController::MysteryPrizelevel();
    board->RewardPlayer();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(board->Shown());
    EXPECT_EQ(board->CurrentProgression(), 0);
    EXPECT_EQ(MysteryPrizeController::MysteryPrizelevel(), level + 1);
}

TEST_F(MysteryPrizeTest, AShortThrowOffersTheVideoThenLeaveAndKeepsTheProgress) {
    board->CurrentProgression(0);
    Faces(2);
    Open();
    Frames(3.1);
    EXPECT_EQ(board->CurrentProgression(), 4);
    EXPECT_TRUE(Shown(board->RVButton));
    EXPECT_FALSE(Shown(board->LeaveButton));
    Frames(0.7);
    EXPECT_TRUE(Shown(board->LeaveButton)) << "leave comes half a second after the video offer";
    EXPECT_EQ(board->ProgressText->text, "4/15");

    // The extra throw adds another two dice of 2, from 4 to 8. That is still under 15, so the
    // board closes with the completion callback run and the reward callback not.
    board->ReRoll();
    Frames(2.5);  // the simulated video
    EXPECT_FALSE(Shown(board->ButtonsParent));
    Frames(3.2);
    EXPECT_EQ(board->CurrentProgression(), 8);
    Frames(1.0);
    EXPECT_FALSE(board->Shown()) << "the extra throw closes the board when the bar is not full";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(rewarded, 0);

    Open();  // the next visit starts where this one ended
    EXPECT_EQ(board->ProgressText->text, "8/15");
    // Closing by hand runs the completion callback too, hence the second count.
    board->Close();
    EXPECT_EQ(completed, 2);
}

}  // namespace
