/*
 * Plays sequences of tweens, pauses and callbacks against simulated time and compares object
 * positions and the order of callbacks with hand-computed values. Several tests share one
 * two-second timeline, whose callbacks write to a journal; the journal's exact content shows both
 * order and count. Other tests build their own sequences for endless loops, parallel tweens and
 * nesting. Time moves only through the fixture's stepping, so each expected position follows from
 * the sum of the steps before it.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace tweentest {
namespace {

// One object moved along x: 0 -> 2 in the first second, a half-second rest with a callback
// at its start, then 2 -> 3 in the last half second. Linear easing so positions read plainly.
class Sequences : public TweenFixture {
protected:
    // The initializer uses the engine, which exists by then because base class members are
    // constructed first.
    GameObject* go = Make("needle");
    std::vector<std::string> journal;

    // The parts add up to 1 + 0.5 + 0.5 = 2 s per loop. The callbacks capture this, so they write
    // to the journal of the running test.
    Sequence Build() {
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::Move(go, {2, 0, 0}, 1).SetEase(Ease::Linear))
            .AppendCallback([this] { journal.push_back("rest@" + Pos()); })
            .AppendInterval(0.5f)
            .Append(Tweens::Move(go, {3, 0, 0}, 0.5f).SetEase(Ease::Linear))
            .OnStepComplete([this] { journal.push_back("loop"); })
            .OnComplete([this] { journal.push_back("done"); });
        return s;
    }
    // Hundredths as an integer keep the journal free of float noise: x = 2 reads "200". Adding 0.5
    // before truncating rounds to nearest, which holds for x from 0 up, the range used here.
    std::string Pos() { return std::to_string(static_cast<int>(X() * 100 + 0.5f)); }
    float X() const { return go->transform.GetPosition().x; }
};

struct Sample {
    double at;
    float x;
};

TEST_F(Sequences, RestartLoopsReplayFromTheStartValues) {
    Sequence s = Build().SetLoops(2, LoopType::Restart);
    // With false the loops are left out, giving 2 s and not 4.
    EXPECT_FLOAT_EQ(s.Duration(false), 2);
    const Sample samples[] = {{0.5, 1}, {1.25, 2}, {1.75, 2.5f}, {2.25, 0.5f}, {3.75, 2.5f}};
    double now = 0;
    for (const Sample& p : samples) {
        // Samples hold absolute times, so each step covers only the gap since the last one. At
        // 2.25 s the second loop is 0.25 s old and x is back at 0.5.
        Step(p.at - now);
        now = p.at;
        EXPECT_NEAR(X(), p.x, 1e-4f) << "at " << p.at;
    }
    // 3.75 + 0.25 reaches 4 s, the end of the second loop, where "loop" must come before "done".
    Step(0.25);
    EXPECT_FLOAT_EQ(X(), 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"rest@200", "loop", "rest@200", "loop", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, YoyoLoopsPlayTheTimelineBackwards) {
    Build().SetLoops(3, LoopType::Yoyo);
    // The second pass runs the timeline from its end: 2.25 s reads it at 2 - 0.25 = 1.75, so x =
    // 2.5, and 3.5 s reads it at 0.5, so x = 1. The third pass runs forward again.
    const Sample samples[] = {{1.75, 2.5f}, {2.25, 2.5f}, {3.5, 1}, {4.25, 0.5f}, {5.75, 2.5f}};
    double now = 0;
    for (const Sample& p : samples) {
        Step(p.at - now);
        now = p.at;
        EXPECT_NEAR(X(), p.x, 1e-4f) << "at " << p.at;
    }
    Step(0.25);
    EXPECT_FLOAT_EQ(X(), 3);
    // The callback at 1 s is passed once per pass, backwards too, and never twice at a turn.
    EXPECT_EQ(journal, (std::vector<std::string>{"rest@200", "loop", "rest@200", "loop", "rest@200", "loop", "done"}));
}

TEST_F(Sequences, EndlessLoopsReportTheirPositionInsideTheLoop) {
    std::vector<float> positions;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(go, {1, 0, 0}, 1).SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(go, {-1, 0, 0}, 1).SetEase(Ease::Linear))
        .SetLoops(-1)
        .OnUpdate([&] { positions.push_back(s.Elapsed(false)); });
    Step(0.25, 14);
    // Entry k is recorded after k + 1 frames of 0.25 s. Entry 5 is at 1.5 s; entry 9 is at 2.5 s,
    // which wraps to 0.5 in a loop of 2 s.
    ASSERT_EQ(positions.size(), 14u) << "one update per frame";
    EXPECT_FLOAT_EQ(positions[5], 1.5f);
    EXPECT_FLOAT_EQ(positions[9], 0.5f) << "wrapped into the second loop";
    EXPECT_NEAR(X(), 0, 1e-4f) << "3.5 s: half way back from 1 to -1";
    // An endless sequence has no total length, so the duration with loops included is reported as
    // -1.
    EXPECT_EQ(s.Duration(), -1);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(Sequences, InsertAndJoinRunTweensSideBySide) {
    GameObject* other = Make("other");
    Sequence s = Tweens::NewSequence();
    // Join starts with the move appended before it; Insert takes an absolute time. At 0.75 s the
    // scale is 1 + 2 * 0.75 = 2.5 and the inserted move is half done, at y = 1. It ends at 0.5 +
    // 0.5 = 1 s, so the sequence gets no longer.
    s.Append(Tweens::Move(go, {1, 0, 0}, 1).SetEase(Ease::Linear))
        .Join(Tweens::Scale(go, 3, 1).SetEase(Ease::Linear))
        .Insert(0.5f, Tweens::Move(other, {0, 2, 0}, 0.5f).SetEase(Ease::Linear));
    Step(0.25, 3);
    EXPECT_NEAR(X(), 0.75f, 1e-4f);
    EXPECT_NEAR(go->transform.GetLocalScale().x, 2.5f, 1e-4f);
    EXPECT_NEAR(other->transform.GetPosition().y, 1, 1e-4f);
    EXPECT_FLOAT_EQ(s.Duration(), 1);
}

TEST_F(Sequences, GotoJumpsAndPausesUnlessAskedToPlay) {
    Sequence s = Build();
    Step(0.25);
    // The jump passes the callback at 1 s, and the later jump back passes it again; the empty
    // journal at the end covers both. The two steps after this one must not move the paused
    // sequence.
    s.Goto(1.75f);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    EXPECT_FALSE(s.IsPlaying());
    Step(0.25, 2);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    s.Goto(0.5f, true);
    EXPECT_NEAR(X(), 1, 1e-4f) << "going back rewinds the later tween first";
    Step(0.25);
    EXPECT_NEAR(X(), 1.5f, 1e-4f);
    EXPECT_TRUE(journal.empty()) << "a jump fires no callbacks";
}

TEST_F(Sequences, CompletingAnEndlessSequenceEndsItsCurrentLoop) {
    Sequence s = Build().SetLoops(-1);
    Step(0.25, 10);  // 2.5 s: inside the second loop
    // Completing goes to the end of the loop in progress, x = 3, since an endless sequence has no
    // last loop to run to.
    s.Complete();
    EXPECT_FLOAT_EQ(X(), 3);
    EXPECT_EQ(journal.back(), "done");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "done"), 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, ANestedSequencePlaysAsOneStep) {
    Sequence inner = Tweens::NewSequence();
    inner.Append(Tweens::Move(go, {1, 0, 0}, 0.5f).SetEase(Ease::Linear)).Append(Tweens::Move(go, {1, 1, 0}, 0.5f).SetEase(Ease::Linear));
    Sequence outer = Tweens::NewSequence();
    int fired = 0;
    // The inner sequence lasts 1 s and starts after the 0.5 s interval. At 1 s its first move is
    // done and the second has not begun; at 1.5 s it ends and the callback fires.
    outer.AppendInterval(0.5f).Append(inner).AppendCallback([&] { ++fired; });
    Step(0.25, 4);
    EXPECT_NEAR(X(), 1, 1e-4f);
    EXPECT_NEAR(go->transform.GetPosition().y, 0, 1e-4f);
    Step(0.25, 2);
    EXPECT_NEAR(go->transform.GetPosition().y, 1, 1e-4f);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive()) << "nested tweens die with their sequence";
}

}  // namespace
}  // namespace tweentest
