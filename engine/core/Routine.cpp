/*
 * Suspends coroutines on a recorded condition and decides when they may go on. Each
 * await_transform stores what to wait for in the promise, and Step tests that record on later
 * calls before it resumes the body. A nested routine is kept as child and stepped in its parent's
 * place until it finishes.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace eng {

namespace {
// Summed frame times can land just short of a deadline through rounding; without this slack such a
// wait would last one more frame.
constexpr double kEpsilon = 1e-9;
const Time& Now() { return Engine::Current()->time; }
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Seconds;
    until = Now().time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::Realtime;
    until = Now().unscaledTime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    frame = Now().frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    condition = std::move(w.condition);
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine r) {
    HandleType h = r.Release();
    if (!h) return {true};
    wait = WaitKind::None;
    // The child runs up to its first wait right here. If it finishes without one, the parent
    // carries on without suspending.
    if (Step(h)) {
        h.destroy();
        return {true};
    }
    child = h;
    return {false};
}

bool Routine::Step(HandleType h) {
    promise_type& p = h.promise();
    if (p.child) {
        if (!Step(p.child)) return false;
        p.child.destroy();
        p.child = {};
    } else {
        const Time& t = Now();
        switch (p.wait) {
            case WaitKind::None: break;
            case WaitKind::Seconds:
                if (t.time + kEpsilon < p.until) return false;
                break;
            case WaitKind::Realtime:
                if (t.unscaledTime + kEpsilon < p.until) return false;
                break;
            case WaitKind::NextFrame:
                if (t.frameCount <= p.frame) return false;
                break;
            case WaitKind::Until:
                if (p.condition && !p.condition()) return false;
                break;
        }
    }
    // Cleared before resuming, because the body's next co_await writes a new wait that must
    // survive.
    p.wait = WaitKind::None;
    h.resume();
    if (p.exception) std::rethrow_exception(std::exchange(p.exception, nullptr));
    return h.done();
}

}  // namespace eng
