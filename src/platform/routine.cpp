/*
 * Links an awaited routine to its caller, logs exceptions that escape a routine, and builds the
 * frame and time waits.
 */
#include "platform/routine.h"

#include <exception>

#include "platform/log.h"

namespace zel {

// The exception stops here: the routine still reaches its final suspend, so an awaiting caller
// resumes as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("routine failed: ") + e.what());
    } catch (...) {
        log::error("routine failed");
    }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> caller) {
    h_.promise().continuation = caller;
    caller.promise().wait = {};
    caller.promise().child = h_;
    return h_;
}

void Routine::await_resume() {}

WaitAwaiter next_frame() { return {RoutineWait{RoutineWait::Kind::Frames, 1}}; }

WaitAwaiter wait_seconds(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    w.seconds = seconds;
    return {std::move(w)};
}

}  // namespace zel
