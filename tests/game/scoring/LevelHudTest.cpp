#include <gtest/gtest.h>

#include "engine/core/SceneIO.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/view/ViewTypes.h"
#include "game/core/CoreTypes.h"
#include "game/core/DataManager.h"
#include "game/core/QX_GAME.h"
#include "game/player/GameCore.h"
#include "game/player/PlayerTypes.h"
#include "game/scoring/ScoringTypes.h"
#include "game/shop/ShopTypes.h"
#include "game/ui/UiGameTypes.h"

// The shipped HUD: it loads, the level play manager wires its counter to the saved total, and
// a score shows in both score texts.
TEST(LevelHud, LoadsWiredAndShowsTheTotalAndTheScore) {
    eng::RegisterViewTypes();
    eng::RegisterPhysicsTypes();
    eng::RegisterParticleTypes();
    eng::RegisterUiTypes();
    game::RegisterCoreTypes();
    game::RegisterPlayerTypes();
    game::RegisterScoringTypes();
    game::RegisterUiGameTypes();  // the HUD's settings menu
    game::RegisterShopTypes();    // the HUD's shop windows
    eng::Engine engine;
    game::InstallCoreServices(engine);
    engine.AddSystem<eng::TweenSystem>(engine);
    DataManager* data = engine.world.CreateObject("Data")->AddComponent<DataManager>();
    data->coinsAmount = 1234567;
    data->highScore = 300;

    eng::GameObject* hud = eng::InstantiatePrefab(engine, "prefabs/hud/LevelHud.json");
    ASSERT_NE(hud, nullptr);
    QX_GAME* game = QX_GAME::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(GameCore::Instance(), nullptr);
    EXPECT_EQ(GameCore::Instance()->rewardCoinPrefabs.size(), 4u);
    // The play screen's counter and the chosen skin and trick shops' counters.
    ASSERT_EQ(game->coinCounterTextsList.size(), 3u);
    for (auto& counter : game->coinCounterTextsList) EXPECT_EQ(counter->text, "1M");
    EXPECT_EQ(game->scoreText->text, "0");
    EXPECT_EQ(game->highScoreText->text, "BEST: 300");
    EXPECT_FALSE(game->HasFinalTarget());

    game->AddScore(250);
    game->AddScore(100);
    for (int i = 0; i < 40; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_EQ(game->scoreText->text, "350");
    EXPECT_EQ(game->highScoreText->text, "BEST: 350");
}
