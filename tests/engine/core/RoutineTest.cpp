/*
 * Exercises coroutine waits, nested routines, delayed calls by name and event subscription by
 * driving an engine by hand and reading counters on a small component. The routines take the host
 * as a parameter and write their results to it, so a check after some frames shows how far each
 * one got. The fixture builds a fresh engine and host for each test, and time moves only when a
 * test calls Frame or RunFor.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"

using namespace test;

namespace {

// Both fired times start at -1, so a negative value means the wait has not ended yet.
struct Host : Component {
    ENG_COMPONENT(Host, Component)
    double firedScaled = -1, firedReal = -1;
    int ticks = 0;
    int calls = 0;
    void Call() { ++calls; }
    static void Reflect(TypeBuilder<Host>& t) { t.Method("Call", &Host::Call); }
};

Routine WaitScaled(Host* h, double s) {
    co_await WaitForSeconds(s);
    // Stores the unscaled clock even after a scaled wait, so the test sees how much real time the
    // wait took.
    h->firedScaled = Engine::Current()->time.unscaledTime;
}
Routine WaitReal(Host* h, double s) {
    co_await WaitForSecondsRealtime(s);
    h->firedReal = Engine::Current()->time.unscaledTime;
}
Routine Ticker(Host* h) {
    for (;;) {
        ++h->ticks;
        co_await NextFrame();
    }
}
Routine Inner(Host* h) {
    co_await WaitUntil([h] { return h->ticks >= 3; });
    h->calls += 10;
}
Routine Outer(Host* h) {
    co_await Inner(h);
    h->calls += 1;
}

class Routines : public ::testing::Test {
protected:
    Engine engine{TestConfig()};
    Host* host = engine.world.CreateObject("host")->AddComponent<Host>();
};

TEST_F(Routines, RealTimeWaitsIgnoreTheTimeScaleAndScaledWaitsFollowIt) {
    engine.time.timeScale = 0.1;
    host->StartRoutine(WaitReal(host, 2));
    host->StartRoutine(WaitScaled(host, 2));
    engine.RunFor(3);
    // The tolerance is one frame at 60 per second, since a wait can only be seen to end on a
    // frame.
    EXPECT_NEAR(host->firedReal, 2.0, 1.0 / 60 + 1e-9);
    EXPECT_LT(host->firedScaled, 0) << "2 scaled seconds take 20 real seconds";
    // 3 + 18 = 21 real seconds, just past the 2 / 0.1 = 20 at which the scaled wait ends.
    engine.RunFor(18);
    EXPECT_NEAR(host->firedScaled, 20.0, 1.0 / 60 + 1e-6);
}

TEST_F(Routines, NestedRoutinesAndConditionsResumeInOrder) {
    host->StartRoutine(Ticker(host));
    EXPECT_EQ(host->ticks, 1) << "a started routine runs at once to its first wait";
    host->StartRoutine(Outer(host));
    for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60);
    // Ticks passes 3 within the five frames, then Inner adds 10 and Outer adds 1, each once.
    EXPECT_EQ(host->calls, 11);
}

TEST_F(Routines, RoutinesStopWithTheirOwnerOrOnRequest) {
    RoutineId id = host->StartRoutine(Ticker(host));
    engine.Frame(0.01);
    host->StopRoutine(id);
    int before = host->ticks;
    engine.Frame(0.01);
    EXPECT_EQ(host->ticks, before);

    host->StartRoutine(Ticker(host));
    engine.world.Destroy(host->gameObject);
    engine.Frame(0.01);
    EXPECT_EQ(engine.world.RunningRoutineCount(), 0u);
}

TEST_F(Routines, DelayedCallsByNameOnScaledAndRealTime) {
    engine.time.timeScale = 0;
    host->Invoke("Call", 0.5);
    host->InvokeRealtime("Call", 0.5);
    engine.RunFor(1);
    EXPECT_EQ(host->calls, 1) << "only the real-time call fires while the game is paused";
    EXPECT_TRUE(host->IsInvoking("Call"));
    // Drops the scaled call still pending from the pause; otherwise it would fire once the scale
    // returns to 1.
    host->CancelInvoke("Call");
    engine.time.timeScale = 1;
    engine.RunFor(1);
    EXPECT_EQ(host->calls, 1);

    host->InvokeRepeating("Call", 0, 0.25);
    // Calls fall at 0, 0.25, 0.5, 0.75 and 1.0, which makes five; the extra 0.01 carries the run
    // past the last one.
    engine.RunFor(1.01);
    EXPECT_EQ(host->calls, 1 + 5);
    LogCapture capture;
    host->Invoke("Missing", 0);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Missing"), 1);
}

TEST(Events, SubscribersMayUnsubscribeAndSubscribeWhileCalled) {
    Event<int> e;
    std::vector<std::string> calls;
    int second = 0;
    e.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        // Reads the id through a reference, because second is assigned only after this handler is
        // registered.
        e.Unsubscribe(second);
        e.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = e.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    e.Invoke(1);
    // The handler removed during the call is skipped, and the one added during it does not run
    // until a later Invoke.
    EXPECT_EQ(calls, (std::vector<std::string>{"first1"}));
}

}  // namespace
