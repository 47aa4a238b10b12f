// Two games on one data folder would each rewrite the whole store from their
// own profile, the last writer winning: the second start is refused before
// it touches anything there, and the first one's death frees the folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/prefs.h"
#include "support/background_game.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(OneGamePerFolder, ASecondHeadlessStartIsRefusedAndAKilledHolderBlocksNothing) {
    TempDir data, logs;
    // The run is long enough to outlast the test, and its output goes to a second folder so that
    // the data folder holds only what the games put there.
    BackgroundGame first({"--headless", "--autoplay", "--seconds", "1000000", "--data-dir", data.str()}, logs.path());
    // The second start must wait until this process holds the folder, or it might get there first
    // and be the one that runs.
    ASSERT_TRUE(wait_until(first, [&] { return holds_folder(data.path(), first.pid()); })) << first.output();
    ASSERT_TRUE(wait_until(first, [&] { return fs::exists(data.path() / "prefs.json"); })) << first.output();

    const fs::path err = logs.path() / "second.err";
    const BinaryResult second = run_zelvrin_argv(
        {"--headless", "--play", "endless", "--seconds", "5", "--data-dir", data.str()}, {}, err.string());
    EXPECT_EQ(second.exit_code, 4);
    EXPECT_EQ(second.out, "") << "a refused start reports no run";
    // The message has to name the first game's process id, not just say that some game is running.
    EXPECT_NE(readText(err).find("Zelvrin is already running (process " + std::to_string(first.pid()) + ")"),
              std::string::npos)
        << readText(err);
    EXPECT_FALSE(fs::exists(data.path() / "zelvrin.old.log")) << "the refused start rotated the first one's log";
    EXPECT_TRUE(first.running());

    first.kill(SIGKILL);
    const std::string stored = zel::Prefs(data.path()).get_string("SaveData");
    zel::install_prefs(zel::Prefs{});
    const BinaryResult third = run_zelvrin_argv({"--headless", "--play", "endless", "--seconds", "0.05", "--data-dir", data.str()});
    EXPECT_EQ(third.exit_code, 0) << "the dead game's lock file blocked a start";
    // Parsing without exceptions turns bad output into a discarded value, so the next line can
    // fail with the text itself.
    const auto report = nlohmann::json::parse(third.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << third.out;
    // The third game must report the very profile the killed one left in the store, so it loaded
    // that one and did not start afresh.
    EXPECT_EQ(report.value("profile", ""), stored);
}
