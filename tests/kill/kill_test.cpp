// The kill test: a real headless game that plays endless runs one after
// another (the bot, not steering, so every run crashes soon) and so saves
// again and again, is killed with SIGKILL at random moments, many of them in
// the middle of a write. After each kill the store must parse, hold either
// the last profile whose write finished or the one being written, and the
// game must start from it.
//
// With --twins a second game is started on the same folder while the first
// plays, and either may die first (see twin_trial).
//
//   zelvrin_kill_test [--twins] [--trials N] [--seed S]   the test (default 30 trials)
//   zelvrin_kill_test --target DIR SEED           the game it kills
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
    // As the hosts do: the folder is taken before anything there is touched.
    const auto lock = app::lock_data_dir(app::use_data_dir(o));
    if (!lock) return app::kExitRunning;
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

void fail(Trial& t, const std::string& why) {
    if (t.ok) t = {false, t.mid_write, why};
}

// A game killed from outside: the kill test's target (which tells each
// write on a pipe) or the real program, headless.
struct Child {
    pid_t pid = -1;
    int out = -1;
    Seen seen;
    std::string buffer;
    std::optional<int> status;  // once reaped

    enum class Kind { Target, Headless, Window };

    static Child start(const std::string& self, const fs::path& dir, const std::string& seed, Kind kind) {
        Child c;
        int out[2];
        if (pipe(out) != 0) return c;
        c.pid = fork();
        if (c.pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            const std::string shot = (dir / "shot.png").string();
            if (kind == Kind::Headless)
                execl(ZELVRIN_BINARY, ZELVRIN_BINARY, "--headless", "--autoplay", "--seconds", "1000000", "--seed",
                      seed.c_str(), "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
            else if (kind == Kind::Window)
                // A scripted window: a refused one ends at once instead of
                // waiting on its message box.
                execl(ZELVRIN_BINARY, ZELVRIN_BINARY, "--screenshot", shot.c_str(), "--seconds", "600", "--play",
                      "endless", "--autoplay", "--window", "320x240", "--seed", seed.c_str(), "--data-dir", dir.c_str(),
                      static_cast<char*>(nullptr));
            else
                execl(self.c_str(), self.c_str(), "--target", dir.c_str(), seed.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        c.out = out[0];
        return c;
    }

    // Reads what the child says until done() holds, the child ends or the
    // deadline passes; the answer is done().
    template <class Done>
    bool pump(Done done, std::chrono::steady_clock::time_point deadline) {
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            pollfd p{out, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) {
                if (ended()) break;
                continue;
            }
            char chunk[65536];
            const ssize_t n = ::read(out, chunk, sizeof chunk);
            if (n <= 0) {
                if (ended() || n < 0) break;
                continue;
            }
            buffer.append(chunk, static_cast<size_t>(n));
            take(buffer, seen);
        }
        return done();
    }

    bool ended() {
        if (status) return true;
        int st = 0;
        if (waitpid(pid, &st, WNOHANG) != pid) return false;
        status = st;
        return true;
    }

    // Kills (when still alive), reaps and reads the rest of what it said.
    void kill_now() {
        if (!status) {
            ::kill(pid, SIGKILL);
            int st = 0;
            waitpid(pid, &st, 0);
            status = st;
        }
        char chunk[65536];
        ssize_t n;
        while ((n = ::read(out, chunk, sizeof chunk)) > 0) buffer.append(chunk, static_cast<size_t>(n));
        close(out);
        out = -1;
        take(buffer, seen);
    }

    bool killed() const { return status && WIFSIGNALED(*status); }
    bool refused() const { return status && WIFEXITED(*status) && WEXITSTATUS(*status) == app::kExitRunning; }
};

bool holds_folder(const fs::path& dir, pid_t pid) {
    std::ifstream in(dir / "zelvrin.lock");
    long written = 0;
    return (in >> written) && written == pid;
}

// The store after the kills: it parses, holds one of the profiles allowed
// (when the caller knows them) and the game's start-up takes it whole; now
// and then the real game starts from it, which also shows that the lock
// files of the killed games block nothing.
void check_store(Trial& t, const fs::path& dir, const std::vector<std::optional<std::string>>* allowed,
                 bool real_start) {
    const fs::path file = dir / "prefs.json";
    std::optional<std::string> stored;
    if (fs::exists(file)) {
        const auto doc = nlohmann::json::parse(readAll(file), nullptr, false);
        if (doc.is_discarded()) {
            fail(t, "prefs.json does not parse (" + std::to_string(fs::file_size(file)) + " bytes)");
        } else if (auto s = doc.value("string", nlohmann::json::object()); s.contains("SaveData")) {
            stored = s["SaveData"].get<std::string>();
        }
    }
    if (t.ok && allowed && std::find(allowed->begin(), allowed->end(), stored) == allowed->end())
        fail(t, "the store holds neither the last finished nor the pending profile");
    if (t.ok && stored) {
        // The game's own start-up path, in this process.
        zel::install_prefs(zel::Prefs(dir));
        Util::SingletonRegistry::resetAll();
        SaveDataManager& saves = SaveDataManager::Instance();
        if (!saves.ReadData() || SaveDataManager::toSaveText(saves.m_Data) != *stored ||
            zel::prefs().has_key("SaveData.corrupt"))
            fail(t, "the stored profile does not load whole");
        Util::SingletonRegistry::resetAll();
        zel::install_prefs(zel::Prefs{});
    }
    if (t.ok && stored && real_start) {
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
            fail(t, "the next start did not load the stored profile");
    }
}

fs::path trial_dir(const char* kind, int index) {
    const fs::path dir = fs::temp_directory_path() /
                         ("zelvrin-" + std::string(kind) + "-" + std::to_string(::getpid()) + "-" + std::to_string(index));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void finish(Trial& t, const fs::path& dir) {
    if (t.ok) fs::remove_all(dir);
    else t.why += " (left in " + dir.string() + ")";
}

Trial trial(const std::string& self, std::mt19937_64& rng, int index) {
    Trial t;
    const fs::path dir = trial_dir("kill", index);
    const std::string seed = std::to_string(rng() % 1000 + 1);
    Child game = Child::start(self, dir, seed, Child::Kind::Target);
    if (game.pid < 0) return {false, false, "no pipe"};

    // Kill after the k-th announced write, a few microseconds to a few
    // milliseconds into it (a write with its syncs takes about that long),
    // or, for k = 0, at some moment of the start.
    const int k = static_cast<int>(rng() % 7);
    const auto after = std::chrono::microseconds(k == 0 ? rng() % 200000 : rng() % 4000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    if (k > 0) game.pump([&] { return game.seen.writes >= k; }, deadline);
    std::this_thread::sleep_for(after);
    game.kill_now();
    t.mid_write = game.seen.pending.has_value();
    if (!game.killed()) fail(t, "the game ended on its own, status " + std::to_string(*game.status));
    if (k > 0 && game.seen.writes < k) fail(t, "the game wrote " + std::to_string(game.seen.writes) + " times");
    const std::vector<std::optional<std::string>> allowed = {game.seen.finished, game.seen.pending};
    check_store(t, dir, &allowed, index % 10 == 0);
    finish(t, dir);
    return t;
}

// Twins: while one game plays and saves, a second one is started on the same
// folder (the kill test's target, or the real program headless or in a
// window), and one of the two
// is killed at a random moment, the other after it. A second start while
// the first lives must be refused without writing, and whatever dies when,
// the store is never empty or torn.
Trial twin_trial(const std::string& self, std::mt19937_64& rng, int index) {
    Trial t;
    const fs::path dir = trial_dir("twins", index);
    const std::string seed = std::to_string(rng() % 1000 + 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Child first = Child::start(self, dir, seed, Child::Kind::Target);
    if (first.pid < 0) return {false, false, "no pipe"};
    const int k = 1 + static_cast<int>(rng() % 4);
    if (!first.pump([&] { return first.seen.writes >= k; }, deadline)) {
        first.kill_now();
        return {false, false, "the first game wrote " + std::to_string(first.seen.writes) + " times"};
    }
    // The second is the target, the real program headless, or (with a
    // display) the real program in a window.
    const char* display = std::getenv("DISPLAY");
    const int kinds = display && *display ? 3 : 2;
    const auto kind = static_cast<Child::Kind>(rng() % kinds);
    const bool real_second = kind != Child::Kind::Target;
    const bool first_dies_first = rng() % 2 == 0;
    const auto after = std::chrono::microseconds(rng() % 4000);
    Child second = Child::start(self, dir, std::to_string(rng() % 1000 + 1), kind);

    auto allowed = [](const Child& c) { return std::vector<std::optional<std::string>>{c.seen.finished, c.seen.pending}; };
    if (!first_dies_first) {
        // The second one dies somewhere in its start, or is refused and ends.
        if (rng() % 2 == 0) std::this_thread::sleep_for(after);
        else second.pump([&] { return second.ended(); }, deadline);
        second.kill_now();
        if (!second.killed() && !second.refused())
            fail(t, "the second start was not refused (status " + std::to_string(*second.status) + ")");
        if (second.seen.writes > 0) fail(t, "the refused game wrote");
        // The first plays on and saves: its store is still its own.
        const int more = first.seen.writes + 1 + static_cast<int>(rng() % 2);
        if (!first.pump([&] { return first.seen.writes >= more; }, deadline))
            fail(t, "the first game stopped saving after the second start");
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        first.kill_now();
        t.mid_write = first.seen.pending.has_value();
        const auto ok = allowed(first);
        check_store(t, dir, &ok, index % 5 == 0);
    } else {
        // The first dies in a write while the second starts: the second is
        // refused (the first still held the folder) or, once the first is
        // gone, takes the folder and plays; it is killed in turn.
        std::this_thread::sleep_for(after);
        first.kill_now();
        t.mid_write = first.seen.pending.has_value();
        second.pump([&] { return second.ended() || holds_folder(dir, second.pid); }, deadline);
        const bool took = !second.ended() && holds_folder(dir, second.pid);
        if (took) {
            if (!real_second) second.pump([&] { return second.seen.writes >= 1; }, deadline);
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        }
        second.kill_now();
        if (!took && !second.refused())
            fail(t, "the second start neither was refused nor took the folder (status " +
                        std::to_string(*second.status) + ")");
        if (!took && second.seen.writes > 0) fail(t, "the refused game wrote");
        // What the second wrote is known only from the target; the real
        // program's store must still parse and load whole.
        std::vector<std::optional<std::string>> ok = allowed(first);
        if (took && second.seen.finished) ok = allowed(second);
        else if (took) ok.push_back(second.seen.pending);
        check_store(t, dir, took && real_second ? nullptr : &ok, index % 5 == 0);
    }
    finish(t, dir);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--target") return runTarget(argv[2], std::stoull(argv[3]));
    int trials = 30;
    uint64_t seed = std::random_device{}();
    bool twins = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--twins") twins = true;
        else if (flag == "--trials" && i + 1 < argc) trials = std::atoi(argv[++i]);
        else if (flag == "--seed" && i + 1 < argc) seed = std::stoull(argv[++i]);
        else {
            std::cerr << "usage: zelvrin_kill_test [--twins] [--trials N] [--seed S]\n";
            return 2;
        }
    }
    // The store's own notes (a dead writer's leftover cleared) are not news here.
    zel::log::set_min_level(zel::log::Level::Warning);
    std::mt19937_64 rng(seed);
    const std::string self = fs::canonical("/proc/self/exe").string();
    int failed = 0, midWrite = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < trials; ++i) {
        const Trial t = twins ? twin_trial(self, rng, i) : trial(self, rng, i);
        midWrite += t.mid_write;
        if (!t.ok) {
            ++failed;
            std::cout << "trial " << i << ": " << t.why << "\n";
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << (twins ? "twin kill test" : "kill test") << " (seed " << seed << "): " << trials << " trials, "
              << midWrite
              << " during a write, " << failed << " failed, " << secs << " s\n";
    return failed == 0 ? 0 : 1;
}
