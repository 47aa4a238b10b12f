#pragma once
// Plays a scenario with the headless program, for end-to-end tests:
//
//   TempDir dir;
//   ScriptRun r = run_script(dir, "wait 10.5\ntap StartButton\n");
//   ASSERT_EQ(r.exit_code, 0) << r.err;
//   auto lines = json_lines(r.out);  // the dumps, then the report
//
// The script is written to dir/scenario.txt (so failures read
// "scenario.txt:LINE: ..."), the saves go to dir/data, and extra arguments
// (fixed test data, quoted by the caller) follow.
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

struct ScriptRun {
    int exit_code = -1;
    std::string out;  // dumps and the closing report, one JSON text a line
    std::string err;  // failures and notes
};

inline ScriptRun run_script(const TempDir& dir, const std::string& script, const std::string& args = "") {
    const auto file = dir.path() / "scenario.txt";
    std::ofstream(file, std::ios::binary) << script;
    const auto err = dir.path() / "stderr.txt";
    const std::string cmd = std::string(ZELVRIN_BINARY) + " --headless --data-dir '" + (dir.path() / "data").string() +
                            "' --script '" + file.string() + "' " + args + " 2>'" + err.string() + "'";
    ScriptRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream e;
    e << std::ifstream(err).rdbuf();
    r.err = e.str();
    return r;
}

// The JSON lines of the program's output, in order.
inline std::vector<nlohmann::json> json_lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line));
    return lines;
}
