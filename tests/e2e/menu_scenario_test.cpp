// Scenarios through the menu's real screens, played by the headless program:
// a first launch, the back key on every page and dialog, the sound switch
// saved at once and surviving a kill, the help pages and the quit question.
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

// The menu is up once the loading screen has run its ten seconds.
constexpr const char* kToMenu = "wait 10.5\n";

// Both streams go into a failure message, the script's output first and its errors after.
std::string what(const ScriptRun& r) { return r.out + "\n" + r.err; }

// The script's closing report.
nlohmann::json report(const ScriptRun& r) {
    const auto lines = json_lines(r.out);
    // With no output at all this is a null value, so a test comparing one of its members fails on
    // the comparison.
    return lines.empty() ? nlohmann::json() : lines.back();
}

// gtest builds a new fixture for each test, so every scenario begins with an empty folder of its
// own, while several plays inside one test share it and see what the earlier one saved.
class MenuScenario : public ::testing::Test {
protected:
    TempDir dir;
    // This has to be the folder run_script hands the game: the tests read its files after a play,
    // and the kill test fills it by hand before play starts on it.
    fs::path data() const { return dir.path() / "data"; }
    ScriptRun play(const std::string& script) { return run_script(dir, script); }
};

TEST_F(MenuScenario, AFirstLaunchOpensOnTheMenuWithItsWaysOn) {
    // The settings page is opened and closed on the way so that its click is logged too. The 0.4 s
    // wait lets the page finish closing before the start button is tapped.
    const auto r = play(std::string(kToMenu) +
                                          "expect Title text \"Zelvrin\"\n"
                                          "expect ClickText text \"Click To Start\"\n"
                                          "expect CoinTxt text \"0\"\n"
                                          "expect StartButton active\n"
                                          "expect LevelButton active\n"
                                          "expect ShopButton active\n"
                                          "expect SettingsButton active\n"
                                          "expect Settings inactive\n"
                                          "expect profile SoundState true\n"
                                          "tap SettingsButton\nkey Escape\nwait 0.4\n"
                                          "tap StartButton\n"
                                          "wait 1\n"
                                          "expect profile RBallInd 1\n");
    ASSERT_EQ(r.exit_code, 0) << what(r);
    EXPECT_EQ(report(r)["scene"], "MainView") << "the start button starts a run";
    // 0 is the endless run; a level would give its own number.
    EXPECT_EQ(report(r)["gameTp"], 0);
    std::stringstream events;
    // A missing file leaves the text empty, so the searches below fail and name the event they
    // wanted.
    events << std::ifstream(data() / "analytics.jsonl").rdbuf();
    for (const char* event : {"\"click_Btn_Setting\"", "\"click_Btn_StartGame\""})
        EXPECT_NE(events.str().find(event), std::string::npos) << event << "\n" << events.str();
}

TEST_F(MenuScenario, TheBackKeyClosesWhatIsOnTopOneLayerAPress) {
    // The first wait ends 0.2 s into the shop's closing, with the page still active, and the
    // second press lands there. At 0.5 s the shop is gone and TipsDialog is still inactive, which
    // proves that press did not fall through to the quit question. The three presses at the end
    // open the question, close it and open it again, so that its close button gets a turn as well.
    const auto r = play(std::string(kToMenu) +
                                          // Each page from the bar, closed by the key: it shrinks
                                          // away, and a press while it does is spent on it.
                                          "tap ShopButton\nexpect Shop active\nkey Escape\nwait 0.2\n"
                                          "expect Shop active\nkey Escape\nwait 0.3\nexpect Shop inactive\n"
                                          "expect TipsDialog inactive\n"
                                          "tap LevelButton\nexpect Levels active\nkey Escape\nwait 0.4\n"
                                          "expect Levels inactive\n"
                                          "tap SettingsButton\nexpect Settings active\nkey Escape\nwait 0.4\n"
                                          "expect Settings inactive\n"
                                          // The help over the settings goes first, then the settings.
                                          "tap SettingsButton\nwait 0.4\ntap Settings/Help\nwait 0.3\n"
                                          "expect Help/Close active\nkey Escape\nwait 0.1\n"
                                          "expect Settings active\nexpect Settings/Help active\n"
                                          "key Escape\nwait 0.4\nexpect Settings inactive\n"
                                          // With nothing open, the quit question; the key again keeps playing.
                                          "key Escape\nwait 0.5\nexpect TipsDialog/sure active\n"
                                          "key Escape\nwait 0.5\nexpect StartButton active\n"
                                          "key Escape\nwait 0.5\nexpect TipsDialog/close active\n"
                                          "tap TipsDialog/close\nwait 0.5\nexpect SettingsButton active\n");
    EXPECT_EQ(r.exit_code, 0) << what(r);
}

TEST_F(MenuScenario, TheHelpPagesTurnAndCloseWithTheirButtons) {
    // From Page1 four taps on Next would lead to a Page5, yet Page4 is expected: the last page
    // stays put and does not wrap round. Prev then gives 3, the Left key 2, two more 0, and Right
    // 1. Each dot is dumped while its own page is the one shown.
    const auto r = play(std::string(kToMenu) +
                                          "tap SettingsButton\nwait 0.4\ntap Settings/Help\nwait 0.3\n"
                                          "expect Help/Page0 active\nexpect Help/Page1 inactive\n"
                                          "dump Help/Dot0\n"
                                          "tap Help/Next\nexpect Help/Page1 active\nexpect Help/Page0 inactive\n"
                                          "dump Help/Dot1\n"
                                          "tap Help/Next\ntap Help/Next\ntap Help/Next\ntap Help/Next\n"
                                          "expect Help/Page4 active\n"
                                          "tap Help/Prev\nexpect Help/Page3 active\n"
                                          // The arrows turn them too.
                                          "key Left\nexpect Help/Page2 active\nkey Left\nkey Left\n"
                                          "expect Help/Page0 active\nkey Right\nexpect Help/Page1 active\n"
                                          "tap Help/Close\nwait 0.1\nexpect Settings/Help active\n");
    ASSERT_EQ(r.exit_code, 0) << what(r);
    // The dot of the page shown is the current one.
    for (const char* dot : {"\"dump\":\"Help/Dot0\"", "\"dump\":\"Help/Dot1\""}) {
        const size_t at = r.out.find(dot);
        // This must stop the test, since substr throws when it is given npos as its start.
        ASSERT_NE(at, std::string::npos) << dot;
        // Only the 400 characters after the marker are searched, to keep the match near the dot it
        // belongs to.
        EXPECT_NE(r.out.substr(at, 400).find("Texture/UI/Help/point_2"), std::string::npos) << dot;
    }
}

// A name fits one control whatever is open, and a dump names each
// component as its source does.
TEST_F(MenuScenario, NamedControlsStayUniqueAndDumpsNameTheirComponents) {
    // Help and settings are open together when both names are looked up. The two Escapes then
    // close them one at a time, each with half a second to finish, before the shop is tapped.
    const auto r = play(std::string(kToMenu) +
                        "tap SettingsButton\nwait 0.4\ntap Settings/Help\nwait 0.3\n"
                        "expect Help/Close active\nexpect Settings/Help active\n"
                        "key Escape\nwait 0.5\nkey Escape\nwait 0.5\n"
                        "tap ShopButton\nwait 0.5\ndump Shop\n");
    ASSERT_EQ(r.exit_code, 0) << what(r);
    EXPECT_NE(r.out.find("\"menu_kit::WindowCard\""), std::string::npos) << r.out.substr(0, 2000);
    // Compilers spell a type from an unnamed namespace with this word, so finding it would mean a
    // component's name came out unreadable.
    EXPECT_EQ(r.out.find("anonymous"), std::string::npos);
}

TEST_F(MenuScenario, QuittingFromTheQuestionEndsTheGameAndKeepsTheProfile) {
    const auto r = play(std::string(kToMenu) +
                                          "tap SettingsButton\nwait 0.4\ntap Settings/Vibration\nkey Escape\n"
                                          "wait 0.4\nkey Escape\nwait 0.5\n"
                                          "expect TipsDialog/Content text \"Quit Zelvrin?\"\n"
                                          "tap TipsDialog/sure\n");
    ASSERT_EQ(r.exit_code, 0) << what(r);
    const nlohmann::json rep = report(r);
    // The count includes waits and expects: three waits, two taps and two keys lead to the
    // question, and with the opening wait, the text check and the last tap that makes ten.
    EXPECT_EQ(rep["script"]["commands"], 10) << "every command ran, the tap on yes last";
    EXPECT_EQ(rep["saved"], true);
    std::stringstream prefs;
    prefs << std::ifstream(data() / "prefs.json").rdbuf();
    // The profile is stored as a string inside the JSON file, so its quotes are escaped there and
    // the search has to carry the backslashes.
    EXPECT_NE(prefs.str().find("\\\"YaoState\\\":false"), std::string::npos) << prefs.str();
}

// Killed (SIGKILL, no shutdown) right after the switch: the next launch
// starts muted, its switch showing sound off.
TEST_F(MenuScenario, TheSoundSwitchIsSavedAtOnceAndSurvivesAKill) {
    fs::create_directories(data());
    const fs::path file = dir.path() / "switch.txt";
    // The long wait keeps the script from ending by itself. The temporary stream closes at the end
    // of this statement, so the whole script is on disk before the game starts.
    std::ofstream(file) << kToMenu << "tap SettingsButton\nwait 0.4\ntap Settings/Sound\nwait 3600\n";
    const pid_t pid = fork();
    // A failed fork returns -1, and kill with -1 would signal every process the user may reach.
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(ZELVRIN_BINARY, ZELVRIN_BINARY, "--headless", "--data-dir", data().c_str(), "--script", file.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the test program's exit
        // handlers or flushing its copied buffers.
        _exit(127);
    }
    const fs::path prefs = data() / "prefs.json";
    bool saved = false;
    // Up to 600 looks 50 ms apart, about 30 s. A file not there yet reads as empty and counts as
    // not saved.
    for (int i = 0; i < 600 && !saved; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::stringstream s;
        s << std::ifstream(prefs).rdbuf();
        saved = s.str().find("\\\"SoundState\\\":false") != std::string::npos;
    }
    // Killed and reaped before the assertions, so a failed one leaves no game running behind it.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(saved) << "the switch was not written while the game ran";
    // An exit of its own could have saved the switch during shutdown, which would prove nothing
    // about saving at once.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";

    const auto r = play(std::string(kToMenu) +
                                          "expect profile SoundState false\n"
                                          "tap SettingsButton\ndump Settings/Sound\n");
    ASSERT_EQ(r.exit_code, 0) << what(r);
    EXPECT_NE(r.out.find("Texture/Ui/menu/sound_icon_2"), std::string::npos) << r.out;
}

}  // namespace
