// The race on small scenes: the racer's phase timers, landings and freeze, the freeze offer,
// the countdown, the winner when both lanes fire, the prize and its tripling, and the
// obstacle sets in turn.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/ui/Selectable.h"
#include "game/core/DataManager.h"
#include "game/core/LevelManager.h"
#include "game/core/QX_GAME.h"
#include "game/publisher/Halyard.h"
#include "game/player/RZ_Helper.h"
#include "game/race/AIController.h"
#include "game/race/FinishTrigger.h"
#include "game/race/RaceController.h"
#include "game/race/RaceFinishWindow.h"
#include "game/race/RaceObstacleController.h"
#include "game/world/EndOfLevelKit.h"

namespace {

// One frame at 60 a second. Timings below allow three of them, 0.05 s, since a timer runs out on
// one frame and is acted on in a later one.
constexpr double kFrame = 1.0 / 60;

// A race with one racer on a borrowed level, which has to outlive it. The racer's body is
// kinematic, so physics does not carry it off and landings happen only when a case calls them.
struct RaceScene {
    explicit RaceScene(kit::EndOfLevel& level) : level(level) {
        race = level.world.CreateObject("Race")->AddComponent<RaceController>();
        eng::GameObject* r = level.world.CreateObject("Racer");
        r->tag = "AI";
        racerBody = r->AddComponent<eng::Rigidbody>();
        racerBody->isKinematic = true;
        racer = r->AddComponent<AIController>();
        racer->bodyMain = racerBody;
        racer->usesCharacterRotationAssist = false;
    }
    // The times (game seconds) of the racer's pose changes from now on, by state name.
    std::vector<std::pair<std::string, double>> Poses(size_t from) const {
        // The level's events and lines are parallel lists, so one index serves both. Passing the
        // size of events taken earlier as the start leaves out the poses before that moment.
        std::vector<std::pair<std::string, double>> out;
        for (size_t i = from; i < level.events.size(); ++i)
            if (level.events[i] == "racer_pose") out.emplace_back(level.lines[i]["state"].get<std::string>(), level.lines[i]["gt"].get<double>());
        return out;
    }
    // The frame after the start lets the racer see that the race is on before a case reads the
    // clock.
    void StartRace() {
        race->PlayerStarted();
        level.Frames(1);
    }
    // Returns at once when the racer is already in the pose, and gives up quietly at the limit.
    // Callers therefore check the state or the traced poses afterwards. A name other than push or
    // pull is taken as prepare.
    void RunUntilPose(const std::string& state, double limit = 5) {
        const double end = level.engine->time.time + limit;
        while (racer->currentState != (state == "push" ? PawnState::push : state == "pull" ? PawnState::pull : PawnState::prepare) &&
               level.engine->time.time < end)
            level.Frames(1);
    }
    kit::EndOfLevel& level;
    RaceController* race = nullptr;
    AIController* racer = nullptr;
    eng::Rigidbody* racerBody = nullptr;
};

TEST(Racer, EveryPhaseTimerIsItsBaseWithAVariationBelowAHundredthOfItsRange) {
    struct Case {
        const char* phase;
        AIController::PhaseTimer timer;
        float base, range;
    };
    for (const Case& c : {Case{"start delay", AIController::kStartDelay, 0.3f, 0.15f}, Case{"air time", AIController::kAirTime, 0.75f, 0.375f},
                          Case{"after a body contact", AIController::kBodyContactWait, 0.75f, 0.375f},
                          Case{"after a foot landing", AIController::kFootLandingWait, 0.1f, 0.05f}}) {
        EXPECT_FLOAT_EQ(c.timer.base, c.base) << c.phase;
        EXPECT_FLOAT_EQ(c.timer.range, c.range) << c.phase;
        EXPECT_FLOAT_EQ(AIController::TimerValue(c.timer, 0, 1.0f / 60), c.base) << c.phase;
        const float top = AIController::TimerValue(c.timer, 1, 1.0f / 60);
        EXPECT_GT(top, c.base) << c.phase;
        EXPECT_LT(top - c.base, c.range / 100) << c.phase << ": at 60 frames a second the draw barely moves the timer";
    }
}

// Walks the racer through crouch, push and tuck, then through both kinds of landing, reading the
// times from the traced poses.
TEST(Racer, CrouchesAtTheStartJumpsAfterTheDelayTucksAfterItsAirTimeAndWaitsAfterEachLanding) {
    kit::EndOfLevel level;
    RaceScene scene(level);
    level.Frames(5);
    EXPECT_TRUE(scene.Poses(0).empty()) << "no decisions before the race starts";
    scene.StartRace();
    const double start = level.engine->time.time;
    scene.RunUntilPose("pull");
    auto poses = scene.Poses(0);
    // One crouch, one push and one tuck, with no repeats: a pose is traced when it changes, not on
    // every frame.
    ASSERT_EQ(poses.size(), 3u);
    EXPECT_EQ(poses[0].first, "prepare");
    EXPECT_EQ(poses[1].first, "push");
    EXPECT_EQ(poses[2].first, "pull");
    EXPECT_NEAR(poses[1].second - start, 0.3, 3 * kFrame) << "the start delay";
    EXPECT_NEAR(poses[2].second - poses[1].second, 0.75, 3 * kFrame) << "the stretched air time (a frame to run out, one to act)";

    struct Landing {
        const char* what;
        void (AIController::*land)();
        double wait;
    };
    for (const Landing& l : {Landing{"feet", &AIController::FeetTouchedGround, 0.1}, Landing{"body", &AIController::BodyTouchedGround, 0.75}}) {
        // Both marks are taken before the landing, so a pose change made inside the call itself
        // would also be seen.
        const size_t from = level.events.size();
        const double landed = level.engine->time.time;
        (scene.racer->*l.land)();
        EXPECT_FALSE(scene.racer->isInAir) << l.what;
        scene.RunUntilPose("push");
        auto after = scene.Poses(from);
        ASSERT_FALSE(after.empty()) << l.what;
        EXPECT_EQ(after[0].first, "push") << l.what << ": it jumps again straight from the tuck";
        EXPECT_NEAR(after[0].second - landed, l.wait, 3 * kFrame) << l.what;
        // Brings the racer back to its tuck for the next kind of landing, because one that comes
        // during the push would be ignored.
        scene.RunUntilPose("pull");
    }
}

// Two rules about the push: it cannot be cut short by a landing, and a freeze stops its timer
// without resetting it.
TEST(Racer, ALandingDuringTheStretchedAirTimeIsIgnoredAndAFreezeHoldsThePoseForFiveSeconds) {
    kit::EndOfLevel level;
    RaceScene scene(level);
    scene.StartRace();
    scene.RunUntilPose("push");
    level.Frames(10);
    scene.racer->FeetTouchedGround();  // before the tuck
    EXPECT_TRUE(scene.racer->isInAir);
    scene.RunUntilPose("pull");
    ASSERT_EQ(scene.racer->currentState, PawnState::pull);
    // Two seconds is longer than any of the racer's phase timers, so the tuck is seen to wait for
    // a landing and not for a timer.
    level.Frames(120);
    EXPECT_EQ(scene.racer->currentState, PawnState::pull) << "tucked until a landing";

    scene.racer->FeetTouchedGround();
    scene.RunUntilPose("push");
    const double frozenAt = level.engine->time.time;
    // The freeze comes just after the push began, so most of the 0.75 s air time is still left on
    // the timer. The tuck is then due at 5 s plus that remainder, about 5.75 s after the freeze.
    scene.racer->Freeze();
    const float left = scene.racer->nextAIInput;
    const size_t from = level.events.size();
    while (level.engine->time.time < frozenAt + 4.9) level.Frames(1);
    EXPECT_EQ(scene.racer->currentState, PawnState::push) << "stretched all through the freeze";
    EXPECT_TRUE(scene.Poses(from).empty());
    EXPECT_FLOAT_EQ(scene.racer->nextAIInput, left) << "the timers wait";
    scene.RunUntilPose("pull");
    ASSERT_FALSE(scene.Poses(from).empty());
    EXPECT_NEAR(scene.Poses(from)[0].second - frozenAt, 5 + left, 3 * kFrame) << "it goes on from where its timer was";
}

// A foot landing from the tuck is taken as the player's held tuck takes one: the body settles
// into the landing crouch under drag, still in the racer's `pull`, and the jump out of that crouch
// pushes harder and ends the drag. A landing without a landing crouch in the data holds the tuck.
TEST(Racer, AFootLandingSettlesIntoTheLandingCrouchUnderDragAndThePushOutOfItIsHarder) {
    // The strength also labels the pose. Reading the hinge's spring then tells which pose is
    // applied: 1000 for the tuck, 2000 for the push, 4000 for the landing crouch. The asset is set
    // directly, and its path differs with each strength.
    auto pose = [](float strength) {
        auto p = std::make_shared<Humanoid_PoseData>();
        p->muscleStrength = strength;
        p->muscleSpeed = 1;
        eng::AssetRef<Humanoid_PoseData> ref;
        ref.path = "data/poses/test" + std::to_string(static_cast<int>(strength)) + ".json";
        ref.asset = p;
        return ref;
    };
    for (const bool withCrouch : {true, false}) {
        kit::EndOfLevel level;
        RaceScene scene(level);
        AIController& racer = *scene.racer;
        eng::GameObject* limb = level.world.CreateObject("Limb");
        auto* limbBody = limb->AddComponent<eng::Rigidbody>();
        limbBody->isKinematic = true;
        auto* hinge = limb->AddComponent<eng::HingeJoint>();
        hinge->connectedBody = scene.racerBody;
        auto* muscles = racer.gameObject->AddComponent<MuscleController>();
        // The limb is listed as a body part as well as being driven by the hinge, so the landing's
        // drag can be read from it.
        muscles->body_parts = {scene.racerBody, limbBody};
        muscles->pawnJoints = {hinge};
        racer.muscleController = muscles;
        racer.pushPose = pose(2000);
        racer.pullPose = pose(1000);
        if (withCrouch) racer.landingCrouch = pose(4000);
        // With this multiplier the push out of the crouch becomes 2000 * 1.5 = 3000.
        racer.landingPushMultiplier = 1.5f;
        racer.landingDrag = 20;
        const char* what = withCrouch ? "with a landing crouch" : "without one";

        scene.StartRace();
        scene.RunUntilPose("pull");
        ASSERT_EQ(racer.currentState, PawnState::pull) << what;
        EXPECT_FLOAT_EQ(hinge->spring.spring, 1000) << what;
        const size_t from = level.events.size();
        racer.FeetTouchedGround();
        // The crouch is a change in the muscles only. The racer's state stays pull and no pose is
        // traced, so code that looks at the state still sees a tuck.
        EXPECT_EQ(racer.currentState, PawnState::pull) << what << ": it waits in its tuck";
        EXPECT_TRUE(scene.Poses(from).empty()) << what;
        EXPECT_EQ(racer.InLandingCrouch(), withCrouch) << what;
        EXPECT_FLOAT_EQ(hinge->spring.spring, withCrouch ? 4000 : 1000) << what;
        EXPECT_FLOAT_EQ(limbBody->drag, 20) << what << ": the landing dies in the body";
        scene.RunUntilPose("push");
        ASSERT_EQ(racer.currentState, PawnState::push) << what;
        // The multiplier belongs to the crouch, not to every foot landing: without a crouch pose
        // the jump stays at 2000. The drag is set and cleared in both cases.
        EXPECT_FLOAT_EQ(hinge->spring.spring, withCrouch ? 3000 : 2000) << what << ": the push out of the crouch";
        EXPECT_FLOAT_EQ(limbBody->drag, 0) << what << ": the jump flies free";
        EXPECT_FALSE(racer.InLandingCrouch()) << what;
        // A contact of the body skips the crouch even when one is configured, so the next push has
        // its plain strength.
        scene.RunUntilPose("pull");
        racer.BodyTouchedGround();
        scene.RunUntilPose("push");
        EXPECT_FLOAT_EQ(hinge->spring.spring, 2000) << what << ": a body contact's jump pushes as the push pose";
    }
}

// The racer stays where it was created and the player is moved along z, so the player's z is the
// lead. Both bodies are kinematic and hold the distance while the timer runs.
TEST(Racer, TheFreezeIsOfferedAfterTheLeaderHasBeenAheadForASecondAndNeverAgainOnceUsed) {
    kit::EndOfLevel level;
    RaceScene scene(level);
    QX_Controller& player = level.Controller({0, 5, 0});
    player.bodyMain->isKinematic = true;
    eng::GameObject* hud = level.world.CreateObject("Hud");
    auto* game = hud->AddComponent<QX_GAME>();
    eng::GameObject* w = level.world.CreateObject("RaceWindow");
    auto* window = w->AddComponent<RaceFinishWindow>();
    window->FreezeButton = level.world.CreateObject("FreezeButton", w)->AddComponent<eng::Button>();
    // The button is reached through the HUD's QX_GAME and its window, so both are linked before
    // the race starts.
    game->RaceFinishWindow = window;
    level.Frames(2);
    scene.StartRace();
    auto shown = [&] { return window->FreezeButton->gameObject->ActiveSelf(); };
    struct Case {
        float lead;
        bool offered;
    };
    // The lead must be greater than 1: exactly 1 is not enough, 1.01 is. The offered case comes
    // last because an offer, once made, stays up and would spoil a later case that expects none.
    for (const Case& c : {Case{1.0f, false}, Case{0.5f, false}, Case{1.01f, true}}) {
        // Each case begins with the full second, and 70 frames are about 1.17 s, enough for it to
        // run out when the lead holds.
        scene.racer->winningTimer = 1;
        player.bodyMain->transform().SetPosition({0, 5, c.lead});
        level.Frames(70);
        EXPECT_EQ(shown(), c.offered) << "lead " << c.lead;
        if (!c.offered) EXPECT_FLOAT_EQ(scene.racer->winningTimer, 1) << "lead " << c.lead << " resets the timer";
    }
    // The player is now 2 behind, so the lead decides only when the offer appears and does not
    // take it away.
    player.bodyMain->transform().SetPosition({0, 5, -2});
    level.Frames(10);
    EXPECT_TRUE(shown()) << "once offered it stays until used";
    scene.racer->Freeze();
    level.Frames(1);
    EXPECT_FALSE(shown());
    player.bodyMain->transform().SetPosition({0, 5, 4});
    // Ten seconds with a lead of 4 outlasts both the 5 s freeze and the one-second wait, so a
    // second offer would have had time to come up.
    level.Frames(600);
    EXPECT_FALSE(shown()) << "the power-up is spent for this race";
    EXPECT_EQ(level.Count("freeze_offer"), 1);
}

// The countdown is started and watched through PlayerHooks. These answer for the race once its
// controller has had a frame.
TEST(RaceStart, TheCountdownRunsThreeScaledSecondsAndAPressDuringItRestartsNothing) {
    kit::EndOfLevel level;
    RaceController* race = level.world.CreateObject("Race")->AddComponent<RaceController>();
    level.Frames(1);
    ASSERT_TRUE(PlayerHooks::RaceExists());
    PlayerHooks::startRaceCountdown();
    const double at = level.engine->time.time;
    EXPECT_TRUE(PlayerHooks::raceCountingDown());
    EXPECT_FALSE(PlayerHooks::raceStarted());
    // The clock read here is scaled game time. At 0.6 the three seconds take five real ones, so a
    // countdown on real time would end too early and fail the check at 2.95.
    level.engine->time.timeScale = 0.6;
    while (level.engine->time.time < at + 1.5) level.Frames(1);
    // The second press comes halfway. Had it restarted the countdown, the race would begin at 4.5
    // s and not by 3.05.
    PlayerHooks::startRaceCountdown();
    while (level.engine->time.time < at + 2.95) level.Frames(1);
    EXPECT_FALSE(race->RaceStarted);
    while (level.engine->time.time < at + 3.05) level.Frames(1);
    EXPECT_TRUE(race->RaceStarted);
    EXPECT_FALSE(race->CountingDown);
    EXPECT_EQ(level.Count("race_countdown"), 1);
    EXPECT_EQ(level.Count("race_start"), 1);
}

// The trigger handlers are called one after the other with no frame between them, which stands for
// both lanes firing in one physics step. Call order then decides the winner.
TEST(RaceFinish, TheFirstLaneToFireDecidesEvenWhenBothFireInOneStep) {
    struct Case {
        const char* what;
        bool playerFirst;
        bool playerDead;
        bool playerWon;
        bool playerFinishes;
    };
    // Winning and finishing are separate. A dead player whose lane fires first is still recorded
    // as the winner, but does not reach the end and raises no finish event. A living player who
    // comes second does finish.
    for (const Case& c : {Case{"player first", true, false, true, true}, Case{"racer first", false, false, false, true},
                          Case{"dead player first", true, true, true, false}, Case{"racer before a dead player", false, true, false, false}}) {
        kit::EndOfLevel level;
        RaceScene scene(level);
        QX_Controller& player = level.Controller();
        player.bodyMain->isKinematic = true;
        player.bDeath = c.playerDead;
        eng::Collider& torso = *player.bodyMain->gameObject->GetComponent<eng::Collider>();
        player.bodyMain->gameObject->AddComponent<RZ_Helper>();
        eng::Collider& racerPart = *scene.racerBody->gameObject->AddComponent<eng::BoxCollider>();
        // The lane's side is set right after the component is added, before the first frame runs.
        auto lane = [&](bool playerLane) {
            auto* t = level.world.CreateObject(playerLane ? "PlayerFinish" : "RacerFinish")->AddComponent<FinishTrigger>();
            t->PlayerFinish = playerLane;
            return t;
        };
        FinishTrigger* mine = lane(true);
        FinishTrigger* theirs = lane(false);
        int raised = 0;
        mine->OnPlayerFinish.Subscribe([&] { ++raised; });
        level.Frames(1);
        // A body that does not belong to the lane must leave bEntered false, or the racer's own
        // arrival would find the lane already used.
        theirs->OnTriggerEnter(torso);  // not the racer: ignored
        EXPECT_FALSE(theirs->bEntered) << c.what;
        if (c.playerFirst) {
            mine->OnTriggerEnter(torso);
            theirs->OnTriggerEnter(racerPart);
        } else {
            theirs->OnTriggerEnter(racerPart);
            mine->OnTriggerEnter(torso);
        }
        EXPECT_TRUE(scene.race->IsWon) << c.what;
        EXPECT_EQ(scene.race->PlayerWon, c.playerWon) << c.what;
        EXPECT_EQ(player.reachedEnd, c.playerFinishes) << c.what;
        EXPECT_EQ(raised, c.playerFinishes ? 1 : 0) << c.what;
        EXPECT_TRUE(scene.racer->reachedEnd) << c.what;
        ASSERT_NE(level.Last("race_finish"), nullptr);
        // Both lanes leave a race_finish line, the losing one included, so the count is 2 whoever
        // won.
        EXPECT_EQ(level.Count("race_finish"), 2) << c.what;
    }
}

// With no RaceController in the scene the trigger still raises its event and marks the player as
// finished, but traces no race result.
TEST(RaceFinish, OutsideARaceThePlayersLaneOnlyStartsTheFinish) {
    kit::EndOfLevel level;
    QX_Controller& player = level.Controller();
    player.bodyMain->isKinematic = true;
    player.bodyMain->gameObject->AddComponent<RZ_Helper>();
    auto* trigger = level.world.CreateObject("Finish")->AddComponent<FinishTrigger>();
    int raised = 0;
    trigger->OnPlayerFinish.Subscribe([&] { ++raised; });
    level.Frames(1);
    trigger->OnTriggerEnter(*player.bodyMain->gameObject->GetComponent<eng::Collider>());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(player.reachedEnd);
    EXPECT_EQ(level.Count("race_finish"), 0);
}

// The prize grows with the level number: 9 * 100 = 900 for a win and 9 * 25 = 225 for a loss.
// Level 0 pays nothing either way.
TEST(RacePrize, AWinPaysAHundredALossTwentyFivePerLevelAndTheVideoCountsToThreeTimes) {
    struct Case {
        bool won;
        int level, prize;
    };
    for (const Case& c : {Case{true, 0, 0}, Case{false, 0, 0}, Case{true, 9, 900}, Case{false, 9, 225}, Case{false, 4, 100}})
        EXPECT_EQ(RaceFinishWindow::Prize(c.won, c.level), c.prize) << (c.won ? "win" : "loss") << " at " << c.level;
    // A moment in the count from one amount to another, and the number on show then.
    struct Count {
        double elapsed;
        long long shown;
    };
    // The count is linear over two seconds and then holds. At 0.5 s a quarter of the 1800 has been
    // added, so 900 + 450 = 1350; at 3 s it is still 2700.
    for (const Count& k : {Count{0, 900}, Count{0.5, 1350}, Count{1, 1800}, Count{2, 2700}, Count{3, 2700}})
        EXPECT_EQ(RaceFinishWindow::CountShown(900, 2700, k.elapsed), k.shown) << k.elapsed << " s into the tripling";
    // Half of 25 is 12.5, and the fraction is cut off, not rounded up.
    EXPECT_EQ(RaceFinishWindow::CountShown(0, 25, 1.0), 12) << "whole coins only";
}

// The result window with its two place markers, two buttons and coin label, plus the managers that
// hold the coins and the level. The window stays inactive until every field is set, then gets one
// frame to start.
struct ResultWindow {
    explicit ResultWindow(kit::EndOfLevel& level, int fakeLevelCounter) : level(level) {
        eng::World& w = level.world;
        data = w.CreateObject("DataManager")->AddComponent<DataManager>();
        flow = w.CreateObject("LevelManager")->AddComponent<LevelManager>();
        eng::GameObject* root = w.CreateObject("RaceFinishWindow");
        root->SetActive(false);  // woken with its fields set, as a scene wakes it
        window = root->AddComponent<RaceFinishWindow>();
        window->Parent = w.CreateObject("Window", root);
        window->FirstPlaceObjects.emplace_back(w.CreateObject("First", window->Parent.Get()));
        window->SecondPlaceObjects.emplace_back(w.CreateObject("Second", window->Parent.Get()));
        window->RVButton = w.CreateObject("Triple", window->Parent.Get())->AddComponent<eng::Button>();
        window->NoThanksButton = w.CreateObject("NoThanks", window->Parent.Get())->AddComponent<eng::Button>();
        window->CoinCount = w.CreateObject("Count", window->Parent.Get())->AddComponent<eng::Text>();
        root->SetActive(true);
        level.Frames(1);
        // Set after the start-up frame, so a value put there during start-up cannot replace it.
        flow->fakeLevelCounter = fakeLevelCounter;
    }
    // The video override is set through a static call, so it is put back here for the cases that
    // follow, however this one ends.
    ~ResultWindow() { Halyard::SetConfigOverride("rewardedVideo", "completes"); }
    // Adding a half rounds to the nearest frame. Plain truncation could lose one where a product
    // such as 1.9 * 60 falls just under a whole number.
    void Run(double seconds) { level.Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // The buttons sit under the window's parent object, so they count as shown only when that
    // parent is active as well.
    bool Shown(const eng::Handle<eng::Button>& b) const { return b->gameObject->ActiveInHierarchy(); }
    std::string Count() const { return window->CoinCount->text; }
    kit::EndOfLevel& level;
    DataManager* data = nullptr;
    LevelManager* flow = nullptr;
    RaceFinishWindow* window = nullptr;
};

// The stages after Show are the window at 2 s, the coin count over the next two, then the video
// button, and "no thanks" about a second later. The runs stop shortly before or after each stage.
TEST(RaceResult, AWinAtTheTenthLevelShowsNineHundredAndACompletedVideoPaysAndCountsTo2700) {
    kit::EndOfLevel level;
    ResultWindow r(level, 9);
    EXPECT_FALSE(r.window->Parent->ActiveSelf()) << "hidden until shown";
    r.window->Show(true);
    r.Run(1.9);
    EXPECT_FALSE(r.window->Parent->ActiveSelf()) << "two seconds before the window";
    r.Run(0.2);
    EXPECT_TRUE(r.window->Parent->ActiveSelf());
    EXPECT_TRUE(r.window->FirstPlaceObjects[0]->ActiveSelf());
    EXPECT_FALSE(r.window->SecondPlaceObjects[0]->ActiveSelf());
    EXPECT_FALSE(r.Shown(r.window->RVButton));
    // This stops about 1.1 s into the two-second count, when a linear count to 900 stands near
    // 495. The wide bounds leave room for a few frames.
    r.Run(1.0);
    const int midway = std::stoi(r.Count());
    EXPECT_GT(midway, 300);
    EXPECT_LT(midway, 600);
    r.Run(1.1);
    EXPECT_EQ(r.Count(), "900");
    EXPECT_TRUE(r.Shown(r.window->RVButton));
    EXPECT_FALSE(r.Shown(r.window->NoThanksButton));
    r.Run(1.0);
    EXPECT_TRUE(r.Shown(r.window->NoThanksButton));

    // Payments are checked as a difference, so the balance at the start does not matter.
    const CoinAmount before = r.data->coinsAmount;
    r.window->OnRvClick();
    const size_t from = level.events.size();
    // Long enough for the video, the count up to 2700 and the step to the next level. The payment
    // is 2700 in all, not the tripled amount on top of the first 900.
    r.Run(8);
    EXPECT_EQ(r.data->coinsAmount - before, CoinAmount(2700));
    for (size_t i = from; i < level.events.size(); ++i)
        if (level.events[i] == "race_prize") EXPECT_EQ(level.lines[i]["amount"], 2700);
    EXPECT_EQ(r.Count(), "2700");
    EXPECT_EQ(level.Count("level_completed"), 1) << "then the next level";
    // The choice has been made, so this late click must not add the plain 900.
    r.window->OnNoThanksClick();
    r.Run(1);
    EXPECT_EQ(r.data->coinsAmount - before, CoinAmount(2700)) << "a choice once taken is the only one";
}

TEST(RaceResult, ALossPaysAQuarterAndAVideoNotWatchedChangesNothing) {
    kit::EndOfLevel level;
    ResultWindow r(level, 9);
    r.window->Show(false);
    EXPECT_EQ(r.window->coinPrize, 225);
    // Stops between the two buttons: the video offer is up and "no thanks" is not due yet.
    r.Run(4.2);
    EXPECT_TRUE(r.window->SecondPlaceObjects[0]->ActiveSelf());
    EXPECT_FALSE(r.window->FirstPlaceObjects[0]->ActiveSelf());
    Halyard::SetConfigOverride("rewardedVideo", "closed");
    const CoinAmount before = r.data->coinsAmount;
    // Taking the offer stops the presentation that would have brought up "no thanks". With the
    // video closed early nothing is paid and the level does not end, so the player can still try
    // again.
    r.window->OnRvClick();  // before "no thanks" has come up
    r.Run(5);
    EXPECT_EQ(r.data->coinsAmount, before);
    EXPECT_TRUE(r.Shown(r.window->RVButton)) << "the video stays on offer";
    EXPECT_FALSE(r.Shown(r.window->NoThanksButton)) << "the stopped presentation does not bring it";
    EXPECT_EQ(level.Count("level_completed"), 0);
    // The handler is called directly, so it runs although its button is hidden. It pays the
    // untripled 225, and only now is the level completed.
    r.window->OnNoThanksClick();
    r.Run(3);
    EXPECT_EQ(r.data->coinsAmount - before, CoinAmount(225));
    EXPECT_EQ(level.Count("level_completed"), 1);
}

// The passes share one engine and so its prefs; that is how the index travels from race to race
// while the obstacles are built anew each time.
TEST(RaceObstacles, SuccessiveRacesSwitchOnTheSetsInTurnAndSaveTheNextIndex) {
    kit::EndOfLevel level;
    std::vector<int> switchedOn;
    for (int race = 0; race < 4; ++race) {
        eng::GameObject* root = level.world.CreateObject("Obstacles");
        auto* obstacles = root->AddComponent<RaceObstacleController>();
        std::vector<eng::GameObject*> sets;
        for (int i = 0; i < 3; ++i) {
            sets.push_back(level.world.CreateObject("Set", root));
            // The sets start switched off and are all listed before the first frame, so a set
            // found active was switched on by the controller.
            sets.back()->SetActive(false);
            obstacles->ObstacleGroups.emplace_back(sets.back());
        }
        level.Frames(1);
        int on = -1;
        // Records which set is on: -1 for none, and 99 when more than one is, a value that cannot
        // match the expected list.
        for (int i = 0; i < 3; ++i)
            if (sets[static_cast<size_t>(i)]->ActiveSelf()) on = on < 0 ? i : 99;
        switchedOn.push_back(on);
        EXPECT_EQ(level.engine->prefs.GetInt("Race_Index", -1), race + 1);
        // The old root is destroyed and given a frame to go before the next race builds its own.
        level.world.Destroy(root);
        level.Frames(1);
    }
    // The saved index keeps growing and the set is its remainder by the number of sets, so the
    // fourth race, index 3, is back at set 0.
    EXPECT_EQ(switchedOn, (std::vector<int>{0, 1, 2, 0}));
    // With an empty list there is no set to choose, so the active group stays -1, yet the index
    // still moves from 4 to 5.
    auto* empty = level.world.CreateObject("NoSets")->AddComponent<RaceObstacleController>();
    level.Frames(1);
    EXPECT_EQ(empty->activeGroup, -1);
    EXPECT_EQ(level.engine->prefs.GetInt("Race_Index", -1), 5) << "a race scene with no sets still counts";
}

}  // namespace
