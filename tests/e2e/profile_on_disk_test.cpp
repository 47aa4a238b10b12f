// What of the profile is on disk when the game ends without warning, played
// by the headless program through the menu's real screens: a shop selection
// is there the moment it is made (a SIGKILL right after keeps it), and a
// signal that ends the game (SIGHUP, SIGINT, SIGTERM) shuts it down the
// clean way, saving what was only in memory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_lines.h"
#include "support/stored_profile.h"
#include "support/run_script.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kToMenu = "wait 10.5\nexpect MainMenuView active\n";

// Plays `script` headless over `data`, waits for its line `marker` (a dump
// of that name), then sends `sig`. The wait status.
int playUntil(const TempDir& dir, const fs::path& data, const std::string& script, const std::string& marker, int sig,
              std::string& out) {
    const fs::path file = dir.path() / "scenario.txt";
    std::ofstream(file) << script;
    GameLines game({"--headless", "--data-dir", data.string(), "--script", file.string()},
                   {.err_file = (dir.path() / "stderr.txt").string()});
    EXPECT_TRUE(game.started());
    const bool seen = game.wait_for_line("\"dump\":\"" + marker + "\"");
    EXPECT_TRUE(seen) << "the scenario did not get that far:\n" << game.output();
    game.signal(sig);
    const int status = game.wait();
    out = game.output();
    return status;
}

TEST(ProfileOnDisk, AShopSelectionSurvivesASIGKILLTheMomentAfter) {
    struct Case {
        const char* what;
        const char* taps;  // from the open shop
        const char* member;
    };
    const Case cases[] = {
        {"the random ball", "tap Shop/Item_0\n", "RBallInd"},
        {"the random tube", "tap Shop/TabC\ntap Shop/Item_0\n", "RTunnelInd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path data = dir.path() / "data";
        std::string out;
        const int status = playUntil(dir, data,
                                     std::string(kToMenu) + "tap ShopButton\nwait 0.5\n" + c.taps +
                                         "expect profile " + c.member + " 0\ndump Shop\nwait 3600\n",
                                     "Shop", SIGKILL, out);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
        const nlohmann::json stored = stored_profile(data);
        ASSERT_TRUE(stored.is_object()) << "nothing on disk";
        EXPECT_EQ(stored[c.member], 0) << stored.dump();

        // The next launch starts with the choice, shown in the shop.
        const ScriptRun next = run_script(dir, std::string(kToMenu) + "expect profile " + c.member + " 0\n");
        EXPECT_EQ(next.exit_code, 0) << next.out << next.err;
    }
}

// The random ball of a menu visit is drawn as the menu starts and, being
// nobody's choice, waits in memory for the next write; a signal that ends
// the game must still put it on disk.
TEST(ProfileOnDisk, ASignalThatEndsTheGameSavesWhatWasOnlyInMemory) {
    std::vector<int> owned(53, 0);
    owned[0] = owned[1] = owned[4] = owned[9] = 1;
    for (const int sig : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        const fs::path data = dir.path() / "data";
        seed_profile(data, {{"RBallInd", 0}, {"BallABuyTp", owned}});
        std::string out;
        const int status =
            playUntil(dir, data, std::string(kToMenu) + "dump StartButton\nwait 3600\n", "StartButton", sig, out);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal, not stopped by it";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "only waits were left of the scenario\n" << out;
        const auto lines = json_lines(out);
        ASSERT_FALSE(lines.empty());
        const nlohmann::json& report = lines.back();
        EXPECT_EQ(report["saved"], true);
        EXPECT_EQ(report["signal"], sig == SIGHUP ? "SIGHUP" : sig == SIGTERM ? "SIGTERM" : "SIGINT");

        const nlohmann::json stored = stored_profile(data);
        ASSERT_TRUE(stored.is_object());
        const int drawn = stored.value("m_RandBallInd", 0);
        EXPECT_TRUE(drawn == 1 || drawn == 4 || drawn == 9) << stored.dump();
        EXPECT_EQ(nlohmann::json::parse(report["profile"].get<std::string>())["UserData"], stored)
            << "the live profile is what reached disk";
    }
}

}  // namespace
