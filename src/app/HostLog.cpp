/*
 * Installs a log sink that writes timed lines to a file and a chosen share of them to stderr. The
 * sink and the host share one State, whose mutex keeps lines from different threads whole and in
 * the same order in both places. The constructor keeps the sink it displaced and the destructor
 * puts it back.
 */
#include "app/HostLog.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <system_error>

namespace app {
namespace {

const char* prefix(zel::log::Level level) {
    switch (level) {
        case zel::log::Level::Warning: return "warning: ";
        case zel::log::Level::Error: return "error: ";
        default: return "";
    }
}

}  // namespace

// Shared with the sink, so a copy of the sink kept past the host stays safe.
struct HostLog::State {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool verbose = false;
    std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();

    ~State() {
        if (file) std::fclose(file);
    }

    void write(zel::log::Level level, std::string_view text) {
        std::lock_guard lock(mutex);
        if (file) {
            const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
            // The precision argument bounds the read, since a string_view need not end in a null.
            std::fprintf(file, "%9.3f %s%.*s\n", t, prefix(level), static_cast<int>(text.size()), text.data());
            // Line by line: the lines before a crash are the ones wanted.
            std::fflush(file);
        }
        if (verbose || for_terminal(level, text))
            std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
};

HostLog::HostLog(const std::filesystem::path& dir, bool verbose)
    : path_(dir / kFileName), state_(std::make_shared<State>()) {
    state_->verbose = verbose;
    std::error_code ec;
    // Has to come before the fopen below, whose "w" mode would empty the last launch's log. A
    // failed rename only sets ec, and the start goes on.
    if (std::filesystem::is_regular_file(path_, ec)) std::filesystem::rename(path_, dir / kOldFileName, ec);
    state_->file = std::fopen(path_.c_str(), "w");
    if (!state_->file)
        std::fprintf(stderr, "warning: the log cannot be written to %s; only its warnings and errors show here\n",
                     path_.c_str());
    // Captures the shared state and not this, so the sink never reaches into a destroyed HostLog.
    previous_ = zel::log::set_sink([state = state_](zel::log::Level level, std::string_view text) {
        state->write(level, text);
    });
}

HostLog::~HostLog() { zel::log::set_sink(std::move(previous_)); }

bool HostLog::writing() const { return state_->file != nullptr; }

bool HostLog::for_terminal(zel::log::Level level, std::string_view text) {
    if (level == zel::log::Level::Info) return false;
    return !text.starts_with("[IADS]");
}

}  // namespace app
