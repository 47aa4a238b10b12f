/*
 * Starts the game and virtual X servers as child processes for the window tests and collects their
 * exit codes and output. A run is either blocking, through a shell pipe read to its end, or in the
 * background, with its output in a log file that can be read while the game plays. A virtual
 * display is started first and its name is handed to the game that draws on it. Both process
 * classes keep a child's pid until the child is reaped, and their destructors end what still runs.
 */
#include "window_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Inside single quotes the shell takes every character as it is except the quote itself, so each
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

bool has_display() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

std::optional<std::string> display_prefix() {
    if (has_display()) return std::string();
    if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0) return std::string("xvfb-run -a -s '-screen 0 1280x720x24'");
    return std::nullopt;
}

ProcessResult run_game(const std::string& env_prefix, const std::string& args, int timeout_seconds) {
    ProcessResult r;
    // The arguments go in unquoted, so the shell splits them and callers quote paths with spaces
    // themselves. At the limit timeout sends TERM, and KILL 5 seconds later if the program still
    // runs.
    std::string cmd = env_prefix + " timeout -k 5 " + std::to_string(timeout_seconds) + " " +
                      quote(ZELVRIN_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int status = pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

VirtualDisplay::VirtualDisplay() {
    std::string xvfb;
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (access((std::string(dir) + "/Xvfb").c_str(), X_OK) == 0) {
            xvfb = std::string(dir) + "/Xvfb";
            break;
        }
    if (xvfb.empty()) {
        problem_ = "Xvfb is not installed (scripts/install-deps installs it)";
        return;
    }
    // Xvfb picks a free display itself and names it on the pipe once it
    // takes connections: no guessing at numbers another server may take.
    int ready[2];
    if (pipe(ready) != 0) {
        problem_ = "no pipe";
        return;
    }
    const std::string fd = std::to_string(ready[1]);
    // Started through setpriv when it is there, so the server dies with the
    // test even when the test itself is killed and no destructor runs.
    std::vector<const char*> argv;
    const bool tied = access("/usr/bin/setpriv", X_OK) == 0;
    if (tied) argv = {"/usr/bin/setpriv", "--pdeathsig", "KILL"};
    for (const char* a : {xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp"})
        argv.push_back(a);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // The child needs only the write end, which it inherits under the number given to -displayfd.
    posix_spawn_file_actions_addclose(&quiet, ready[0]);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, const_cast<char**>(argv.data()), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&quiet);
    // With the parent's copy closed, a server that dies early leaves no writer, so the read below
    // sees the end of the pipe at once instead of waiting out the poll.
    close(ready[1]);
    std::string number;
    // The wait is on the server's word; the bound only catches one that hangs.
    pollfd p{ready[0], POLLIN, 0};
    // The newline marks a complete number: "12" and a newline give ":12", while digits cut off by
    // an exit or a timeout are refused.
    char c = 0;
    while (pid_ > 0 && poll(&p, 1, 60000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (c != '\n' || number.empty()) {
        problem_ = "Xvfb did not come up";
        return;
    }
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

void VirtualDisplay::end() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    // Already reaped, so the destructor must not signal this pid, which the system may have given
    // to another process. The name stays, and ok() with it.
    pid_ = -1;
}

GameProcess::GameProcess(const std::vector<std::string>& args, const std::string& display) {
    std::random_device rd;
    log_ = std::filesystem::temp_directory_path() / ("zelvrin-window-" + std::to_string(rd()) + ".log");
    std::string cmd = display.empty() ? "" : "unset WAYLAND_DISPLAY; export DISPLAY=" + quote(display) + "; ";
    // exec replaces the shell with the game, so pid_ is the game's own: signals reach it directly,
    // and tests can match it to the window's pid.
    cmd += "exec " + quote(ZELVRIN_BINARY);
    for (const auto& a : args) cmd += " " + quote(a);
    cmd += " >" + quote(log_.string()) + " 2>&1";
    const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) pid_ = pid;
}

GameProcess::~GameProcess() {
    if (pid_ > 0 && !done_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove(log_, ec);
}

int GameProcess::wait(double timeout_seconds) {
    if (pid_ <= 0) return -1;
    if (!done_) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_seconds);
        while (!done_ && std::chrono::steady_clock::now() < until) {
            // A child can be reaped only once, so done_ and status_ keep the result for later
            // calls, whether this or running() reaped it.
            if (waitpid(pid_, &status_, WNOHANG) == pid_) done_ = true;
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!done_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            done_ = true;
            // Overwrites the status of the kill, so this call and later ones return -1.
            status_ = -1;
        }
    }
    return status_ >= 0 && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

bool GameProcess::running() {
    if (pid_ <= 0 || done_) return false;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) done_ = true;
    return !done_;
}

std::string GameProcess::output() const {
    std::ifstream in(log_);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
