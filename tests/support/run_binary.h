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

// With environment settings (NAME=value ..., shell-quoted by the caller)
// for the game alone.
inline BinaryResult run_zelvrin_env(const std::string& env, const std::string& args, Stream stream = Stream::Out) {
    BinaryResult r;
    std::string cmd = env + " " + std::string(ZELVRIN_BINARY) + " " + args +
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

inline BinaryResult run_zelvrin(const std::string& args, Stream stream = Stream::Out) {
    return run_zelvrin_env("", args, stream);
}

#include <functional>
#include <vector>

#include "support/game_lines.h"

// Runs the game's executable with exact arguments (no shell) and captures
// its standard output; `in_child` runs between fork and exec, to set limits
// or drop privileges, and must keep to async-signal-safe calls. Standard
// error goes to `err_file` when given, else nowhere.
inline BinaryResult run_zelvrin_argv(const std::vector<std::string>& args,
                                     const std::function<void()>& in_child = {},
                                     const std::string& err_file = "/dev/null") {
    GameLines game(args, {.err_file = err_file, .in_child = in_child});
    BinaryResult r;
    if (!game.started()) return r;
    const int status = game.wait();
    r.out = game.output();
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
