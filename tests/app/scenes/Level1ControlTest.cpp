// The flip controller and the body on the real level 1, driven through the input layer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "app/somersault/Modules.h"
#include "game/player/JumpTrial.h"
#include "engine/physics/HingeJoint.h"
#include "game/player/ConfAngular.h"
#include "game/player/LegAttacher.h"
#include "game/player/QX_Controller.h"

namespace {

class Level1 : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetQuiet(true);
        somersault::RegisterAllTypes();
        engine = std::make_unique<eng::Engine>(eng::EngineConfig{});
        somersault::InstallSystems(*engine);
        engine->time.fixedDeltaTime = 0.02;
        eng::SceneInfo info{"Level1", "scenes/Level1.json", -1};
        ASSERT_TRUE(engine->scenes.LoadSceneNow(info));
        qx = QX_Controller::Instance();
        ASSERT_NE(qx, nullptr);
    }
    void TearDown() override { engine->world.DestroyEverything(); }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(std::lround(s * 60)); ++i) engine->Frame(1.0 / 60.0);
    }
    void Down(eng::Vec2 at) {
        engine->input.QueuePointerDown(at);
        Seconds(0.05);
    }
    void Up(eng::Vec2 at) {
        engine->input.QueuePointerUp(at);
        Seconds(0.05);
    }
    eng::Vec2 Screen(float fx, float fy) const {
        return {fx * static_cast<float>(engine->app.screenWidth), fy * static_cast<float>(engine->app.screenHeight)};
    }
    std::unique_ptr<eng::Engine> engine;
    QX_Controller* qx = nullptr;
};

TEST_F(Level1, PressesInTheFirstFifthOfASecondAreIgnored) {
    Down(Screen(0.5f, 0.4f));
    EXPECT_EQ(qx->currentState, PawnState::def);
    EXPECT_FALSE(qx->LevelStarted);
    Up(Screen(0.5f, 0.4f));
    Seconds(0.3);
    Down(Screen(0.5f, 0.4f));
    EXPECT_EQ(qx->currentState, PawnState::prepare);
}

TEST_F(Level1, TouchAreaBeforeAndAfterTheStart) {
    Seconds(0.3);
    // 85% up the screen lies outside the start area (80%) but inside the playing area (90%).
    Down(Screen(0.5f, 0.85f));
    EXPECT_EQ(qx->currentState, PawnState::def) << "outside the start area";
    Up(Screen(0.5f, 0.85f));
    Down(Screen(0.5f, 0.4f));
    EXPECT_EQ(qx->currentState, PawnState::prepare);
    Up(Screen(0.5f, 0.85f));
    EXPECT_EQ(qx->currentState, PawnState::push) << "after the start the playing area counts";
}

TEST_F(Level1, ReleaseOutsideTheAreaLeavesTheBodyCrouched) {
    Seconds(0.3);
    Down(Screen(0.5f, 0.4f));
    ASSERT_EQ(qx->currentState, PawnState::prepare);
    Up(Screen(0.5f, 0.97f));
    EXPECT_EQ(qx->currentState, PawnState::prepare);
    Down(Screen(0.5f, 0.4f));
    EXPECT_EQ(qx->currentState, PawnState::prepare) << "a press while crouched does nothing";
    Up(Screen(0.5f, 0.4f));
    EXPECT_EQ(qx->currentState, PawnState::push);
}

TEST_F(Level1, SlowMotionTogglesBetweenPointSixAndOne) {
    Seconds(0.1);
    for (double expected : {0.6, 1.0, 0.6}) {
        qx->SlowMoBtnClick();
        EXPECT_DOUBLE_EQ(engine->time.timeScale, expected);
        if (eng::GameObject* tag = qx->slowMotionTag.Get()) {
            EXPECT_EQ(tag->ActiveInHierarchy(), expected < 1);
        }
    }
}

TEST_F(Level1, HoldingOnTheFloorNeverSamples) {
    Seconds(0.3);
    engine->input.QueuePointerDown(Screen(0.5f, 0.4f));
    for (int i = 0; i < 60; ++i) {
        engine->Frame(1.0 / 60.0);
        ASSERT_TRUE(qx->comPos.empty());
        ASSERT_FALSE(qx->IsAssisting());
    }
}

TEST_F(Level1, TimeToLandFollowsTheBallisticPath) {
    Seconds(0.1);
    eng::Vec3 over = qx->bodyMain->transform().GetPosition();
    float floorY = over.y - 1;  // the platform top, a metre under the standing pelvis
    struct Case {
        const char* what;
        float height, vy;
        float expected;  // seconds; 3 = no landing
    };
    const float g = 9.81f;
    const Case cases[] = {
        {"dropped from 2.5 m: the 0.5 m ray meets the floor 2 m lower", 2.5f, 0, std::sqrt(2 * 2.0f / g)},
        {"thrown up at 3 m/s", 2.5f, 3, (3 + std::sqrt(9 + 2 * g * 2.0f)) / g},
        {"thrown up at 30 m/s stays up beyond 3 s", 2.5f, 30, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qx->comPos = {eng::Vec3(over.x, floorY + c.height, over.z)};
        qx->comVels = {eng::Vec3(0, c.vy, 0)};
        EXPECT_NEAR(qx->TimeToLand(3), c.expected, 0.05f);
    }
    qx->comPos.clear();
    qx->comVels.clear();
}

TEST_F(Level1, AFootEasesBackForThreeTenthsOfASecondThenLocks) {
    Seconds(0.5);
    LegAttacher* foot = qx->legsManager->leg1.Get();
    ASSERT_NE(foot, nullptr);
    auto* rb = foot->gameObject->GetComponent<eng::Rigidbody>();
    auto rotationLocked = [&] { return (static_cast<int>(rb->constraints) & static_cast<int>(eng::RigidbodyConstraints::FreezeRotation)) ==
                                       static_cast<int>(eng::RigidbodyConstraints::FreezeRotation); };
    EXPECT_TRUE(rotationLocked()) << "standing feet are locked";
    foot->SetState(footState::free);
    EXPECT_FALSE(rotationLocked());
    foot->SetState(footState::kinematic);
    Seconds(0.2);
    EXPECT_TRUE(foot->IsReturning());
    EXPECT_FALSE(rotationLocked()) << "still easing back";
    Seconds(0.2);
    EXPECT_FALSE(foot->IsReturning());
    EXPECT_TRUE(rotationLocked());
}

// A landing plants a foot where it lies, tilted; its ankle's target moves by that tilt (both
// senses), so the poses hold the leg as over a flat sole, and freeing the foot takes it back.
TEST_F(Level1, APlantedFootShiftsItsAnkleTargetByItsTilt) {
    Seconds(0.5);
    LegAttacher* foot = qx->legsManager->leg1.Get();
    ASSERT_NE(foot, nullptr);
    auto* rb = foot->gameObject->GetComponent<eng::Rigidbody>();
    auto* ankle = foot->gameObject->GetComponent<ConfAngular>();
    auto* hinge = foot->gameObject->GetComponent<eng::HingeJoint>();
    ASSERT_TRUE(rb && ankle && hinge);
    const eng::Quat standing = eng::EulerToQuat(foot->defaultEulerRot);
    for (float tilt : {25.0f, -30.0f}) {
        foot->SetState(footState::free);
        rb->SetRotation(glm::angleAxis(tilt * eng::kDeg2Rad, eng::Vec3(1, 0, 0)) * standing);
        foot->Plant();
        EXPECT_NEAR(foot->PlantedTilt(), tilt, 0.5f);
        EXPECT_NEAR(hinge->spring.targetPosition, ankle->rotation + tilt, 0.5f) << "tilt " << tilt;
    }
    foot->SetState(footState::free);
    EXPECT_EQ(foot->PlantedTilt(), 0.0f);
    EXPECT_NEAR(hinge->spring.targetPosition, ankle->rotation, 1e-4f);
}

// A landing stretched out before touchdown, the finger up, stays on its feet with the torso
// within 30 degrees for 1.5 s and no other part on the floor, whenever the tuck and the stretch
// came.
TEST(JumpTrial, AStretchedLandingStandsOnItsFeet) {
    eng::Log::SetQuiet(true);
    const double cases[][2] = {{0.0, 0.2}, {0.1, 0.3}, {0.2, 0.3}, {0.3, 0.1}};  // tuck after take-off, stretch before touchdown
    for (const auto& c : cases) {
        JumpTrialSettings s;
        s.registerTypes = somersault::RegisterAllTypes;
        s.installSystems = somersault::InstallSystems;
        s.tuckDelay = c[0];
        s.releaseBefore = c[1];
        s.watchAfterTouchdown = 1.5;
        JumpTrialResult r = RunJumpTrial(s);
        EXPECT_TRUE(r.StayedUpright()) << "tuck " << c[0] << " stretch " << c[1] << ": tilt at touch " << r.tiltAtTouch << " worst after "
                                       << r.worstTiltAfter << " part down " << r.partDown;
    }
}

// The tuck held from 0.1 s after take-off through the landing: a whole backflip onto the feet.
TEST(JumpTrial, HeldTuckLandsOnTheFeet) {
    eng::Log::SetQuiet(true);
    JumpTrialSettings s;
    s.registerTypes = somersault::RegisterAllTypes;
    s.installSystems = somersault::InstallSystems;
    s.tuckDelay = 0.1;
    s.releaseBefore = -1;
    JumpTrialResult r = RunJumpTrial(s);
    ASSERT_TRUE(r.tookOff);
    EXPECT_GE(r.rise, 1.2f);
    EXPECT_GE(r.airTime, 1.0f);
    EXPECT_TRUE(r.feetFirst) << r.firstTouch;
    EXPECT_LE(r.totalTurn, -300) << "a whole backflip";
    EXPECT_TRUE(r.Upright()) << "tilt " << r.tiltAtTouch;
    // The held press keeps the upright helper working: the tucked body sits back on its heels
    // (the pelvis of that crouch leans about 60 degrees) but does not go over.
    EXPECT_LT(r.worstTiltAfter, 90) << "fell over after touchdown";
}

// Held through the landing, the tuck becomes the crouch on planted feet: no knee, shin or
// torso goes down, the upright helper brings it to where "release to jump" shows, and letting
// go from it, early or late, jumps on toward the goal.
TEST(JumpTrial, TheHeldLandingCrouchStaysOnItsFeetAndJumpsOnForward) {
    eng::Log::SetQuiet(true);
    JumpTrialSettings s;
    s.registerTypes = somersault::RegisterAllTypes;
    s.installSystems = somersault::InstallSystems;
    s.tuckDelay = 0.1;
    s.releaseBefore = -1;
    s.holdThroughTouchdown = true;
    s.watchAfterTouchdown = 1.5;
    JumpTrialResult held = RunJumpTrial(s);
    ASSERT_TRUE(held.landed);
    EXPECT_TRUE(held.feetFirst) << held.firstTouch;
    EXPECT_FALSE(held.partDown) << "a part besides the feet met the floor";
    EXPECT_LE(held.worstTiltAfter, 30) << "the crouch pitched over its feet";
    EXPECT_GE(held.cueAfter, 0) << "\"release to jump\" never showed in the held crouch";
    EXPECT_LE(held.cueAfter, 1.5);
    for (double after : {0.3, 0.9, 1.5}) {
        s.releaseAfterTouchdown = after;
        JumpTrialResult r = RunJumpTrial(s);
        EXPECT_TRUE(r.jumpedAgain) << "release " << after << " s after touchdown";
        EXPECT_GE(r.jumpForward, 0.5f) << "release " << after << " s after touchdown";
    }
}

}  // namespace
