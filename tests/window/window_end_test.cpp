// A game in a window ended from outside: a signal that ends it (SIGHUP from
// a closed terminal, SIGINT, SIGTERM) closes it the way the close button
// does, and a display that goes away (the X server ends) still gets the
// profile saved before the game is gone. What is tested is a change only in
// memory: the random ball a level draws as it starts, nobody's choice, which
// waits for the next write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_lines.h"
#include "support/stored_profile.h"
#include "support/temp_dir.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A level waiting for its first touch, with the random ball chosen: the run
// draws one of the three owned balls as it starts, and nothing writes it.
struct Level {
    TempDir dir;
    fs::path data = dir.path() / "data";
    fs::path err = dir.path() / "stderr.txt";
    fs::path script = dir.path() / "scenario.txt";

    Level() {
        std::vector<int> owned(53, 0);
        owned[0] = owned[1] = owned[4] = owned[9] = 1;
        seed_profile(data, {{"RBallInd", 0}, {"BallABuyTp", owned}});
        std::ofstream(script) << "wait 0.2\ndump TouchArea\nwait 3600\n";
    }
    std::vector<std::string> args() const {
        return {"--play", "1", "--window", "480x320", "--data-dir", data.string(), "--script", script.string()};
    }
    // The draw is on disk, and is the ball the run showed.
    void expectTheDrawSaved() const {
        const nlohmann::json stored = stored_profile(data);
        ASSERT_TRUE(stored.is_object()) << readText(err);
        const int drawn = stored.value("m_RandBallInd", 0);
        EXPECT_TRUE(drawn == 1 || drawn == 4 || drawn == 9) << stored.dump() << "\n" << readText(err);
    }
};

const char* const kMarker = "\"dump\":\"TouchArea\"";

TEST(WindowEnd, ASignalThatEndsTheGameClosesItTheCleanWay) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/test runs the tests on Xvfb)";
    for (const int sig : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        Level level;
        GameLines game(level.args(), {.err_file = level.err.string()});
        ASSERT_TRUE(game.wait_for_line(kMarker)) << readText(level.err);
        game.signal(sig);
        const int status = game.wait();
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal, not stopped by it\n" << readText(level.err);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "only waits were left of the scenario\n" << readText(level.err);
        EXPECT_NE(game.output().find("\"saved\":true"), std::string::npos) << game.output();
        level.expectTheDrawSaved();
    }
}

// An X server of the test's own, so that ending it takes no other test's
// display along.
class OwnDisplay {
public:
    OwnDisplay() {
        int ready[2];
        if (pipe(ready) != 0) return;
        const std::string fd = std::to_string(ready[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addclose(&quiet, ready[0]);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawnp(&pid, "Xvfb", &quiet, nullptr, argv.data(), environ) == 0) pid_ = pid;
        posix_spawn_file_actions_destroy(&quiet);
        close(ready[1]);
        // Xvfb writes its display number once it takes connections.
        std::string number;
        char c;
        while (pid_ > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~OwnDisplay() { end(); }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    const std::string& name() const { return name_; }
    void end() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
};

bool haveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

TEST(WindowEnd, ADisplayThatGoesAwayStillGetsTheProfileSaved) {
    if (!haveXvfb()) GTEST_SKIP() << "needs Xvfb (scripts/install-deps)";
    OwnDisplay x;
    ASSERT_FALSE(x.name().empty()) << "the virtual display did not come up";
    Level level;
    GameLines game(level.args(), {.err_file = level.err.string(),
                                  .env = {"DISPLAY=" + x.name(), "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11"}});
    ASSERT_TRUE(game.wait_for_line(kMarker)) << readText(level.err);
    x.end();
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status)) << readText(level.err);
    EXPECT_EQ(WEXITSTATUS(status), 1) << readText(level.err);
    EXPECT_NE(readText(level.err).find("the display went away"), std::string::npos) << readText(level.err);
    level.expectTheDrawSaved();
}

}  // namespace
