/*
 * Tests the camera from a single follow step up to the whole end-of-level sequence. The first
 * tests set the camera's fields by hand and call FollowStep once, so the result can be worked out
 * on paper. The focus tests send colliders through a trigger's handler and look at the fields
 * copied to the camera. The reward and victory tests let frames run and check states, time scale
 * and the order of the logged events.
 */
#include <gtest/gtest.h>

#include "EndOfLevelKit.h"
#include "engine/view/Camera.h"
#include "game/player/ColliderHandler.h"
#include "game/scoring/FinalTargetGroup.h"
#include "game/world/CameraChangeFocusTrigger.h"

namespace {

// Speeds become fractions of the way through this step: 12.5 x 0.02 = 0.25, and 50 x 0.02 = 1,
// which is the smallest speed that arrives at once.
constexpr float kStep = 0.02f;

struct FollowCase {
    const char* name;
    eng::Vec3 target, offset;
    float yClamp, lerpSpeed;
    eng::Vec3 cameraAt, expected;
};

class CameraFollow : public ::testing::TestWithParam<FollowCase> {};

// The floor applies to the sum of target and offset, not to the target alone. In "clamped" the
// height is -5 + 1 = -4, which is raised to 2; clamping the target first would give 2 + 1 = 3. The
// camera then covers speed x step of the distance, at most all of it.
TEST_P(CameraFollow, StepMovesTowardTheClampedDestination) {
    const FollowCase& c = GetParam();
    kit::EndOfLevel level;
    QX_CameraSystem& cam = level.Camera();
    eng::GameObject* target = level.world.CreateObject("Target");
    target->transform.SetPosition(c.target);
    cam.target = target;
    cam.positionOffset = c.offset;
    cam.yClampPos = c.yClamp;
    cam.positionLerpSpeed = c.lerpSpeed;
    cam.transform().SetPosition(c.cameraAt);
    cam.FollowStep(kStep);
    const eng::Vec3 p = cam.transform().GetPosition();
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.name;
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFollow,
    ::testing::Values(
        // A quarter of the way: speed 12.5/s over a 0.02 s step.
        FollowCase{"partial", {0, 0, 0}, {4, 0, 0}, -100, 12.5f, {0, 0, 0}, {1, 0, 0}},
        // Body low in a pit: the destination stays at the floor height.
        FollowCase{"clamped", {0, -5, 10}, {3, 1, -2}, 2, 50, {0, 0, 0}, {3, 2, 8}},
        // Above the floor the offset counts as is.
        FollowCase{"not clamped", {0, 5, 10}, {3, 1, -2}, 2, 50, {0, 0, 0}, {3, 6, 8}},
        // Speed x step of 1 or more snaps, it never overshoots.
        FollowCase{"snap at 1", {1, 2, 3}, {0, 1, 0}, -100, 50, {9, 9, 9}, {1, 3, 3}},
        FollowCase{"snap beyond 1", {1, 2, 3}, {0, 1, 0}, -100, 500, {9, 9, 9}, {1, 3, 3}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest allows only letters, digits and underscores in the name of a parameterised
        // case, so "snap at 1" becomes "snap_at_1".
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// Speed 100 x 0.02 s is 2, so the camera snaps to (0, 0, 10) + (5, 2, -3) = (5, 2, 7). The look
// point is the target plus its own offset, (0, 1, 10).
TEST(CameraLook, TurnsItsForwardOntoTheLookPoint) {
    kit::EndOfLevel level;
    QX_CameraSystem& cam = level.Camera();
    eng::GameObject* target = level.world.CreateObject("Target");
    target->transform.SetPosition({0, 0, 10});
    cam.target = target;
    cam.positionOffset = {5, 2, -3};
    cam.positionLerpSpeed = 100;
    cam.lookAtSpeed = 100;  // x 0.02 s = 2: the turn completes in one step
    cam.lookOffset = {0, 1, 0};
    cam.FollowStep(kStep);
    // The direction is taken from where the camera stands after the step. Aiming from its old
    // position would leave the forward axis off the look point.
    const eng::Vec3 toLook = glm::normalize(eng::Vec3(0, 1, 10) - cam.transform().GetPosition());
    EXPECT_GT(glm::dot(cam.transform().Forward(), toLook), 0.9999f);
    EXPECT_TRUE(cam.CameraReachedDestination());
}

// Destination and look point are both (3, 1, 1), so the direction between them has no length.
// Normalising it would divide by zero and spoil the rotation, so the step has to leave the
// rotation as it was.
TEST(CameraLook, LookPointOnTheCameraKeepsTheRotation) {
    kit::EndOfLevel level;
    QX_CameraSystem& cam = level.Camera();
    eng::GameObject* target = level.world.CreateObject("Target");
    target->transform.SetPosition({1, 1, 1});
    cam.target = target;
    cam.positionOffset = {2, 0, 0};
    cam.lookOffset = {2, 0, 0};  // the look point is the destination the camera snaps to
    cam.positionLerpSpeed = 100;
    cam.lookAtSpeed = 100;
    const eng::Quat before = eng::EulerToQuat({10, 20, 30});
    cam.transform().SetRotation(before);
    cam.FollowStep(kStep);
    // A quaternion and its negative stand for the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_GT(std::abs(glm::dot(cam.transform().GetRotation(), before)), 0.99999f);
}

// The two Front records are kept apart by their speeds, with another kind between them: the answer
// 2 shows that the whole list is searched and that a later record replaces an earlier one. A kind
// without a record gives null, which callers must check.
TEST(CameraFocus, LastRecordOfAKindWinsAndAMissingKindHasNone) {
    CameraChangeFocusSettings settings;
    CameraFocusData first, second, side;
    first.focusType = FocusType::Front;
    first.positionLerpSpeed = 1;
    second.focusType = FocusType::Front;
    second.positionLerpSpeed = 2;
    side.focusType = FocusType::Side;
    settings.cameraFocusDatasList = {first, side, second};
    ASSERT_NE(settings.GetCameraFocusData(FocusType::Front), nullptr);
    EXPECT_EQ(settings.GetCameraFocusData(FocusType::Front)->positionLerpSpeed, 2);
    EXPECT_EQ(settings.GetCameraFocusData(FocusType::Down), nullptr);
}

TEST(CameraFocus, TriggerCopiesTheRecordOnlyForPlayerBodies) {
    kit::EndOfLevel level;
    QX_CameraSystem& cam = level.Camera();
    auto settings = std::make_shared<CameraChangeFocusSettings>();
    CameraFocusData down;
    down.focusType = FocusType::Down;
    down.positionLerpSpeed = 7;
    down.yClampPosition = -3;
    down.positionOffset = {1, 2, 3};
    down.lookAtSpeed = 9;
    down.lookOffset = {0, -1, 0};
    settings->cameraFocusDatasList = {down};
    // The records go on the camera itself, so this test needs no DataManager.
    cam.cameraChangeFocusSettings.asset = settings;

    eng::GameObject* volume = level.world.CreateObject("FocusVolume");
    auto* handler = volume->AddComponent<ColliderHandler>();
    auto* trigger = volume->AddComponent<CameraChangeFocusTrigger>();
    trigger->focusType = FocusType::Down;
    trigger->colliderHandler = handler;
    level.Frames(1);  // Start wires the relay
    ASSERT_TRUE(handler->onTriggerEnterFunction);

    eng::GameObject* stranger = level.world.CreateObject("Crate");
    auto* crateCollider = stranger->AddComponent<eng::BoxCollider>();
    handler->onTriggerEnterFunction(*crateCollider);
    // The crate is never put on the "Player" layer, so the record's speed must not reach the
    // camera.
    EXPECT_NE(cam.positionLerpSpeed, 7);

    eng::GameObject* leg = level.world.CreateObject("Leg");
    leg->layer = eng::Layers::NameToLayer("Player");
    auto* legCollider = leg->AddComponent<eng::BoxCollider>();
    handler->onTriggerEnterFunction(*legCollider);
    EXPECT_EQ(cam.positionLerpSpeed, 7);
    EXPECT_EQ(cam.yClampPos, -3);
    EXPECT_EQ(cam.positionOffset, eng::Vec3(1, 2, 3));
    EXPECT_EQ(cam.lookAtSpeed, 9);
    EXPECT_EQ(cam.lookOffset, eng::Vec3(0, -1, 0));

    trigger->focusType = FocusType::Side;  // no record of that kind: nothing changes
    // The speed is moved away from 7 first, so that applying the Down record again by mistake
    // would show.
    cam.positionLerpSpeed = 1;
    handler->onTriggerEnterFunction(*legCollider);
    EXPECT_EQ(cam.positionLerpSpeed, 1);
}

// The reward sequence keeps its pace in slow motion: its waits are real seconds.
TEST(CameraRewardSequence, SlowMotionEndsAfterTheGlideTimeOfRealTime) {
    // At 60 frames a second the waits end 1 s, 1.5 s and 2.5 s after the touch, that is after 60,
    // 90 and 150 frames. The checks stand at 54, 66 and 162 frames, on either side of the first
    // wait and past the last.
    kit::EndOfLevel level;
    level.Controller();
    QX_CameraSystem& cam = level.Camera();
    LevelWinUI& win = level.WinScreen();
    cam.goToRotatePositionTime = 1;
    cam.afterReachPositionStartRotatingTime = 0.5f;
    cam.afterRotatingShowWinScreenTime = 1;
    eng::GameObject* groupObject = level.world.CreateObject("FinalTargets");
    auto* group = groupObject->AddComponent<FinalTargetGroup>();
    level.Frames(1);
    group->ActivateSlowMotionSequence();
    ASSERT_NEAR(level.engine->time.timeScale, 0.4, 1e-6);
    // The physics step shrinks with the time scale, 0.02 x 0.4 = 0.008, so the number of physics
    // steps in a real second stays the same.
    EXPECT_NEAR(level.engine->time.fixedDeltaTime, 0.008, 1e-6);
    EXPECT_EQ(cam.cameraState, CameraState::Rotate);

    cam.OnPlayerTouchedFinalTarget();
    level.Frames(54);  // 0.9 s of real time, 0.36 s of game time
    EXPECT_TRUE(group->slowMotionActive);
    // 66 frames are 1.1 s of real time but only about 0.44 s of game time at scale 0.4, so a wait
    // counted in game time would still be running here.
    level.Frames(12);  // past 1 s of real time
    EXPECT_FALSE(group->slowMotionActive);
    EXPECT_NEAR(level.engine->time.timeScale, 1, 1e-6);
    EXPECT_NEAR(level.engine->time.fixedDeltaTime, 0.02, 1e-6);
    EXPECT_FALSE(win.mainPanel->ActiveInHierarchy());
    level.Frames(96);  // 1 + 0.5 + 1 s in all
    EXPECT_TRUE(win.mainPanel->ActiveInHierarchy());
    EXPECT_EQ(level.Count("win_window"), 1);
}

// The delay and the glide take 0.5 s each, so the camera should arrive about 60 frames after the
// touch. At 20 frames it is still waiting without a parent, and at 80 it must hang on the pivot at
// the pivot's position.
TEST(CameraRewardSequence, WithoutSlowMotionTheCameraGlidesOntoThePivotThenOrbits) {
    kit::EndOfLevel level;
    QX_Controller& controller = level.Controller({0, 0, 0});
    QX_CameraSystem& cam = level.Camera();
    level.WinScreen();
    cam.afterTouchTargetGoToPositionTime = 0.5f;
    cam.goToRotatePositionTime = 0.5f;
    cam.transform().SetPosition({10, 5, 0});
    controller.cameraRotationPositionParent->transform.SetPosition({3, 2, -4});
    level.Frames(1);
    cam.OnPlayerTouchedFinalTarget();
    EXPECT_EQ(cam.cameraState, CameraState::Rotate);
    EXPECT_NE(level.IndexOf("camera_state"), -1);
    level.Frames(20);
    EXPECT_EQ(cam.transform().Parent(), nullptr) << "the glide waits its real-time delay";
    level.Frames(60);
    // Being parented to the pivot is what lets the camera be carried by it, so the parent is
    // checked as well as the position.
    ASSERT_EQ(cam.transform().Parent(), controller.cameraRotationPositionParent.Get());
    EXPECT_LT(glm::length(cam.transform().GetPosition() - eng::Vec3(3, 2, -4)), 1e-3f);
}

TEST(CameraVictoryScreen, AndroidShowsAnInterstitialFirst) {
    for (eng::Platform platform : {eng::Platform::Desktop, eng::Platform::Android, eng::Platform::IOS}) {
        kit::EndOfLevel level(platform);
        QX_CameraSystem& cam = level.Camera();
        // Both windows stand in the scene, so the one that opens shows a choice by platform: iOS
        // gets "levelWinUIImprovedRVs", the other two get "levelWinUINew".
        level.WinScreen("levelWinUINew");
        level.WinScreen("levelWinUIImprovedRVs");
        level.Frames(1);
        cam.ShowVictoryScreen();
        level.Frames(200);
        const int ad = level.IndexOf("ad"), window = level.IndexOf("win_window");
        ASSERT_NE(window, -1) << eng::PlatformName(platform);
        if (platform == eng::Platform::Android) {
            // An event that never came has index -1, which is less than any window index. Without
            // this check the comparison below would pass even with no ad shown.
            ASSERT_NE(ad, -1);
            EXPECT_LT(ad, window);
        } else {
            EXPECT_EQ(ad, -1) << eng::PlatformName(platform);
        }
        const char* expected = platform == eng::Platform::IOS ? "levelWinUIImprovedRVs" : "levelWinUINew";
        EXPECT_EQ(LevelWinUI::Active()->gameObject->name, expected);
    }
}

}  // namespace
