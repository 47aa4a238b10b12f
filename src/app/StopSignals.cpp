#include "app/StopSignals.h"

#include <cstring>

namespace app {

namespace {

constexpr int kSignals[] = {SIGHUP, SIGINT, SIGTERM};

volatile std::sig_atomic_t g_requested = 0;

extern "C" void on_stop_signal(int sig) {
    if (g_requested != 0) {
        // Asked twice: end now, the way the signal would have.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_requested = sig;
}

}  // namespace

StopSignals::StopSignals() {
    g_requested = 0;
    struct sigaction sa {};
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    // Interrupted system calls go on: the loop sees the mark at its next frame.
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &sa, &old_[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &old_[i], nullptr);
}

int StopSignals::requested() { return g_requested; }

const char* StopSignals::name(int sig) {
    switch (sig) {
        case SIGHUP: return "SIGHUP";
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "";
    }
}

}  // namespace app
