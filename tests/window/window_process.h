#pragma once
// Runs the game's program in the window tests: on the display in use, or on
// a virtual one through xvfb-run when there is none.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ProcessResult {
    int exit_code = -1;  // -1: killed or not run
    std::string output;  // stdout and stderr together
};

// The command prefix that gives the program a display: nothing when DISPLAY
// is set, else xvfb-run; nullopt when there is none to be had.
std::optional<std::string> display_prefix();
bool has_display();

// Runs `zelvrin args...` through /bin/sh with the given environment prefix
// (e.g. "env -u DISPLAY"), at most timeout seconds.
ProcessResult run_game(const std::string& env_prefix, const std::string& args, int timeout_seconds = 300);

// A virtual X display of the test's own (Xvfb, 1280x720, 24 bits), so no
// other test's window takes the keyboard focus, the pointer or the screen
// from its window. Gone with this object.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // False when Xvfb is not installed or did not come up.
    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // ":12"
    // Why it is not ok().
    const std::string& problem() const { return problem_; }
    // Kills the server now, as a display that goes away under its clients.
    void end();

private:
    int pid_ = -1;
    std::string name_, problem_;
};

// A game started in the background, for tests that talk to its window: on
// the display named (":12"), or the one in DISPLAY.
class GameProcess {
public:
    explicit GameProcess(const std::vector<std::string>& args, const std::string& display = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    int pid() const { return pid_; }
    // The exit code once it ends within timeout seconds, else -1 (and it is killed).
    int wait(double timeout_seconds);
    bool running();
    std::string output() const;

private:
    int pid_ = -1;
    int status_ = -1;
    bool done_ = false;
    std::filesystem::path log_;
};
