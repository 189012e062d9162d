/*
 * Tweens position, rotation and scale of world objects and checks the transforms at chosen
 * moments. The cases cover when a tween reads its start value, world against local space, relative
 * targets, the direction of a rotation and the swing of a punch. Most use linear easing so that
 * the expected numbers are simple fractions of the way; punches are sampled frame by frame because
 * their extremes fall between quarter seconds.
 */
#include "TweenFixture.h"

namespace tweentest {
namespace {

class TransformTweens : public TweenFixture {};

void ExpectVec(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// The two quarter steps use up the 0.5 s delay without moving the object. The distance is then 4 -
// 2 = 2, and OutQuad gives 0.75 at half time, so x = 3.5. A start read at creation would give 3.
TEST_F(TransformTweens, MoveReadsItsStartWhenItStartsAndUsesTheDefaultEasing) {
    GameObject* go = Make("mover", {0, 0, 0});
    Tweens::Move(go, {4, 0, 0}, 1).SetDelay(0.5f);
    go->transform.SetPosition({2, 0, 0});  // moved before the tween starts: the tween starts from here
    Step(0.25, 2);
    ExpectVec(go->transform.GetPosition(), {2, 0, 0}, "still in its delay");
    Step(0.5);
    ExpectVec(go->transform.GetPosition(), {2 + 2 * 0.75f, 0, 0}, "OutQuad at half time");
    Step(0.5);
    ExpectVec(go->transform.GetPosition(), {4, 0, 0}, "at the end");
}

TEST_F(TransformTweens, LocalMoveAndRelativeMoveWorkInTheirOwnSpace) {
    GameObject* parent = Make("parent", {10, 0, 0});
    GameObject* child = engine.world.CreateObject("child", parent);
    Tweens::LocalMove(child, {0, 2, 0}, 1).SetEase(Ease::Linear);
    GameObject* lift = Make("lift", {1, 1, 1});
    // SetRelative turns the target into an offset: y runs from 1 to 1 + 3.5 = 4.5, where an
    // absolute move would stop at 3.5. x and z have offset 0 and stay at 1.
    Tweens::Move(lift, {0, 3.5f, 0}, 1).SetRelative().SetEase(Ease::Linear);
    Step(0.5);
    ExpectVec(child->transform.GetLocalPosition(), {0, 1, 0}, "local half way");
    ExpectVec(child->transform.GetPosition(), {10, 1, 0}, "carried by the parent");
    ExpectVec(lift->transform.GetPosition(), {1, 1 + 1.75f, 1}, "relative half way");
    Step(0.5);
    ExpectVec(lift->transform.GetPosition(), {1, 4.5f, 1}, "relative end");
}

TEST_F(TransformTweens, RotateTakesTheShortestWayOrTheFullAngle) {
    GameObject* shortWay = Make("short");
    shortWay->transform.SetEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is +20 degrees, so a quarter of the time gives 355.
    // Interpolating the raw angles would turn 340 degrees backwards.
    Tweens::Rotate(shortWay, {0, 10, 0}, 1).SetEase(Ease::Linear);
    GameObject* spinner = Make("spinner");
    // FastBeyond360 keeps the full 720 degrees. Taking the shortest way would reduce two whole
    // turns to no movement.
    Tweens::LocalRotate(spinner, {0, 720, 0}, 1, RotateMode::FastBeyond360).SetRelative().SetEase(Ease::Linear);
    Step(0.25);
    EXPECT_NEAR(shortWay->transform.GetEulerAngles().y, 355, 1e-2f) << "through 0, not back through 180";
    EXPECT_NEAR(spinner->transform.GetLocalEulerAngles().y, 180, 1e-2f) << "a quarter of two turns";
    Step(0.25);
    // Adding 360 before fmod makes readings of 0 and 360 both come out as 0, since either names
    // the same rotation.
    EXPECT_NEAR(std::fmod(shortWay->transform.GetEulerAngles().y + 360.0f, 360.0f), 0, 1e-2f);
    EXPECT_NEAR(spinner->transform.GetLocalEulerAngles().y, 0, 1e-2f) << "a full turn at half time";
    Step(0.5);
    EXPECT_NEAR(shortWay->transform.GetEulerAngles().y, 10, 1e-2f);
}

TEST_F(TransformTweens, ScaleAndPunchScale) {
    GameObject* grow = Make("grow");
    Tweens::Scale(grow, 3, 1).SetEase(Ease::Linear);
    GameObject* punched = Make("punched");
    punched->transform.SetLocalScale(Vec3(2));
    Tweens::PunchScale(punched, Vec3(1), 1, 10, 1);
    bool wentAbove = false, wentBelow = false;
    for (int i = 0; i < 40; ++i) {
        // Calls the engine directly because frames of 1/40 s catch the swings that quarter-second
        // steps would miss. Forty of them fill the 1 s duration.
        engine.Frame(1.0 / 40);
        float s = punched->transform.GetLocalScale().x;
        wentAbove |= s > 2.2f;
        wentBelow |= s < 1.9f;
        // After frame index 19, 20 / 40 = 0.5 s have passed, so the scale growing from 1 to 3
        // stands at 2.
        if (i == 19) {
            EXPECT_NEAR(grow->transform.GetLocalScale().y, 2, 1e-3f);
        }
    }
    EXPECT_TRUE(wentAbove && wentBelow) << "swings both ways with elasticity 1";
    ExpectVec(punched->transform.GetLocalScale(), Vec3(2), "a punch settles on the start scale");
    ExpectVec(grow->transform.GetLocalScale(), Vec3(3), "uniform scale end");
}

TEST_F(TransformTweens, PunchWithoutElasticityNeverGoesBelowTheStart) {
    GameObject* punched = Make("punched");
    Tweens::PunchScale(punched, Vec3(0.5f), 1, 6, 0);
    for (int i = 0; i < 60; ++i) {
        engine.Frame(1.0 / 60);
        // The start scale is 1. The check runs on each of the 60 frames, as a dip could be brief,
        // and leaves 1e-5 for rounding.
        ASSERT_GE(punched->transform.GetLocalScale().x, 1 - 1e-5f) << "frame " << i;
    }
}

}  // namespace
}  // namespace tweentest
