#pragma once
// Routines that run across frames, as C++20 coroutines:
//
//   zel::Routine blink(Component& self) {
//       for (int i = 0; i < 4; ++i) { ...; co_await zel::wait_seconds(0.2f); }
//   }
//   start_routine(*this, blink(*this));
//
// A started routine runs at once up to its first co_await, then resumes from
// the frame loop. It ends with the component that started it.
#include "platform/coroutine.h"
#include <functional>
#include <memory>

namespace zel {

struct RoutineWait {
    enum class Kind { None, Frames, Seconds } kind = Kind::None;
    int frames = 0;
    float seconds = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> continuation;  // the routine awaiting this one
        std::coroutine_handle<promise_type> child;         // the routine this one awaits
        bool done = false;
        bool armed = false;  // wait was turned into a deadline by the scheduler
        double deadline = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().done = true;
                if (auto c = h.promise().continuation) {
                    c.promise().child = {};
                    return c;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); h_ = o.h_; o.h_ = {}; }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.promise().done; }
    Handle handle() const { return h_; }

    // Awaiting a routine runs it inside the caller until it finishes.
    bool await_ready() const { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller);
    void await_resume();

private:
    void reset() { if (h_) { h_.destroy(); h_ = {}; } }
    Handle h_;
};

// Awaitables: each records what to wait for in the routine's promise; the
// scheduler resumes the routine when it holds.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        h.promise().wait = std::move(wait);
        h.promise().armed = false;
    }
    void await_resume() {}
};

WaitAwaiter next_frame();
WaitAwaiter wait_seconds(float seconds);  // game time: a stopped clock holds it

}  // namespace zel
