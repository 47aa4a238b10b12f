#pragma once
// The log of a host process (headless or window). Every line goes to
// <data dir>/zelvrin.log, the previous launch's kept as zelvrin.old.log. The
// terminal shows only what a player or a maintainer needs: warnings and
// errors, less the "[IADS]" lines, which the ad subsystem writes at error
// level as its running commentary. Verbose, the terminal shows every line.
//
// Installed for the host's lifetime and main thread only to install or
// remove; lines may come from any thread. A log capture made while it lives
// (tests) replaces it and sees every line, as before.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/log.h"

namespace app {

class HostLog {
public:
    HostLog(const std::filesystem::path& dir, bool verbose);
    // Restores the sink it replaced.
    ~HostLog();
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;

    // False when the file could not be opened (said once on the terminal);
    // the terminal then still gets its share of the lines.
    [[nodiscard]] bool writing() const;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // Whether a line reaches the terminal of a run that is not verbose.
    [[nodiscard]] static bool for_terminal(zel::log::Level level, std::string_view text);

    static constexpr const char* kFileName = "zelvrin.log";
    static constexpr const char* kOldFileName = "zelvrin.old.log";

private:
    struct State;
    std::filesystem::path path_;
    std::shared_ptr<State> state_;
    zel::log::Sink previous_;
};

}  // namespace app
