// The simulated leaderboard on the shipped level: ranks gained for a score, the climb and the
// saved rank, and the pseudonym draw.
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "engine/core/GameObject.h"
#include "game/core/DataManager.h"
#include "game/core/LevelManager.h"
#include "game/meta/LeaderboardLayoutView.h"
#include "game/player/GameCore.h"

namespace {

// Boots the whole game on an empty temporary data folder, loads the second level and drives its
// hidden leaderboard screen, checking the rank arithmetic first and then the timed showing. A
// showing takes its rank from the view or the saved settings, runs over engine frames, saves the
// new rank and reports through a callback. The score tests enter through the HUD instead, which
// adds the level's score to a stored total before opening the same screen. The name pool is tested
// without an engine.
struct LeaderboardTest : ::testing::Test {
    void SetUp() override {
        eng::Log::SetQuiet(true);
        engine = kit::MakeEngine(data.Str());
        ASSERT_TRUE(kit::LoadBoot(*engine));
        kit::RunFrames(*engine, 2);
        const eng::SceneInfo* level = engine->scenes.Find("Level2");
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(engine->scenes.LoadSceneNow(*level));
        kit::RunFrames(*engine, 30);
        // The argument lets the search return inactive objects; the screen is one at this point,
        // as the check below confirms.
        view = engine->world.FindObjectOfType<LeaderboardLayoutView>(true);
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(view->gameObject->ActiveSelf()) << "the screen starts hidden";
    }
    // Adding a half rounds to the nearest frame, since the cast alone would truncate: 1.3 s gives
    // 78 frames.
    void Frames(double seconds) { kit::RunFrames(*engine, static_cast<int>(seconds * 60 + 0.5)); }
    int SavedRank() { return engine->prefs.GetInt(LeaderboardLayoutView::kRankKey, -1); }
    const LeaderboardRankData& Ranks() { return view->m_LeaderboardData->leaderboardRankData; }

    // Declared before the engine so that it is destroyed after it: the folder must outlive an
    // engine that still uses it.
    kit::TempDir data;
    std::unique_ptr<eng::Engine> engine;
    LeaderboardLayoutView* view = nullptr;
};

TEST_F(LeaderboardTest, RanksEarnedAreTheGapToTheScoresRankWithinTheStepBounds) {
    const LeaderboardRankData& r = Ranks();
    const int start = r.playerStartRank;
    struct Case {
        int rank, score, earned;
    } cases[] = {
        {start, 0, r.minRankStep},                       // no gap: still the smallest step
        {start, r.maxScore / 100, 50},                   // 1 % of the top score: 1 % of the way to rank 1
        {2, 10, 1},                                      // near the top the gap is cut to reach rank 1
        {1, r.maxScore, 0},                              // rank 1 gains nothing
        {start, r.maxScore * 2, r.maxRankStep},          // beyond the top score: bounded by the largest step
        {5, r.maxScore, 4},
    };
    for (const Case& c : cases) {
        view->m_PlayerRank = c.rank;
        EXPECT_EQ(view->GetRankEarned(c.score), c.earned) << "rank " << c.rank << ", score " << c.score;
        EXPECT_EQ(view->GetNextRank(c.score), c.rank - c.earned);
    }
}

TEST_F(LeaderboardTest, TheFirstShowingClimbsFromTheStartRankAndSavesTheNewRank) {
    int done = 0;
    const int start = Ranks().playerStartRank;
    view->m_PlayerRank = start;
    // Worked out before the showing, because the gain depends on the rank held at the time of the
    // call.
    const int expected = start - view->GetRankEarned(5000);
    view->Show(0, 5000, "YOU", "", [&] { ++done; });
    Frames(0.1);
    EXPECT_TRUE(view->gameObject->ActiveSelf());
    EXPECT_EQ(view->previousRank, start);
    EXPECT_EQ(view->newRank, expected);
    Frames(12);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(view->gameObject->ActiveSelf());
    EXPECT_EQ(SavedRank(), expected);
    EXPECT_EQ(view->previousRank, -1);
    EXPECT_EQ(view->newRank, -1);
    EXPECT_TRUE(view->m_Slots.empty()) << "rows are gone once hidden";
}

TEST_F(LeaderboardTest, AtRankOneTheScreenOnlyPausesAndTheRankStays) {
    engine->prefs.SetInt(LeaderboardLayoutView::kRankKey, 1);
    int done = 0;
    view->Show(100, 900, "YOU", "", [&] { ++done; });
    // Brackets the pause: no callback after 78 frames, exactly one after 24 more.
    Frames(1.3);
    EXPECT_EQ(done, 0);
    Frames(0.4);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(SavedRank(), 1);
}

TEST_F(LeaderboardTest, AnUnchangedScoreShowsNoScreen) {
    GameCore* hud = GameCore::Instance();
    ASSERT_NE(hud, nullptr);
    DataManager::instance()->currentScore = 0;
    hud->LeaderboardScore(300);
    int done = 0;
    hud->ShowLeaderBoard([&] { ++done; });
    // No frame has run since the call, so an unchanged score must call back synchronously, or the
    // caller would be left waiting.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(view->gameObject->ActiveSelf());
    DataManager::instance()->currentScore = 250;
    hud->ShowLeaderBoard([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(view->Showing());
    // 300 stored plus 250 from this level.
    EXPECT_EQ(hud->LeaderboardScore(), 550) << "the new total is saved at once";
}

TEST(PseudoPool, DrawsANameOfTheAskedLengthOrNothing) {
    eng::Log::SetQuiet(true);
    eng::Random random(7);
    PseudoPool pool;
    pool._strings = {"A", "Bo", "Cleo", "Dimitri"};
    // The lower bound is exclusive: "A" has length 1 and must not come up for 1. Twenty draws make
    // a lucky miss unlikely.
    for (int i = 0; i < 20; ++i) EXPECT_NE(pool.GetRandomString(random, 1, -1), "A");
    // Only "Cleo" fits: "Bo" is exactly 2 long and "Dimitri", at 7, is over 5.
    EXPECT_EQ(pool.GetRandomString(random, 2, 5), "Cleo");
    EXPECT_EQ(pool.GetRandomString(random, 5, 3), "") << "crossed bounds";
    EXPECT_EQ(pool.GetRandomString(random, 7, -1), "") << "nothing long enough";
    EXPECT_EQ(RandomizePseudo::GetRandomPseudo(nullptr, 1, -1), "");
    EXPECT_EQ(RandomizeFlag::GetRandomFlagSprite(nullptr), "");
}

}  // namespace
