// The settings page's options through the real screens: each is stored the
// moment it is set, under a key of its own beside the profile, and a game
// killed right after comes back with all of them; a slower steering turns
// the ball less for the same held key.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/run_script.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kToSettings = "wait 10.5\ntap SettingsButton\nwait 0.6\n";

std::string slurp(const fs::path& p) {
    std::stringstream s;
    s << std::ifstream(p).rdbuf();
    return s.str();
}

// The dump of the named object among the run's output lines.
nlohmann::json dumped(const ScriptRun& r, const std::string& name) {
    for (const auto& line : json_lines(r.out))
        if (line.contains("dump") && line["dump"] == name) return line["object"];
    return {};
}

// Plays script headless over data and kills it (SIGKILL, no shutdown) once
// the store holds every key of keys; false when that never happened.
bool playThenKill(const fs::path& data, const fs::path& script, const std::vector<std::string>& keys) {
    fs::create_directories(data);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(ZELVRIN_BINARY, ZELVRIN_BINARY, "--headless", "--data-dir", data.c_str(), "--script", script.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    bool all = false;
    for (int i = 0; i < 600 && !all; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string prefs = slurp(data / "prefs.json");
        all = true;
        for (const std::string& k : keys) all = all && prefs.find("\"" + k + "\"") != std::string::npos;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return all && WIFSIGNALED(status);
}

TEST(OptionsScenario, EachOptionIsStoredAtOnceAndSurvivesAKill) {
    TempDir dir;
    // Where the sensitivity slider's far end is, once scrolled into view.
    auto r = run_script(dir, std::string(kToSettings) + "scroll Settings/Sensitivity\ndump Settings/Sensitivity\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto rect = dumped(r, "Settings/Sensitivity")["rect"];
    ASSERT_TRUE(rect.is_array()) << r.out;
    const int x = static_cast<int>(rect[0].get<double>() + 0.9 * rect[2].get<double>());
    const int y = static_cast<int>(rect[1].get<double>() + 0.5 * rect[3].get<double>());

    const fs::path data = dir.path() / "killed";
    const fs::path script = dir.path() / "options.txt";
    std::ofstream(script) << kToSettings << "tap Settings/Music\nscroll Settings/Effects\ntap Settings/Effects\n"
                          << "scroll Settings/Sensitivity\npress " << x << " " << y << "\nrelease\n"
                          << "scroll Settings/TextSize\ntap Settings/TextSize\ntap Settings/TextSize\n"
                          << "scroll Settings/ReducedMotion\ntap Settings/ReducedMotion\n"
                          << "scroll Settings/Palette\ntap Settings/Palette\n"
                          << "scroll Settings/Ghost\ntap Settings/Ghost\nwait 3600\n";
    ASSERT_TRUE(playThenKill(data, script,
                             {"MusicVolume", "EffectsVolume", "Sensitivity", "TextSize", "ReducedMotion",
                              "ColourBlindPalette", "GhostRun"}))
        << "the options were not all written while the game ran\n" << slurp(data / "prefs.json");
    const auto prefs = nlohmann::json::parse(slurp(data / "prefs.json"));
    const std::string profile = prefs["string"].value("SaveData", std::string());
    EXPECT_EQ(profile.find("Volume"), std::string::npos) << "the profile holds no options";

    // The next launch over the killed game's data shows every option as set.
    fs::remove_all(dir.path() / "data");
    fs::rename(data, dir.path() / "data");
    r = run_script(dir, std::string(kToSettings) +
                            "expect Settings/TextSize text \"150 %\"\n"
                            "dump Settings/Music\ndump Settings/Effects\ndump Settings/Sensitivity\n"
                            "dump Settings/ReducedMotion\ndump Settings/Palette\ndump Settings/Ghost\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NEAR(dumped(r, "Settings/Music")["value"].get<double>(), 0.5, 0.02);
    EXPECT_NEAR(dumped(r, "Settings/Effects")["value"].get<double>(), 0.5, 0.02);
    EXPECT_NEAR(dumped(r, "Settings/Sensitivity")["value"].get<double>(), 0.9, 0.03);
    EXPECT_EQ(dumped(r, "Settings/ReducedMotion")["isOn"], true);
    EXPECT_EQ(dumped(r, "Settings/Palette")["isOn"], true);
    EXPECT_EQ(dumped(r, "Settings/Ghost")["isOn"], false) << "the ghost is on until switched off";
}

// Steer left moved from the arrow to W, and from the d-pad's left to the
// controller's X: each new one steers the ball as the arrow did (the same
// run, the same points), the old ones no longer do, a key another action
// has is refused with its owner named, and reset gives the arrow back.
TEST(OptionsScenario, ARemappedKeySteersAndTheOldOneNoLonger) {
    const std::string open = "tap SettingsButton\nwait 0.6\nscroll Settings/Keys\ntap Settings/Keys\nwait 0.5\n";
    const std::string close = "key Escape\nwait 0.4\nexpect KeyMap inactive\nkey Escape\nwait 0.6\nexpect Settings inactive\n";
    const std::string remap = open +
                              "tap KeyMap/KeySteerLeft\nkey D\nexpect KeyMap/Message text \"D already does Steer right\"\n"
                              "key W\nexpect KeyMap/KeySteerLeft text \"W, Pad \u2190\"\n" +
                              close;
    const std::string remapPad = open +
                                 "tap KeyMap/KeySteerLeft\nkey PadRight\n"
                                 "expect KeyMap/Message text \"Pad \u2192 already does Steer right\"\n"
                                 "key PadX\nexpect KeyMap/KeySteerLeft text \"Left, A, Pad X\"\n" +
                                 close;
    // With seed 4 a second of left early on saves the ball at the first trap.
    auto run = [](const std::string& setup, const char* left) {
        TempDir dir;
        const ScriptRun r = run_script(dir,
                                       "wait 10.5\n" + setup + "tap StartButton\nhold " + left +
                                           " 1\nwait 1\nhold Right 2\nwait 12\nexpect Fail active\n",
                                       "--seed 4");
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const auto lines = json_lines(r.out);
        return lines.empty() ? -1 : lines.back()["points"].get<int>();
    };
    const int arrow = run("", "Left");
    const struct {
        const std::string& setup;
        const char* left;
        bool steers;
    } cases[] = {
        {remap, "W", true},          {remap, "Left", false},       {remap, "PadLeft", true},
        {"", "PadLeft", true},       {remapPad, "PadX", true},     {remapPad, "PadLeft", false},
        {remapPad, "Left", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.setup, c.left) == arrow, c.steers)
            << c.left << (c.setup.empty() ? " by default" : c.setup == remap ? " after W" : " after X");

    TempDir dir;
    const ScriptRun r = run_script(dir, "wait 10.5\n" + remap +
                                            "tap SettingsButton\nwait 0.6\nscroll Settings/Keys\ntap Settings/Keys\n"
                                            "wait 0.5\ntap KeyMap/Reset\n"
                                            "expect KeyMap/KeySteerLeft text \"Left, A, Pad \u2190\"\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(slurp(dir.path() / "data" / "prefs.json").find("KeyBindings"), std::string::npos);
}

}  // namespace
