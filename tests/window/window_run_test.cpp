// The program with a window, run as a player or a script would run it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <fstream>
#include <sstream>
#include <thread>

#include "png_reader.h"
#include "run/AppConst.h"
#include "support/temp_dir.h"
#include "app/window/window_host.h"
#include "window_process.h"
#include "x11_driver.h"

namespace fs = std::filesystem;

namespace {

std::string read_text(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool wait_for_file(const fs::path& p, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (fs::exists(p)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return fs::exists(p);
}

#define NEED_A_DISPLAY(prefix)                                          \
    const auto prefix = display_prefix();                              \
    if (!prefix) GTEST_SKIP() << "no display and no xvfb-run"

}  // namespace

TEST(WindowRun, WithoutADisplayItSaysSoAndNamesHeadless) {
    TempDir dir;
    const auto r = run_game("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                            "--seconds 1 --data-dir '" + dir.str() + "'");
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(WindowRun, ScreenshotHasTheWindowsSize) {
    NEED_A_DISPLAY(prefix);
    TempDir dir;
    const struct {
        const char* window;
        int w, h;
    } cases[] = {{"--window 640x360", 640, 360}, {"", 1280, 720}, {"--window 320X480", 320, 480}};
    for (const auto& c : cases) {
        const fs::path shot = dir.path() / "shot.png";
        fs::remove(shot);
        const auto r = run_game(*prefix, "--screenshot '" + shot.string() + "' --seconds 1 " + c.window +
                                             " --data-dir '" + dir.str() + "'");
        ASSERT_EQ(r.exit_code, 0) << c.window << "\n" << r.output;
        const Image img = read_png(shot);
        ASSERT_TRUE(img.ok()) << c.window;
        EXPECT_EQ(img.w, c.w) << c.window;
        EXPECT_EQ(img.h, c.h) << c.window;
        EXPECT_EQ(img.at(img.w / 2, img.h / 2)[3], 255) << "a frame is opaque";
    }
}

TEST(WindowRun, TheFrameAtAGivenTimeIsTheSameEveryRun) {
    NEED_A_DISPLAY(prefix);
    TempDir dir;
    std::vector<uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        const fs::path shot = dir.path() / ("shot" + std::to_string(run) + ".png");
        const auto r = run_game(*prefix, "--screenshot '" + shot.string() +
                                             "' --seconds 2.5 --seed 11 --window 400x300 --data-dir '" +
                                             (dir.path() / std::to_string(run)).string() + "'");
        ASSERT_EQ(r.exit_code, 0) << r.output;
        const Image img = read_png(shot);
        ASSERT_TRUE(img.ok());
        if (run == 0) first = img.rgba;
        else EXPECT_TRUE(img.rgba == first) << "the frames differ";
    }
}

TEST(WindowRun, TheRunSceneAfterThreeSecondsShowsTheTubeSkinsColour) {
    NEED_A_DISPLAY(prefix);
    TempDir dir;
    const fs::path shot = dir.path() / "run.png";
    const auto r = run_game(*prefix, "--screenshot '" + shot.string() +
                                         "' --play endless --seconds 3 --seed 3 --window 640x360 --data-dir '" +
                                         dir.str() + "'");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const Image img = read_png(shot);
    ASSERT_TRUE(img.ok());
    // A fresh profile rides tube skin 1, whose colour the far end of the
    // tube fades into.
    const zel::Color tube = AppConst::m_bgColors[1];
    std::set<uint32_t> colours;
    int near_tube = 0;
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            const uint8_t* p = img.at(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            auto close = [](uint8_t v, float want) { return std::abs(v - want * 255.0f) <= 14.0f; };
            if (close(p[0], tube.r) && close(p[1], tube.g) && close(p[2], tube.b)) ++near_tube;
        }
    }
    EXPECT_GT(colours.size(), 500u) << "the frame is close to blank";
    EXPECT_GT(near_tube, img.w * img.h / 200) << "too little of the tube's colour";
}

TEST(WindowRun, AScreenshotThatCannotBeWrittenFails) {
    NEED_A_DISPLAY(prefix);
    TempDir dir;
    const auto r = run_game(*prefix, "--screenshot '" + (dir.path() / "no" / "such.png").string() +
                                         "' --window 320x240 --data-dir '" + dir.str() + "'");
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_FALSE(fs::exists(dir.path() / "no" / "such.png"));
}

#if ZELVRIN_TEST_X11
// Drives a live window through the X server: F12 twice, then the close
// button. Needs the display itself (scripts/test runs the tests on Xvfb).
TEST(WindowRun, F12SavesNumberedShotsAndClosingSavesTheProfile) {
    if (!has_display()) GTEST_SKIP() << "needs DISPLAY to talk to the window";
    TempDir dir;
    GameProcess game({"--play", "endless", "--window", "480x320", "--data-dir", dir.str()});
    XDriver x;
    ASSERT_TRUE(x.ok());
    const unsigned long win = x.find_window(game.pid(), 20);
    ASSERT_NE(win, 0u) << game.output();
    int w = 0, h = 0;
    ASSERT_TRUE(x.size_of(win, w, h));
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 320);

    ASSERT_TRUE(x.tap_key(win, "F12"));
    ASSERT_TRUE(wait_for_file(dir.path() / "screenshot-0001.png", 20)) << game.output();
    ASSERT_TRUE(x.tap_key(win, "F12"));
    ASSERT_TRUE(wait_for_file(dir.path() / "screenshot-0002.png", 20)) << game.output();
    const Image img = read_png(dir.path() / "screenshot-0001.png");
    EXPECT_EQ(img.w, 480);
    EXPECT_EQ(img.h, 320);

    ASSERT_TRUE(x.request_close(win));
    EXPECT_EQ(game.wait(20), 0) << game.output();
    // The run screen saves the profile when it is switched off at shutdown.
    EXPECT_NE(read_text(dir.path() / "prefs.json").find("SaveData"), std::string::npos) << game.output();
}

// A phone kills an app in the background at will: going there saves. A
// level waits for its first touch, so nothing else saves before the kill.
TEST(WindowRun, GoingToTheBackgroundSaves) {
    if (!has_display()) GTEST_SKIP() << "needs DISPLAY to talk to the window";
    TempDir dir;
    GameProcess game({"--play", "3", "--window", "320x240", "--data-dir", dir.str()});
    XDriver x;
    ASSERT_TRUE(x.ok());
    const unsigned long win = x.find_window(game.pid(), 20);
    ASSERT_NE(win, 0u) << game.output();
    const fs::path store = dir.path() / "prefs.json";
    EXPECT_EQ(read_text(store).find("SaveData"), std::string::npos) << "nothing saved before";
    ASSERT_TRUE(x.hide(win));
    bool saved = false;
    for (int i = 0; i < 200 && !saved; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        saved = read_text(store).find("SaveData") != std::string::npos;
    }
    EXPECT_TRUE(saved) << game.output();
}

// The back key on the menu asks whether to quit: "Keep playing" goes on
// without asking again, "Quit" shuts the game down. Disabled until the main
// menu hands its back key to the host activity ("doback").
TEST(WindowRun, DISABLED_BackKeyOnTheMenuAsksBeforeQuitting) {
    if (!has_display()) GTEST_SKIP() << "needs DISPLAY to talk to the window";
    TempDir dir;
    GameProcess game({"--window", "480x320", "--data-dir", dir.str()});
    XDriver x;
    ASSERT_TRUE(x.ok());
    const unsigned long win = x.find_window(game.pid(), 20);
    ASSERT_NE(win, 0u) << game.output();
    // The loading screen hands over to the menu after ten seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(11500));

    ASSERT_TRUE(x.tap_key(win, "Escape"));
    unsigned long box = x.find_dialog(win, 10);
    ASSERT_NE(box, 0u) << "no question\n" << game.output();
    ASSERT_TRUE(x.tap_key(box, "Escape"));  // keep playing
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(x.find_dialog(win, 0.2), 0u) << "asked again without the key";
    ASSERT_TRUE(game.running()) << "quit on no\n" << game.output();

    ASSERT_TRUE(x.tap_key(win, "Escape"));
    box = x.find_dialog(win, 10);
    ASSERT_NE(box, 0u) << "no second question\n" << game.output();
    ASSERT_TRUE(x.tap_key(box, "Return"));  // quit
    EXPECT_EQ(game.wait(20), 0) << game.output();
    EXPECT_NE(read_text(dir.path() / "prefs.json").find("SaveData"), std::string::npos) << game.output();
}
#endif

TEST(WindowRun, ADisplayThatDoesNotAnswerEndsWithTheHeadlessHint) {
    // A display number no X server listens on, named in DISPLAY.
    int n = 917;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
    TempDir dir;
    const auto r = run_game("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:" + std::to_string(n),
                            "--seconds 30 --data-dir '" + dir.str() + "'", 20);
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_NE(r.output.find("cannot open a window"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(WindowRun, OnlyDriversThatShowAWindowAreTaken) {
    for (const char* shown : {"x11", "wayland", "KMSDRM", "cocoa", "windows"})
        EXPECT_TRUE(app::window::driver_shows_a_window(shown)) << shown;
    for (const char* unseen : {"offscreen", "dummy", "evdev", ""}) EXPECT_FALSE(app::window::driver_shows_a_window(unseen)) << unseen;
    EXPECT_FALSE(app::window::driver_shows_a_window(nullptr));
}
