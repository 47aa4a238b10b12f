#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"

namespace {

// BestScore in the store on disk, -1 while there is none to read.
int storedBestScore(const std::filesystem::path& dir) {
    std::ifstream in(dir / "prefs.json");
    std::ostringstream s;
    s << in.rdbuf();
    const auto doc = nlohmann::json::parse(s.str(), nullptr, false);
    if (doc.is_discarded()) return -1;
    const auto profile = nlohmann::json::parse(doc.value("string", nlohmann::json::object()).value("SaveData", ""),
                                               nullptr, false);
    if (profile.is_discarded()) return -1;
    return profile.value("UserData", nlohmann::json::object()).value("BestScore", -1);
}

}  // namespace

// A phone kills a game on the fail panel without warning. With seed 8 an
// endless run nobody steers scores 3 and crashes; the panel then waits for
// a player who never comes, and the score must already be on disk.
TEST(KilledGame, ScoreBookedBeforeTheFailPanelSurvivesSIGKILL) {
    TempDir dir;
    const std::string data = dir.str();
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(ZELVRIN_BINARY, ZELVRIN_BINARY, "--headless", "--play", "endless", "--seed", "8", "--seconds", "100000",
              "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    int best = -1;
    for (int i = 0; i < 200 && best < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        best = storedBestScore(dir.path());
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the game was to wait on the fail panel";
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(best, 3);
    EXPECT_EQ(storedBestScore(dir.path()), 3);
}
