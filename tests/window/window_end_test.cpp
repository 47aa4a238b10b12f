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
#include "window_process.h"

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

TEST(WindowEnd, ADisplayThatGoesAwayStillGetsTheProfileSaved) {
    // A display of the test's own, so that ending it takes no other test's
    // display along.
    VirtualDisplay x;
    if (!x.ok() && x.problem().find("not installed") != std::string::npos) GTEST_SKIP() << x.problem();
    ASSERT_TRUE(x.ok()) << x.problem();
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
