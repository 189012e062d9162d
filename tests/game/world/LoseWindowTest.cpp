#include <gtest/gtest.h>

#include "EndOfLevelKit.h"
#include "game/core/LevelManager.h"
#include "game/ui/LevelLoseUI.h"
#include "game/ui/ScreenAutoPlayer.h"

namespace {

// A body that falls into the death volume opens the lose window; retry, tapped as a person
// would, shows an interstitial and plays the same level again.
TEST(LoseWindow, DeathThenRetryReloadsTheLevelAfterAnInterstitial) {
    kit::EndOfLevel level;
    ScreenAutoPlayer::Install(*level.engine).reactionSeconds = 0.5;
    eng::GameObject* flow = level.world.CreateObject("LevelManager");
    level.world.DontDestroyOnLoad(flow);
    flow->AddComponent<LevelManager>();
    const eng::SceneInfo* info = level.engine->scenes.Find("Level2");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(level.engine->scenes.LoadSceneNow(*info));
    level.Frames(5);
    QX_Controller* controller = QX_Controller::Instance();
    ASSERT_NE(controller, nullptr);
    // Drop the whole body far below the course, into the death volume, feet free as in a fall.
    // The parts nest, so the body moves as one through its root.
    if (LegsManager* legs = controller->legsManager.Get()) legs->DisableConstraint();
    eng::Transform& root = controller->gameObject->transform;
    root.SetPosition(root.GetPosition() + eng::Vec3(0, -15.5, 0));
    const int loadsBefore = level.Count("scene_loaded");
    level.Frames(30);
    ASSERT_NE(level.IndexOf("death"), -1);
    ASSERT_NE(level.IndexOf("lose_window"), -1);
    level.Frames(60 * 5);  // the tap, the simulated interstitial, the reload
    const int tap = level.IndexOf("autoplay_tap");
    int ad = -1;
    for (size_t i = 0; i < level.events.size() && ad < 0; ++i)
        if (level.events[i] == "ad" && level.lines[i]["kind"] == "interstitial") ad = static_cast<int>(i);
    ASSERT_NE(tap, -1);
    ASSERT_NE(ad, -1);
    EXPECT_LT(tap, ad);
    ASSERT_GT(level.Count("scene_loaded"), loadsBefore);
    EXPECT_EQ((*level.Last("scene_loaded"))["scene"], "Level2");
    EXPECT_LT(ad, static_cast<int>(level.events.size()) - 1);
}

}  // namespace
