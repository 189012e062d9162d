// Level 1 played for 30 s by the built-in player in the whole game's engine: what a person sees
// first. The body must keep jumping, flip backward at least once, land on its feet again and
// again, and never die (tip over after a landing or drift off the start platform backward).
#include <gtest/gtest.h>

#include <string>

#include "GameTestKit.h"
#include "engine/core/Log.h"
#include "game/player/AutoPlayer.h"

TEST(Level1Autoplay, ThirtySecondsJumpFlipAndLandWithoutDying) {
    eng::Log::SetQuiet(true);
    auto engine = kit::MakeEngine("");
    const eng::SceneInfo* level = engine->scenes.Find("Level1");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(engine->scenes.LoadSceneNow(*level));

    int feetLanded = 0, deaths = 0;
    double firstDeath = -1;
    int token = engine->trace.listeners.Subscribe([&](std::string_view ev, const nlohmann::ordered_json&) {
        if (ev == "feet_landed") ++feetLanded;
        if (ev == "death") {
            if (deaths++ == 0) firstDeath = engine->time.time;
        }
    });
    AutoPlayer player(*engine);
    constexpr double kFrame = 1.0 / 60.0;
    for (double t = 0; t < 30; t += kFrame) {
        player.Tick();
        engine->Frame(kFrame);
    }
    engine->trace.listeners.Unsubscribe(token);

    EXPECT_EQ(deaths, 0) << "first death at " << firstDeath << " s";
    EXPECT_GE(player.Jumps(), 3);
    EXPECT_GE(player.Backflips(), 1);
    EXPECT_GE(feetLanded, 2);
}
