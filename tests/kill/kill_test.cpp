// The kill test: a real headless game that plays endless runs one after
// another (the bot, not steering, so every run crashes soon) and so saves
// again and again, is killed with SIGKILL at random moments, many of them in
// the middle of a write. After each kill the store must parse, hold either
// the last profile whose write finished or the one being written, and the
// game must start from it.
//
//   zelvrin_kill_test [--trials N] [--seed S]     the test (default 30 trials)
//   zelvrin_kill_test --target DIR SEED           the game it kills
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "engine/base/Singleton.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progress/SaveDataManager.h"

namespace fs = std::filesystem;

namespace {

// The protocol on the target's standard output, one line each:
// "P <text>" before a write, "D 1" / "D 0" after it.
void say(const std::string& line) {
    std::string out = line + "\n";
    const char* p = out.data();
    size_t left = out.size();
    while (left > 0) {
        const ssize_t n = ::write(1, p, left);
        if (n <= 0) _exit(3);
        p += n;
        left -= static_cast<size_t>(n);
    }
}

int runTarget(const std::string& dir, uint64_t seed) {
    zel::log::set_min_level(zel::log::Level::Error);
    SaveDataManager::SetSaveWatch({[](const std::string& text) { say("P " + text); },
                                   [](bool written) { say(written ? "D 1" : "D 0"); }});
    app::Options o;
    o.headless = true;
    o.data_dir = dir;
    o.seed = seed;
    o.play = 0;
    app::App game(o);
    if (!game.start()) return 1;
    app::BotOptions bot;
    bot.steer = false;
    bot.replay = true;
    bot.revives = 0;
    bot.after_run = app::BotOptions::AfterRun::Home;
    game.use_bot(bot);
    for (;;) game.frame(1.0f / 60);
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Seen {
    std::optional<std::string> finished;  // the last text whose write reached disk
    std::optional<std::string> pending;   // a text announced and not finished
    int writes = 0;
};

// Feeds whole lines of the target's output into what was seen.
void take(std::string& buffer, Seen& seen) {
    size_t nl;
    while ((nl = buffer.find('\n')) != std::string::npos) {
        const std::string line = buffer.substr(0, nl);
        buffer.erase(0, nl + 1);
        if (line.rfind("P ", 0) == 0) {
            seen.pending = line.substr(2);
            ++seen.writes;
        } else if (line == "D 1" && seen.pending) {
            seen.finished = seen.pending;
            seen.pending.reset();
        } else if (line == "D 0") {
            seen.pending.reset();
        }
    }
}

struct Trial {
    bool ok = true;
    bool mid_write = false;
    std::string why;
};

Trial trial(const std::string& self, std::mt19937_64& rng, int index) {
    Trial t;
    const fs::path dir = fs::temp_directory_path() / ("zelvrin-kill-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(index));
    fs::remove_all(dir);
    fs::create_directories(dir);
    int out[2];
    if (pipe(out) != 0) return {false, false, "no pipe"};
    const std::string seed = std::to_string(rng() % 1000 + 1);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execl(self.c_str(), self.c_str(), "--target", dir.c_str(), seed.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);

    // Kill after the k-th announced write, a few microseconds to a few
    // milliseconds into it (a write with its syncs takes about that long),
    // or, for k = 0, at some moment of the start.
    const int k = static_cast<int>(rng() % 7);
    const auto after = std::chrono::microseconds(k == 0 ? rng() % 200000 : rng() % 4000);
    Seen seen;
    std::string buffer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (k > 0 && seen.writes < k && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char chunk[65536];
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0) break;
        buffer.append(chunk, static_cast<size_t>(n));
        take(buffer, seen);
    }
    std::this_thread::sleep_for(after);
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    char chunk[65536];
    ssize_t n;
    while ((n = ::read(out[0], chunk, sizeof chunk)) > 0) buffer.append(chunk, static_cast<size_t>(n));
    close(out[0]);
    take(buffer, seen);
    t.mid_write = seen.pending.has_value();
    if (!WIFSIGNALED(status)) t = {false, false, "the game ended on its own, status " + std::to_string(status)};
    if (k > 0 && seen.writes < k) t = {false, false, "the game wrote " + std::to_string(seen.writes) + " times"};

    const fs::path file = dir / "prefs.json";
    std::optional<std::string> stored;
    if (fs::exists(file)) {
        const auto doc = nlohmann::json::parse(readAll(file), nullptr, false);
        if (doc.is_discarded()) {
            t = {false, t.mid_write, "prefs.json does not parse"};
        } else if (auto s = doc.value("string", nlohmann::json::object()); s.contains("SaveData")) {
            stored = s["SaveData"].get<std::string>();
        }
    }
    if (t.ok && stored != seen.finished && stored != seen.pending)
        t = {false, t.mid_write, "the store holds neither the last finished nor the pending profile"};
    if (t.ok && stored) {
        // The game's own start-up path, in this process.
        zel::install_prefs(zel::Prefs(dir));
        Util::SingletonRegistry::resetAll();
        SaveDataManager& saves = SaveDataManager::Instance();
        if (!saves.ReadData() || SaveDataManager::toSaveText(saves.m_Data) != *stored ||
            zel::prefs().has_key("SaveData.corrupt"))
            t = {false, t.mid_write, "the stored profile does not load whole"};
        Util::SingletonRegistry::resetAll();
        zel::install_prefs(zel::Prefs{});
    }
    // And now and then the real game, which costs a start-up.
    if (t.ok && stored && index % 10 == 0) {
        const std::string cmd = std::string(ZELVRIN_BINARY) + " --headless --play endless --seconds 0.05 --data-dir '" +
                                dir.string() + "' 2>/dev/null";
        std::string report;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char line[65536];
            while (fgets(line, sizeof line, p)) report += line;
            pclose(p);
        }
        const auto r = nlohmann::json::parse(report, nullptr, false);
        if (r.is_discarded() || r.value("profile", "") != *stored)
            t = {false, t.mid_write, "the next start did not load the stored profile"};
    }
    if (t.ok) fs::remove_all(dir);
    else t.why += " (left in " + dir.string() + ")";
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--target") return runTarget(argv[2], std::stoull(argv[3]));
    int trials = 30;
    uint64_t seed = std::random_device{}();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--trials") trials = std::atoi(argv[i + 1]);
        else if (flag == "--seed") seed = std::stoull(argv[i + 1]);
        else {
            std::cerr << "usage: zelvrin_kill_test [--trials N] [--seed S]\n";
            return 2;
        }
    }
    std::mt19937_64 rng(seed);
    const std::string self = fs::canonical("/proc/self/exe").string();
    int failed = 0, midWrite = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < trials; ++i) {
        const Trial t = trial(self, rng, i);
        midWrite += t.mid_write;
        if (!t.ok) {
            ++failed;
            std::cout << "trial " << i << ": " << t.why << "\n";
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "kill test (seed " << seed << "): " << trials << " kills, " << midWrite
              << " during a write, " << failed << " failed, " << secs << " s\n";
    return failed == 0 ? 0 : 1;
}
