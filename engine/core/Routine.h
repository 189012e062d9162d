// Routines: timed sequences written as C++20 coroutines and owned by a component.
//
//   Routine Blink(Component* self) {
//       co_await WaitForSeconds(0.5);          // scaled game time
//       co_await WaitForSecondsRealtime(2);    // real time, unaffected by the time scale
//       co_await NextFrame();
//       co_await WaitUntil([&] { return ready; });
//       co_await OtherRoutine();               // runs it to completion first
//   }
//   component->StartRoutine(Blink(component));
//
// A started routine runs at once up to its first wait, then is resumed by the engine once per
// frame (after Update) when its wait is over.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

using RoutineId = uint32_t;

enum class WaitKind { None, Seconds, Realtime, NextFrame, Until };

struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};

class Routine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        int64_t frame = 0;
        std::function<bool()> condition;
        HandleType child;  // a nested routine this one waits for
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        ~promise_type() {
            if (child) child.destroy();
        }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        struct ChildAwaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine child);
    };

    Routine() = default;
    explicit Routine(HandleType h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    HandleType Release() { return std::exchange(handle, {}); }
    bool Valid() const { return static_cast<bool>(handle); }

    // Resumes the routine if its wait is over; true when it has finished. Rethrows what the
    // routine threw.
    static bool Step(HandleType h);

private:
    HandleType handle;
};

}  // namespace eng
