#pragma once
// The signals that end a game from outside (SIGHUP: the terminal or the
// session went away; SIGINT: ^C; SIGTERM: a polite kill) stop it the way
// closing its window does, so the switch-off saves run: while a StopSignals
// lives, such a signal only marks the stop, and the host's loop, which asks
// requested() every frame, ends and shuts the game down. A second signal
// while the first is being handled ends the process at once, as it would
// have without us (a shutdown that hangs must not make the game unkillable).
//
// One at a time, on the main thread; the previous handlers come back when
// it goes.
#include <csignal>

namespace app {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked for the stop, 0 while none has.
    [[nodiscard]] static int requested();
    // "SIGHUP", "SIGINT", "SIGTERM"; "" for any other number.
    [[nodiscard]] static const char* name(int sig);

private:
    struct sigaction old_[3]{};
};

}  // namespace app
