/*
 * Drives one combo handler by hand through tilts, ground contacts and state changes, then checks
 * its flip counts, combo steps, messages, score and coins. The tests write to the fixture's shared
 * view, and the handler receives a copy of it through the static controllerSource, so a pose has
 * to be set before the contact that depends on it. Engine frames run down the ground and push
 * timers, and a trace listener records the events raised on the way. The last test covers
 * FootFlame on an engine of its own.
 */
#include "game/scoring/FlipComboHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/core/CoreTypes.h"
#include "game/core/DataManager.h"
#include "game/core/QX_GAME.h"
#include "game/scoring/CoinValueGenerator.h"
#include "game/scoring/ScoringTypes.h"

namespace {

// Templates in step order: combo step 1 shows the first, step 2 the second, and step 3 and later
// the third.
const std::vector<std::string> kMessages = {"prefabs/combo/Combo1_Nice.json", "prefabs/combo/Combo2_Good.json",
                                            "prefabs/combo/Combo3_Great.json"};

// One ragdoll's handler in a tiny level: player data, the level play manager, and a controller
// whose tilt and pose the test sets directly.
class FlipComboTest : public ::testing::Test {
public:
    void SetUp() override {
        // SetUp runs before each test but this flag lives as long as the process, so the types are
        // registered for the first test and skipped afterwards.
        static bool registered = false;
        if (!registered) {
            eng::RegisterUiTypes();
            eng::RegisterAnimTypes();
            game::RegisterCoreTypes();
            game::RegisterScoringTypes();
            registered = true;
        }
        game::InstallCoreServices(engine);
        engine.AddSystem<eng::TweenSystem>(engine);
        // A level counter of 0 keeps the level factor at 1, so the coin amounts expected below are
        // unscaled.
        CoinValueGenerator::levelCounterSource = [] { return 0; };
        // The view is copied when the handler asks for it, so a test can still change the pose
        // between the flip and the landing.
        FlipComboHandler::controllerSource = [this](FlipComboHandler::ControllerView& v) {
            v = view;
            return true;
        };
        data = engine.world.CreateObject("Data")->AddComponent<DataManager>();
        game = engine.world.CreateObject("Hud")->AddComponent<QX_GAME>();
        engine.world.CreateObject("ComboMessages", game->gameObject);
        engine.world.CreateObject("DoubleComboMessages", game->gameObject);
        handler = engine.world.CreateObject("Player")->AddComponent<FlipComboHandler>();
        handler->comboMessagePrefabsList = kMessages;
        handler->doubleFlipComboMessagePrefab = "prefabs/combo/ComboDoubleFlip.json";
        // The event name arrives as a view that may not outlive the call, so it is stored as a
        // string of its own.
        engine.trace.listeners.Subscribe([this](std::string_view event, const nlohmann::ordered_json& line) {
            traced.emplace_back(std::string(event), line);
        });
    }
    void TearDown() override {
        // Both sources are static and outlive the fixture; the controller one captures this
        // fixture and would be left pointing at a destroyed object.
        FlipComboHandler::controllerSource = nullptr;
        CoinValueGenerator::levelCounterSource = nullptr;
    }

    // Feeds the angles with the state held in view at that moment, so set view.state first. No
    // engine frame runs, which means the timers stand still during a tilt.
    void Tilt(std::initializer_list<float> angles) {
        for (float a : angles) handler->CheckForFlip(a, view.state);
    }
    // A full backward revolution through upside down.
    void Revolution() { Tilt({-45, -100, -170, 180, 170, 100, 45, 10}); }
    // Rounds to whole frames of 1/60 s: 0.05 s becomes 3 frames and 0.9 s becomes 54.
    void Wait(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    // The smallest sequence that scores: a pose other than def, one full flip, then the feet. It
    // scores only if the timers of an earlier landing have run out, so repeated calls need a wait
    // of more than 0.8 s between them.
    void CleanJumpAndLand() {
        view.state = PawnState::pull;
        Revolution();
        handler->OnFeetTouchedGround({0, 0, 3});
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (auto& [e, line] : traced) n += e == event;
        return n;
    }

    // Declared first, so it is built before the pointers below are filled and destroyed after the
    // other members. The three component pointers do not own what they point at.
    eng::Engine engine{[] {
        eng::EngineConfig cfg;
        return cfg;
    }()};
    FlipComboHandler::ControllerView view;
    DataManager* data = nullptr;
    QX_GAME* game = nullptr;
    FlipComboHandler* handler = nullptr;
    std::vector<std::pair<std::string, nlohmann::ordered_json>> traced;
};

TEST_F(FlipComboTest, FlipWindowsCountOncePerRevolution) {
    struct Row {
        const char* name;
        std::vector<float> angles;
        int flips;
    };
    // Angles wrap at 180, so a real revolution jumps from -170 to 170 or back, while a swing to
    // 170 that returns the same way counts nothing. In the last row the first step from -100 to
    // 100 counts one flip; the angle never comes back near upright, so the later crossings add
    // none.
    const std::vector<Row> rows = {
        {"to 170 and back", {0, 45, 100, 170, 100, 45, 0}, 0},
        {"to -170 and back", {0, -45, -100, -170, -100, -45, 0}, 0},
        {"one backward revolution", {0, -45, -100, -170, 180, 170, 100, 45, 0}, 1},
        {"one forward revolution", {0, 45, 100, 170, -170, -100, -45, 0}, 1},
        {"two revolutions in one air time", {-45, -100, -170, 170, 100, 45, 10, -45, -100, -170, 170, 100, 45, 10}, 2},
        {"rocking upside down re-arms nothing", {-100, 100, -100, 100, -100, 100}, 1},
    };
    for (const Row& r : rows) {
        // The rows share one handler. Clearing justFlipped has to zero the mid-air counter too, or
        // the forward row would reach 2 after the backward row's 1. Arming by hand keeps a row
        // independent of where the last one stopped.
        handler->ToggleJustFlipped(false);
        handler->finishedGoingThroughFlipThreshold = true;
        for (float a : r.angles) handler->CheckForFlip(a, PawnState::pull);
        EXPECT_EQ(handler->midAirFlipsCounter, r.flips) << r.name;
        EXPECT_EQ(handler->justFlipped, r.flips > 0) << r.name;
    }
}

TEST_F(FlipComboTest, AnglesPast135ChangeNoFlag) {
    // Runs all eight starting combinations of the two trigger flags and the armed flag, since the
    // angles past 135 must be neutral from any of them.
    for (bool first : {false, true})
        for (bool second : {false, true})
            for (bool armed : {false, true}) {
                handler->reachedFlipFirstTriggerOffset = first;
                handler->reachedFlipSecondTriggerOffset = second;
                handler->finishedGoingThroughFlipThreshold = armed;
                handler->midAirFlipsCounter = 0;
                // Covers both signs, starting just past the limit at 136 and ending at -136, with
                // the wrap from 180 to -180 in the middle.
                for (float a : {136.f, 150.f, 180.f, -180.f, -150.f, -136.f}) handler->CheckForFlip(a, PawnState::pull);
                EXPECT_EQ(handler->reachedFlipFirstTriggerOffset, first);
                EXPECT_EQ(handler->reachedFlipSecondTriggerOffset, second);
                // One start of the eight changes: with both triggers reached and the threshold
                // armed, the flip is already complete, so the armed flag is used up while the two
                // trigger flags stay set.
                EXPECT_EQ(handler->finishedGoingThroughFlipThreshold, armed && !(first && second));
            }
}

TEST_F(FlipComboTest, CleanLandingScoresAComboStep) {
    // A total that starts above zero shows that the reward is added to it: 40 + 1 = 41.
    data->coinsAmount = 40;
    CleanJumpAndLand();
    EXPECT_EQ(handler->flipsCount, 1);
    ComboMessage* m = handler->currentComboMessage.Get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->messageLocalizationKey, "combo_nice");
    EXPECT_EQ(m->messageText->text, "NICE\n+100");
    EXPECT_EQ(data->currentScore, 100);
    EXPECT_EQ(data->coinsAmount, 41);  // level 1 pays one coin
    ASSERT_EQ(Count("combo"), 1);
    for (auto& [e, line] : traced) {
        if (e == "combo") {
            EXPECT_EQ(line["message"], "combo_nice");
        }
        // The traced total is text, so it is compared with a string and not with the number 41.
        if (e == "coins") {
            EXPECT_EQ(line["total"], "41");
        }
    }
    // The landing ends the air time.
    EXPECT_FALSE(handler->justFlipped);
    EXPECT_EQ(handler->midAirFlipsCounter, 0);
    EXPECT_TRUE(handler->feetJustTouchedGround);
    EXPECT_TRUE(handler->bodyIsTouchingGround);
}

TEST_F(FlipComboTest, EachFailedConditionBreaksInsteadOfScoring) {
    struct Row {
        const char* name;
        void (*spoil)(FlipComboTest&);
    };
    // Each entry spoils one condition after a valid flip. The body row turns again after its wait
    // so that a flip is pending at the landing, which leaves the recent body contact as the reason
    // for the break.
    const std::vector<Row> rows = {
        {"default pose", [](FlipComboTest& t) { t.view.state = PawnState::def; }},
        {"no flip", [](FlipComboTest& t) { t.handler->ToggleJustFlipped(false); }},
        {"after the end", [](FlipComboTest& t) { t.view.reachedEnd = true; }},
        {"body touched 0.5 s ago",
         [](FlipComboTest& t) {
             t.handler->OnBodyTouchedGround();
             t.Wait(0.5);
             t.Revolution();
         }},
        {"push held 0.2 s",
         [](FlipComboTest& t) {
             t.handler->OnStateChangeToPush();
             t.Wait(0.2);
         }},
    };
    for (const Row& r : rows) {
        // Starts from a running combo of 2, so the later 0 proves a reset and not just a missing
        // increase. Ground flags, push state and view are cleared because the previous row leaves
        // them set.
        handler->SetFlipsCount(2);
        handler->bodyIsTouchingGround = false;
        handler->feetJustTouchedGround = false;
        handler->OnStateChangeToPull();
        view = {};
        view.state = PawnState::push;
        Revolution();
        r.spoil(*this);
        handler->OnFeetTouchedGround({0, 0, 0});
        EXPECT_EQ(handler->flipsCount, 0) << r.name;
        EXPECT_EQ(handler->currentComboMessage.Get(), nullptr) << r.name;
    }
    EXPECT_EQ(data->currentScore, 0);
    // One break event per row, even for the body row, where the body and then the feet touch the
    // ground.
    EXPECT_EQ(Count("combo_break"), static_cast<int>(rows.size()));
}

TEST_F(FlipComboTest, PushShorterThanATenthStillLandsClean) {
    view.state = PawnState::push;
    Revolution();
    handler->OnStateChangeToPush();
    // Three frames of push stay under the limit of a tenth of a second; the 0.2 s hold in the test
    // above goes past it and breaks the combo.
    Wait(0.05);
    handler->OnFeetTouchedGround({0, 0, 0});
    EXPECT_EQ(handler->flipsCount, 1);
}

TEST_F(FlipComboTest, FeetAndBodyTimersRunOut) {
    CleanJumpAndLand();
    ASSERT_EQ(handler->flipsCount, 1);
    // A second foot contact inside 0.5 s is ignored entirely, even after a new flip.
    Wait(0.4);
    Revolution();
    handler->OnFeetTouchedGround({0, 0, 0});
    EXPECT_EQ(handler->flipsCount, 1);
    // The flip stays pending: an ignored contact must not end the air time as a counted landing
    // does.
    EXPECT_TRUE(handler->justFlipped);
    // Past 0.5 s the feet count again, but the body still touched less than 0.8 s ago.
    Wait(0.2);
    EXPECT_FALSE(handler->feetJustTouchedGround);
    EXPECT_TRUE(handler->bodyIsTouchingGround);
    // About 0.6 s after the first landing, this contact counts for the feet but finds the body
    // timer still running, so it breaks the combo. It also restarts that timer, which is why the
    // body flag is still set 0.75 s later.
    handler->OnFeetTouchedGround({0, 0, 0});
    EXPECT_EQ(handler->flipsCount, 0);
    // 0.8 s after that contact the body is off the ground again.
    Wait(0.75);
    EXPECT_TRUE(handler->bodyIsTouchingGround);
    Wait(0.1);
    EXPECT_FALSE(handler->bodyIsTouchingGround);
    CleanJumpAndLand();
    EXPECT_EQ(handler->flipsCount, 1);
}

TEST_F(FlipComboTest, StepsPastTheLastTemplateReuseIt) {
    const std::vector<std::string> keys = {"combo_nice", "combo_good", "combo_great", "combo_great", "combo_great"};
    for (size_t step = 0; step < keys.size(); ++step) {
        CleanJumpAndLand();
        ASSERT_NE(handler->currentComboMessage.Get(), nullptr);
        EXPECT_EQ(handler->currentComboMessage->messageLocalizationKey, keys[step]) << step + 1;
        // Outlasts both the 0.5 s feet timer and the 0.8 s body timer, so the next landing can
        // score.
        Wait(0.9);
    }
    EXPECT_EQ(handler->flipsCount, 5);
    EXPECT_TRUE(handler->doingDoubleFlips);
    // Steps 1 and 2 pay 100 and 150, and the three steps on the last template pay 200 each: 850 in
    // all.
    EXPECT_EQ(data->currentScore, 100 + 150 + 200 * 3);
}

TEST_F(FlipComboTest, TwoFlipsInOneJumpShowTheDoubleMessage) {
    view.state = PawnState::pull;
    Revolution();
    Revolution();
    ASSERT_EQ(handler->midAirFlipsCounter, 2);
    handler->OnFeetTouchedGround({0, 0, 0});
    // The combo grows by landings, not by flips: two flips in one jump are still one step. The
    // step pays its usual 100 and the double flip adds 250.
    EXPECT_EQ(handler->flipsCount, 1);
    EXPECT_EQ(data->currentScore, 100 + 250);
    EXPECT_EQ(Count("flip"), 2);
}

TEST_F(FlipComboTest, ABreakMissesTheMessageOnceOrRemovesItAfterTheEnd) {
    CleanJumpAndLand();
    ComboMessage* m = handler->currentComboMessage.Get();
    ASSERT_NE(m, nullptr);
    handler->OnBodyTouchedGround();
    EXPECT_TRUE(m->missed);
    EXPECT_FALSE(m->updateRewardTextString);
    EXPECT_TRUE(m->myAnimation->IsPlaying("Miss"));
    EXPECT_EQ(handler->flipsCount, 0);

    Wait(0.9);
    CleanJumpAndLand();
    // A handle is used here because the message is about to be destroyed, and the handle turns
    // empty when that happens.
    eng::Handle<ComboMessage> finished = handler->currentComboMessage;
    ASSERT_TRUE(finished);
    view.finalFlip = true;
    handler->OnBodyTouchedGround();
    // After the final flip the break does not mark the message as missed. It is removed instead,
    // and the handle is checked after one more frame.
    EXPECT_FALSE(finished->missed);
    Wait(1.0 / 60.0);
    EXPECT_FALSE(finished);
}

TEST(FootFlameTest, LevelsStackAndForcedIndexPins) {
    eng::EngineConfig cfg;
    cfg.loadProject = false;
    eng::Engine engine(cfg);
    eng::GameObject* parent = engine.world.CreateObject("Effects");
    for (int i = 0; i < 4; ++i) engine.world.CreateObject("Effect" + std::to_string(i), parent);
    eng::GameObject* host = engine.world.CreateObject("Foot");
    // The component starts up when its object becomes active, so the host stays inactive until the
    // effects' parent is assigned; the list of four is then filled from that parent's children.
    host->SetActive(false);
    auto* flame = host->AddComponent<FootFlame>();
    flame->particleEffectsParent = parent;
    host->SetActive(true);
    ASSERT_EQ(flame->particleEffectsList.size(), 4u);
    auto shown = [&] {
        std::string s;
        for (auto& e : flame->particleEffectsList) s += e->ActiveSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "1000");  // level 0 at creation
    // Level n lights effects 0 to n: 2 gives 1110, 9 is capped at all four, and -1 turns
    // everything off.
    const std::vector<std::pair<int, std::string>> free = {{2, "1110"}, {9, "1111"}, {-1, "0000"}, {0, "1000"}};
    for (const auto& [level, expected] : free) {
        flame->SetCurrentParticleEffect(level);
        EXPECT_EQ(shown(), expected) << level;
    }
    // With a forced index of 2 the requested level no longer matters, not even -1, which would
    // otherwise hide all effects.
    flame->ForcedIndex = 2;
    for (int level : {-1, 0, 1, 3, 7}) {
        flame->SetCurrentParticleEffect(level);
        EXPECT_EQ(shown(), "1110") << level;
    }
}

}  // namespace
