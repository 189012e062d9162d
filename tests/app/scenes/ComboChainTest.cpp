// Combos as a player meets them: from the boot scene with a fresh data folder, the built-in
// player (holding the tuck through each landing and releasing to jump on) chains clean
// landings, and the messages, the foot flames and the double flip follow the combo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "GameTestKit.h"
#include "engine/core/Log.h"
#include "game/core/LevelManager.h"
#include "game/player/AutoPlayer.h"
#include "game/player/QX_Controller.h"
#include "game/scoring/FlipComboHandler.h"
#include "game/scoring/FootFlame.h"
#include "game/ui/ScreenAutoPlayer.h"

namespace {

struct ComboSeen {
    int level = -1;  // fakeLevelCounter when it happened
    std::string message;
    int leftFlame = -1, rightFlame = -1;  // the flames' levels the frame after
    int flameTop = -1;                    // the highest level a flame has
};

struct GameRun {
    ComboSeen third;                  // the first combo of 3
    std::string doubleFlipMessage;    // the first double-flip message
    int levelsCompleted = 0;
};

int LevelNow() {
    LevelManager* lm = LevelManager::instance();
    return lm ? lm->fakeLevelCounter : -1;
}

// Plays from the boot scene until `done` says so or the game time runs out.
template <class Done>
GameRun PlayFromBoot(const std::string& data, double seconds, Done done) {
    GameRun run;
    auto engine = kit::MakeEngine(data, eng::Platform::Desktop, std::string("Default"));
    ScreenAutoPlayer::Install(*engine);
    EXPECT_TRUE(kit::LoadBoot(*engine));
    bool readFlames = false;
    int token = engine->trace.listeners.Subscribe([&](std::string_view ev, const nlohmann::ordered_json& j) {
        if (ev == "combo" && j.value("flipsCount", 0) == 3 && run.third.level < 0) {
            run.third.level = LevelNow();
            run.third.message = j.value("message", "");
            readFlames = true;
        }
        if (ev == "double_flip" && run.doubleFlipMessage.empty()) run.doubleFlipMessage = j.value("message", "");
        if (ev == "level_completed") ++run.levelsCompleted;
    });
    AutoPlayer player(*engine);
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(run); ++frame) {
        player.Tick();
        engine->Frame(1.0 / 60.0);
        if (readFlames) {
            readFlames = false;
            QX_Controller* qx = QX_Controller::Instance();
            if (auto* combo = qx ? dynamic_cast<FlipComboHandler*>(qx->flipComboHandler.Get()) : nullptr)
                for (auto [flame, out] : {std::pair{combo->leftFootFlame.Get(), &run.third.leftFlame},
                                          std::pair{combo->rightFootFlame.Get(), &run.third.rightFlame}})
                    if (flame) {
                        *out = flame->CurrentLevel();
                        run.third.flameTop = static_cast<int>(flame->particleEffectsList.size()) - 1;
                    }
        }
    }
    engine->trace.listeners.Unsubscribe(token);
    return run;
}

TEST(ComboChain, TheBuiltInPlayerReachesTheThirdMessageWithItsFlamesByLevelTwo) {
    eng::Log::SetQuiet(true);
    kit::TempDir data;
    GameRun run = PlayFromBoot(data.Str(), 200, [](const GameRun& r) { return r.third.leftFlame >= 0 || r.levelsCompleted >= 2; });
    ASSERT_GE(run.third.level, 0) << "no combo of 3 in the first two levels";
    EXPECT_LE(run.third.level, 1) << "the combo of 3 came only after level 2";
    EXPECT_EQ(run.third.message, "combo_great");
    // Step 3 lights the flames up to their third level, or all of them when they have fewer.
    ASSERT_GE(run.third.flameTop, 0) << "no flames on the feet";
    const int expected = std::min(3, run.third.flameTop);
    EXPECT_EQ(run.third.leftFlame, expected);
    EXPECT_EQ(run.third.rightFlame, expected);
}

TEST(ComboChain, ADoubleFlipMessageShowsInARunOfTheEightLevels) {
    eng::Log::SetQuiet(true);
    kit::TempDir data;
    GameRun run = PlayFromBoot(data.Str(), 8 * 90, [](const GameRun& r) { return !r.doubleFlipMessage.empty() || r.levelsCompleted >= 8; });
    EXPECT_EQ(run.doubleFlipMessage, "combo_double") << run.levelsCompleted << " levels completed";
}

// Double-flip mode from the second clean landing on (instead of the fifth): the next jump turns
// twice, and the rotation assist must bring it round to a feet landing rather than braking the
// spin at its first pass of the landing attitude, so the landing pays the double-flip message.
TEST(ComboChain, AJumpInDoubleFlipModeLandsCleanWithTheDoubleFlipMessage) {
    eng::Log::SetQuiet(true);
    kit::TempDir data;
    auto engine = kit::MakeEngine(data.Str(), eng::Platform::Desktop, std::string("Default"));
    ScreenAutoPlayer::Install(*engine);
    ASSERT_TRUE(kit::LoadBoot(*engine));
    std::string doubleFlip;
    int broken = -1;
    int token = engine->trace.listeners.Subscribe([&](std::string_view ev, const nlohmann::ordered_json& j) {
        if (ev == "double_flip" && doubleFlip.empty()) doubleFlip = j.value("message", "");
        if (ev == "combo_break" && broken < 0 && doubleFlip.empty()) broken = j.value("flipsCount", 0);
    });
    AutoPlayer player(*engine);
    for (int frame = 0; frame < 20 * 60 && doubleFlip.empty() && broken < 0; ++frame) {
        if (QX_Controller* qx = QX_Controller::Instance())
            if (auto* combo = dynamic_cast<FlipComboHandler*>(qx->flipComboHandler.Get())) combo->doubleFlipsActivateFlipsAmount = 2;
        player.Tick();
        engine->Frame(1.0 / 60.0);
    }
    engine->trace.listeners.Unsubscribe(token);
    EXPECT_EQ(doubleFlip, "combo_double") << "the combo broke at " << broken;
}


// A person's hand: every press and release reaches the screen 0.2 to 0.35 s after the moment it
// was meant for, so the tuck comes late after each jump on from a landing. Over four such hands
// (a minute of play each, from the boot scene) the rotation assist must bring the jumps round to
// clean landings often enough to chain into double-flip mode, and a double flip must land clean.
TEST(ComboChain, PlayersWithAPersonsReactionTimeChainIntoDoubleFlips) {
    eng::Log::SetQuiet(true);
    int best = 0;
    std::string doubleFlip;
    for (uint64_t seed = 1; seed <= 4 && doubleFlip.empty(); ++seed) {
        kit::TempDir data;
        auto engine = kit::MakeEngine(data.Str(), eng::Platform::Desktop, std::string("Default"));
        ScreenAutoPlayer::Install(*engine);
        ASSERT_TRUE(kit::LoadBoot(*engine));
        int token = engine->trace.listeners.Subscribe([&](std::string_view ev, const nlohmann::ordered_json& j) {
            if (ev == "combo") best = std::max(best, j.value("flipsCount", 0));
            if (ev == "double_flip" && doubleFlip.empty()) doubleFlip = j.value("message", "");
        });
        AutoPlayer::Settings hand;
        hand.reactionSeconds = 0.2;
        hand.reactionJitter = 0.15;
        hand.seed = seed;
        AutoPlayer player(*engine, hand);
        for (int frame = 0; frame < 60 * 60 && doubleFlip.empty(); ++frame) {
            player.Tick();
            engine->Frame(1.0 / 60.0);
        }
        engine->trace.listeners.Unsubscribe(token);
    }
    EXPECT_GE(best, 5) << "no hand chained into double-flip mode";
    EXPECT_EQ(doubleFlip, "combo_double") << "the best combo was " << best;
}

}  // namespace
