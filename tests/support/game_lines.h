#pragma once
// The game's program started in the background with its standard output in
// a pipe, for tests that act the moment the game says something: a scenario
// prints a `dump` line right after the commands before it have run, so
//
//   GameLines game({"--headless", "--script", file, "--data-dir", data});
//   ASSERT_TRUE(game.wait_for_line("\"dump\":\"Shop\""));
//   game.signal(SIGKILL);
//
// kills it with everything those commands did already done, and nothing
// after. Nothing here waits on the clock: a line is read when the game
// writes it, and a game that ends without it ends the wait.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

extern char** environ;

struct GameLinesOptions {
    std::string err_file = "/dev/null";  // where standard error goes
    std::vector<std::string> env{};       // "NAME=value": set (or replaced) for the game only
    // Runs between fork and exec (limits, privileges); async-signal-safe calls only.
    std::function<void()> in_child{};
};

class GameLines {
public:
    using Options = GameLinesOptions;

    explicit GameLines(const std::vector<std::string>& args, const Options& o = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> copy = args;
        std::string bin = ZELVRIN_BINARY;
        std::vector<char*> argv{bin.data()};
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Made before the fork: the child only calls what is safe there.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('=') + 1);
            bool replaced = false;
            for (const auto& mine : o.env) replaced = replaced || mine.rfind(name, 0) == 0;
            if (!replaced) env.push_back(entry);
        }
        env.insert(env.end(), o.env.begin(), o.env.end());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            const int err = open(o.err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, 2);
            if (o.in_child) o.in_child();
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(out[1]);
        fd_ = out[0];
    }
    ~GameLines() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    GameLines(const GameLines&) = delete;
    GameLines& operator=(const GameLines&) = delete;

    bool started() const { return pid_ > 0 && fd_ >= 0; }

    // Reads the game's output until a line holding `fragment` (true), or its
    // end (false).
    bool wait_for_line(const std::string& fragment) {
        for (;;) {
            const size_t nl = pending_.find('\n');
            if (nl != std::string::npos) {
                std::string line = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                out_ += line + "\n";
                if (line.find(fragment) != std::string::npos) return true;
                continue;
            }
            char buf[4096];
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0) return false;
            pending_.append(buf, static_cast<size_t>(n));
        }
    }

    void signal(int sig) const {
        if (pid_ > 0 && !reaped_) kill(pid_, sig);
    }

    // Reads what is left of the output and waits for the end; the raw status.
    int wait() {
        if (reaped_) return status_;
        char buf[4096];
        for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;) pending_.append(buf, static_cast<size_t>(n));
        out_ += pending_;
        pending_.clear();
        waitpid(pid_, &status_, 0);
        reaped_ = true;
        return status_;
    }

    // Every line read so far.
    const std::string& output() const { return out_; }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    int status_ = -1;
    bool reaped_ = false;
    std::string pending_;
    std::string out_;
};
