/*
 * Follows tweens from creation to their end: completion, killing, loss of the target, pausing,
 * looping, and errors thrown by callbacks. Counters captured by the callbacks show how often each
 * one fires, and the tests keep stepping after a tween has ended to catch late or repeated calls.
 * Handles are used after their tween is gone, since records are pooled and reused. The last test
 * also measures heap allocations while tweens run.
 */
#include <stdexcept>

#include "TweenFixture.h"
#include "engine/core/Log.h"

#include "support/AllocationCounter.h"

namespace tweentest {
namespace {

class TweenLifetime : public TweenFixture {};

TEST_F(TweenLifetime, CompletionFiresOnCompleteOnceWhetherReachedOrForced) {
    int completed = 0, killed = 0;
    float value = 0;
    Tween natural = Tweens::ToFloat([&] { return value; }, [&](float v) { value = v; }, 1, 0.5f)
                        .OnComplete([&] { ++completed; })
                        .OnKill([&] { ++killed; });
    // The tween ends after two of these four frames; the other two would show a second call.
    // OnKill fires on a natural end too, because finishing also releases the tween.
    Step(0.25, 4);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(natural.IsActive());

    completed = 0;
    GameObject* go = Make("go");
    // Delay and duration add up to 13 s. Complete is called after 0.25 s, and the 15 s of stepping
    // below pass the point where the tween would have ended by itself.
    Tween forced = Tweens::Move(go, {5, 0, 0}, 10).SetDelay(3).OnComplete([&] { ++completed; });
    Step(0.25);
    forced.Complete();
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(go->transform.GetPosition().x, 5) << "complete jumps to the end, even from inside the delay";
    forced.Complete();
    forced.Kill(true);
    Step(0.25, 60);
    EXPECT_EQ(completed, 1) << "a completed tween is gone: later calls do nothing";
}

TEST_F(TweenLifetime, KillDoesNotCompleteAndAStaleHandleCannotReachANewTween) {
    int completed = 0;
    float a = 0, b = 0;
    Tween first = Tweens::ToFloat([&] { return a; }, [&](float v) { a = v; }, 1, 1).OnComplete([&] { ++completed; });
    Step(0.25);
    first.Kill();
    Step(0.25);  // the pool takes the record back
    Tween second = Tweens::ToFloat([&] { return b; }, [&](float v) { b = v; }, 1, 1).SetEase(Ease::Linear);
    // These calls go through a handle whose tween is dead. If they reached the reused record,
    // second would be killed, paused or switched to InBack, and b would not be 0.5 after half a
    // second.
    first.Kill();
    first.Pause();
    first.SetEase(Ease::InBack);
    Step(0.5);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsPlaying()) << "the old handle must not reach the record's new tween";
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(TweenLifetime, KillAllByTargetReachesItsTweensAndSequencesHoldingThem) {
    GameObject* coin = Make("coin");
    GameObject* other = Make("other");
    Tween spin = Tweens::Rotate(coin, {0, 360, 0}, 2, RotateMode::FastBeyond360).SetLoops(-1);
    Sequence pop = Tweens::NewSequence();
    pop.Append(Tweens::Move(coin, {0, 1, 0}, 0.5f)).Append(Tweens::Scale(coin, 0, 1));
    Tween keep = Tweens::Move(other, {1, 0, 0}, 1);
    Step(0.25);
    EXPECT_TRUE(Tween::IsTweening(coin));
    // The count is 2: the spin and the sequence. The move and the scale inside the sequence belong
    // to it and are not counted on their own.
    EXPECT_EQ(Tween::KillAll(coin), 2);
    EXPECT_FALSE(spin.IsActive());
    EXPECT_FALSE(pop.IsActive());
    EXPECT_TRUE(keep.IsActive());
    EXPECT_FALSE(Tween::IsTweening(coin));
}

TEST_F(TweenLifetime, DestroyingTheTargetKillsItsTweensWithoutCompletingThem) {
    GameObject* go = Make("doomed");
    int completed = 0, killed = 0;
    Tween t = Tweens::Move(go, {1, 0, 0}, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    // A delayed call has no object of its own; SetTarget ties it to go. Without that it would
    // still fire at 0.5 s and raise completed.
    Tween linked = Tweens::DelayedCall(0.5f, [&] { ++completed; }).SetTarget(go);
    Step(0.25);
    engine.world.Destroy(go);
    // Two seconds pass both the 1 s move and the 0.5 s call, so anything left alive would show
    // itself. killed is 1 because only t has an OnKill callback.
    Step(0.25, 8);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenLifetime, DelayedCallOnRealTimeFiresWhileTimeIsFrozen) {
    int real = 0, scaled = 0;
    engine.time.timeScale = 0;
    Tweens::DelayedCall(1, [&] { ++real; });
    // The last argument false makes the call count scaled time. The call above, without it, runs
    // on real time.
    Tweens::DelayedCall(1, [&] { ++scaled; }, false);
    float value = 0;
    Tweens::ToFloat([&] { return value; }, [&](float v) { value = v; }, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    Step(0.25, 3);
    EXPECT_EQ(real, 0);
    EXPECT_FLOAT_EQ(value, 0.75f) << "an unscaled tween runs on at time scale 0";
    Step(0.25);
    EXPECT_EQ(real, 1);
    Step(0.25, 20);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0) << "scaled time has not moved";
    engine.time.timeScale = 2;
    // Two quarter-second frames at scale 2 make up the one scaled second that the waiting call
    // needs.
    Step(0.25, 2);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenLifetime, PauseHoldsThePositionAndPlayResumes) {
    float value = 0;
    Tween t = Tweens::ToFloat([&] { return value; }, [&](float v) { value = v; }, 1, 1).SetEase(Ease::Linear);
    Step(0.25);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // A full second passes here, as long as the whole tween. The value must stay at 0.25, and
    // after Play it goes on from there without catching up.
    Step(0.25, 4);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.Play();
    Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenLifetime, YoyoLoopsGoBackAndForthAndCountLoops) {
    float value = 0;
    int steps = 0, completed = 0;
    Tween t = Tweens::ToFloat([&] { return value; }, [&](float v) { value = v; }, 1, 1)
                  .SetEase(Ease::InQuad)
                  .SetLoops(3, LoopType::Yoyo)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completed; });
    struct Point { double at; float value; int loopsDone; };
    // InQuad replayed backwards on the second loop: the value at 1.25 s is the curve at 0.75.
    const Point points[] = {{0.5, 0.25f, 0}, {1.25, 0.5625f, 1}, {1.75, 0.0625f, 1}, {2.5, 0.25f, 2}};
    double now = 0;
    for (const Point& p : points) {
        Step(p.at - now);
        now = p.at;
        EXPECT_NEAR(value, p.value, 1e-5f) << "at " << p.at;
        EXPECT_EQ(t.CompletedLoops(), p.loopsDone) << "at " << p.at;
        EXPECT_EQ(steps, p.loopsDone) << "at " << p.at;
    }
    // 2.5 + 0.5 reaches 3 s. The end of the last loop counts as a step as well, so steps is 3
    // while completed is 1.
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenLifetime, AFrameJumpingOverSeveralLoopsCountsEveryLoop) {
    int steps = 0;
    float value = 0;
    Tweens::ToFloat([&] { return value; }, [&](float v) { value = v; }, 1, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .OnStepComplete([&] { ++steps; });
    // One frame of 0.25 s covers 2.5 loops of 0.1 s: two step callbacks, and the value half way
    // through the third loop.
    Step(0.25);
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(TweenLifetime, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    Log::SetQuiet(true);
    float value = 0;
    // Both tweens advance in the same frame. The value reaching 0.5 shows that the exception did
    // not stop the other tween's update.
    Tweens::DelayedCall(0.25f, [] { throw std::runtime_error("boom"); }, false);
    Tweens::ToFloat([&] { return value; }, [&](float v) { value = v; }, 1, 0.5f).SetEase(Ease::Linear);
    EXPECT_NO_THROW(Step(0.25));
    // Quiet mode is set through a static function, so it is undone before the checks. The check
    // above is an EXPECT; a failing ASSERT there would return early and leave logging quiet.
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenLifetime, RunningTweensAllocateNothingPerFrame) {
    GameObject* go = Make("busy");
    // This must live outside run: the endless tweens go on calling lambdas that refer to it after
    // run has returned.
    float value = 0;
    auto run = [&] {
        Tweens::Move(go, {1, 2, 3}, 0.3f).SetLoops(-1, LoopType::Yoyo);
        Tweens::ToFloat([&] { return value; }, [&](float v) { value = v; }, 1, 0.2f).SetLoops(-1);
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::Scale(go, 2, 0.2f)).AppendCallback([&] { value += 1; }).AppendInterval(0.1f).SetLoops(-1, LoopType::Yoyo);
        Tweens::DelayedCall(0.05f, [] {}).SetLoops(-1);
    };
    run();
    Step(1.0 / 60, 30);  // warm up: pool and lists reach their size
    allocations = 0;
    counting = true;
    // Calls the tween system alone so that allocations in the rest of an engine frame are not
    // counted. Counting stops before the check, because the test framework may allocate.
    for (int i = 0; i < 300; ++i) tweens.Update();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace tweentest
