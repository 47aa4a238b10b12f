#pragma once
// A game started in the background with exact arguments (no shell), its
// standard output and error kept in files, for tests that run a second
// game beside it. Killed and reaped at the end unless it ended before.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class BackgroundGame {
public:
    BackgroundGame(const std::vector<std::string>& args, const std::filesystem::path& out_dir) {
        out_ = out_dir / "background.out";
        const std::string bin = ZELVRIN_BINARY;
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(bin.c_str()));
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            ::execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~BackgroundGame() { kill(SIGKILL); }
    BackgroundGame(const BackgroundGame&) = delete;
    BackgroundGame& operator=(const BackgroundGame&) = delete;

    pid_t pid() const { return pid_; }
    // Sends sig and reaps the game; its wait status, or -1 when it was gone.
    int kill(int sig) {
        if (pid_ <= 0) return -1;
        ::kill(pid_, sig);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        return ::waitpid(pid_, &status, WNOHANG) == 0;
    }
    std::string output() const {
        std::ifstream in(out_, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    pid_t pid_ = -1;
    std::filesystem::path out_;
};

// Polls until done() holds or the game ends; false when it never held. The
// bound only keeps a broken build from hanging the suite.
inline bool wait_until(BackgroundGame& game, const std::function<bool()>& done, double bound_seconds = 300) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound_seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        if (!game.running()) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The game holds its data folder once its process id is in the lock file.
inline bool holds_folder(const std::filesystem::path& dir, pid_t pid) {
    std::ifstream in(dir / "zelvrin.lock");
    long written = 0;
    return (in >> written) && written == pid;
}
