#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

// Runs the game's executable with arguments (shell-quoted by the caller's
// test data, which is fixed) and captures its standard output, or with
// Stream::Err its standard error (the terminal's share of the log).
struct BinaryResult {
    int exit_code = -1;
    std::string out;
};

enum class Stream { Out, Err };

inline BinaryResult run_zelvrin(const std::string& args, Stream stream = Stream::Out) {
    BinaryResult r;
    std::string cmd = std::string(ZELVRIN_BINARY) + " " + args +
                      (stream == Stream::Out ? " 2>/dev/null" : " 2>&1 >/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <vector>

// Runs the game's executable with exact arguments (no shell) and captures
// its standard output; `in_child` runs between fork and exec, to set limits
// or drop privileges, and must keep to async-signal-safe calls. Standard
// error goes to `err_file` when given, else nowhere.
inline BinaryResult run_zelvrin_argv(const std::vector<std::string>& args,
                                     const std::function<void()>& in_child = {},
                                     const std::string& err_file = "/dev/null") {
    BinaryResult r;
    std::vector<char*> argv;
    std::string bin = ZELVRIN_BINARY;
    argv.push_back(bin.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return r;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, 2);
        if (in_child) in_child();
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::array<char, 4096> buf{};
    ssize_t n;
    while ((n = read(out[0], buf.data(), buf.size())) > 0) r.out.append(buf.data(), static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
