#include <gtest/gtest.h>

#include "EndOfLevelKit.h"
#include "engine/core/SceneIO.h"
#include "game/core/QX_GAME.h"
#include "game/race/FinishTrigger.h"
#include "game/race/GoalLine.h"
#include "game/scoring/FinalTarget.h"
#include "game/scoring/FinalTargetGroup.h"
#include "game/ui/LevelLoseUI.h"

namespace {

// Every shipped level builds, and holds what its end needs: the camera system, one goal line
// with its finish trigger, both win screens with the level play manager's choice among them,
// the lose window, and final targets in all but the level that ends at the goal.
TEST(LevelScenes, EachLevelEndsInAGoalAndItsFinalTargets) {
    for (int n = 2; n <= 8; ++n) {
        SCOPED_TRACE("Level" + std::to_string(n));
        kit::EndOfLevel level;
        const eng::SceneInfo* info = level.engine->scenes.Find("Level" + std::to_string(n));
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(level.engine->scenes.LoadSceneNow(*info));
        level.Frames(5);
        EXPECT_NE(QX_CameraSystem::Instance(), nullptr);
        EXPECT_NE(GoalLine::Instance(), nullptr);
        EXPECT_EQ(level.world.CountObjectsOfType<FinishTrigger>(), 1);
        ASSERT_NE(LevelWinUI::Active(), nullptr);
        EXPECT_EQ(LevelWinUI::Active()->gameObject->name, "levelWinUINew");
        EXPECT_EQ(level.world.CountObjectsOfType<LevelLoseUI>(true), 1);
        QX_GAME* game = QX_GAME::Instance();
        ASSERT_NE(game, nullptr);
        const bool finals = n != 4;
        EXPECT_EQ(game->HasFinalTarget(), finals);
        if (finals) {
            EXPECT_EQ(level.world.CountObjectsOfType<FinalTargetGroup>(), 1) << "one variant shown";
            std::vector<FinalTarget*> pads;
            level.world.FindObjectsOfType<FinalTarget>(pads);
            ASSERT_FALSE(pads.empty());
            EXPECT_EQ(pads.front()->rewardTextsList.front()->text, ToDecimal(pads.front()->reward));
        }
    }
}

}  // namespace
