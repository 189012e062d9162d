/*
 * Checks that with no counter source set, rewards follow the live LevelManager's counter: at 10
 * the factor 1.1^10 = 2.59 is cut to 2, so 100 coins become 200, not 259.
 */
#include <gtest/gtest.h>

#include "game/core/CoreTypes.h"
#include "game/core/LevelManager.h"
#include "game/scoring/CoinValueGenerator.h"

TEST(LevelScaledCoins, TheLiveLevelFlowsCounterScalesRewards) {
    eng::EngineConfig cfg;
    cfg.loadProject = false;
    eng::Engine engine(cfg);
    game::InstallCoreServices(engine);
    engine.prefs.SetInt("FakeCurrentLevelCounterID", 10);
    engine.world.CreateObject("LevelManager")->AddComponent<LevelManager>();
    ASSERT_NE(LevelManager::instance(), nullptr);
    CoinValueGenerator::levelCounterSource = nullptr;
    EXPECT_EQ(CoinValueGenerator::GenerateCoinAmount(100).coinAmount, 200) << "1.1^10 truncates to 2 before it multiplies";
}
