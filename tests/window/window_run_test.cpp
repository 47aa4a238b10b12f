// The program with a window, run as a player or a script would run it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "png_reader.h"
#include "run/AppConst.h"
#include "support/read_text.h"
#include "support/temp_dir.h"
#include "app/window/window_host.h"
#include "window_process.h"
#include "x11_driver.h"

namespace fs = std::filesystem;

namespace {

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
namespace {

// Share of the window's pixels in the box (fractions, y from the top) near
// the colour; -1 when the window cannot be read.
double window_share(XDriver& x, unsigned long win, float x0, float y0, float x1, float y1, int r, int g, int b) {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    if (!x.capture(win, w, h, rgb)) return -1;
    int hit = 0, all = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
        for (int px = static_cast<int>(x0 * w); px < static_cast<int>(x1 * w); ++px) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + px) * 3];
            ++all;
            hit += std::abs(p[0] - r) <= 14 && std::abs(p[1] - g) <= 14 && std::abs(p[2] - b) <= 14;
        }
    return all ? static_cast<double>(hit) / all : 0;
}

// A busy machine may draw fewer frames than it should, so every wait is
// for what the player would see.
bool until(double seconds, const std::function<bool()>& seen) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!seen() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return seen();
}

// A click lost to another test's window on the same display is made again,
// up to three times, until seen holds.
bool click_until(XDriver& x, unsigned long win, int px, int py, const std::function<bool()>& seen) {
    for (int tries = 0; tries < 3; ++tries)
        if (x.click(win, px, py) && until(5, seen)) return true;
    return false;
}

// The game's window, found on the display by the game's process.
void find_game_window(GameProcess& game, XDriver& x, unsigned long& win) {
    ASSERT_TRUE(x.ok());
    win = x.find_window(game.pid(), 20);
    ASSERT_NE(win, 0u) << game.output();
}

// The loading screen hands over to the menu after ten seconds: the gold
// title shows, and half a second later the menu has settled.
bool menu_shown(XDriver& x, unsigned long win) {
    const bool shown =
        until(40, [&] { return window_share(x, win, 0.3f, 0.15f, 0.7f, 0.35f, 255, 214, 90) > 0.05; });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return shown;
}

// Canvas units to pixels in the 480 x 320 window the menu tests open.
const float kCanvasScale = std::sqrt((480.0f / 1280) * (320.0f / 720));

}  // namespace

// Drives a live window through the X server: F12 twice, then the close
// button. Needs the display itself (scripts/test runs the tests on Xvfb).
TEST(WindowRun, F12SavesNumberedShotsAndClosingSavesTheProfile) {
    if (!has_display()) GTEST_SKIP() << "needs DISPLAY to talk to the window";
    TempDir dir;
    GameProcess game({"--play", "endless", "--window", "480x320", "--data-dir", dir.str()});
    XDriver x;
    unsigned long win = 0;
    ASSERT_NO_FATAL_FAILURE(find_game_window(game, x, win));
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

// F3 shows the frame-rate counter over a level waiting for its first touch
// (a still picture) and hides it again.
TEST(WindowRun, F3ShowsAndHidesTheFrameRate) {
    if (!has_display()) GTEST_SKIP() << "needs DISPLAY to talk to the window";
    TempDir dir;
    GameProcess game({"--play", "1", "--window", "480x320", "--data-dir", dir.str()});
    XDriver x;
    unsigned long win = 0;
    ASSERT_NO_FATAL_FAILURE(find_game_window(game, x, win));
    auto shot = [&](int n, bool toggle) {
        if (toggle) x.tap_key(win, "F3");
        x.tap_key(win, "F12");
        const fs::path p = dir.path() / ("screenshot-000" + std::to_string(n) + ".png");
        EXPECT_TRUE(wait_for_file(p, 20)) << game.output();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return read_png(p);
    };
    // The first frames may still show the camera's default background.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const Image plain = shot(1, false);
    const Image counted = shot(2, true);
    const Image hidden = shot(3, true);
    ASSERT_TRUE(plain.ok() && counted.ok() && hidden.ok());
    // Pixels of the top-left corner where the label sits (left of the level
    // bar's badge) unlike the plain shot's.
    auto changed = [&](const Image& img) {
        int n = 0;
        for (int y = 0; y < 34; ++y)
            for (int x0 = 0; x0 < 118; ++x0)
                for (int k = 0; k < 3; ++k)
                    if (std::abs(img.at(x0, y)[k] - plain.at(x0, y)[k]) > 60) {
                        ++n;
                        break;
                    }
        return n;
    };
    EXPECT_GT(changed(counted), 60);
    EXPECT_LT(changed(hidden), 5);
    ASSERT_TRUE(x.request_close(win));
    EXPECT_EQ(game.wait(20), 0) << game.output();
}

// A phone kills an app in the background at will: going there saves. A
// level waits for its first touch, so nothing else saves before the kill.
TEST(WindowRun, GoingToTheBackgroundSaves) {
    if (!has_display()) GTEST_SKIP() << "needs DISPLAY to talk to the window";
    TempDir dir;
    GameProcess game({"--play", "3", "--window", "320x240", "--data-dir", dir.str()});
    XDriver x;
    unsigned long win = 0;
    ASSERT_NO_FATAL_FAILURE(find_game_window(game, x, win));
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
TEST(WindowRun, BackKeyOnTheMenuAsksBeforeQuitting) {
    if (!has_display()) GTEST_SKIP() << "needs DISPLAY to talk to the window";
    TempDir dir;
    GameProcess game({"--window", "480x320", "--data-dir", dir.str()});
    XDriver x;
    unsigned long win = 0;
    ASSERT_NO_FATAL_FAILURE(find_game_window(game, x, win));
    // The question is the game's own dialog: its dark card in the middle.
    auto card = [&] { return window_share(x, win, 0.35f, 0.3f, 0.65f, 0.4f, 36, 44, 72); };
    ASSERT_TRUE(menu_shown(x, win)) << game.output();
    auto settle = [&](bool shown) { return until(10, [&] { return shown ? card() > 0.3 : card() < 0.1; }); };
    // Other window tests on the same display may take the keyboard focus
    // for a moment and the key with it; a press that changed nothing is
    // made again, which cannot ask twice.
    auto ask = [&] {
        for (int tries = 0; tries < 3; ++tries) {
            if (!x.tap_key(win, "Escape")) return false;
            if (settle(true)) return true;
        }
        return false;
    };
    ASSERT_LT(card(), 0.1) << "a card before the key";

    ASSERT_TRUE(ask()) << "no question\n" << game.output();
    EXPECT_EQ(x.find_dialog(win, 0.2), 0u) << "asked in a system box";
    bool closed = false;  // keep playing
    for (int tries = 0; tries < 3 && !closed; ++tries) closed = x.tap_key(win, "Escape") && settle(false);
    EXPECT_TRUE(closed) << "the back key did not close the question";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_LT(card(), 0.1) << "asked again without the key";
    ASSERT_TRUE(game.running()) << "quit on no\n" << game.output();

    ASSERT_TRUE(ask()) << "no second question\n" << game.output();
    // "Yes", right of the middle under the question, in canvas units
    // (140, -100) at this window's scale.
    // A click lost to another test's window on the same display is made again.
    for (int tries = 0; tries < 3 && game.running(); ++tries) {
        ASSERT_TRUE(x.click(win, static_cast<int>(240 + 140 * kCanvasScale),
                            static_cast<int>(160 + 100 * kCanvasScale)));
        until(4, [&] { return !game.running(); });
    }
    EXPECT_EQ(game.wait(20), 0) << game.output();
    EXPECT_NE(read_text(dir.path() / "prefs.json").find("SaveData"), std::string::npos) << game.output();
}
// A run in a live window: Escape pauses it under the pause panel's card and
// resumes it, and the window losing the keyboard pauses it again.
TEST(WindowRun, EscapeAndALostFocusPauseARun) {
    if (!has_display()) GTEST_SKIP() << "needs DISPLAY to talk to the window";
    TempDir dir;
    GameProcess game({"--play", "endless", "--window", "480x320", "--data-dir", dir.str()});
    XDriver x;
    unsigned long win = 0;
    ASSERT_NO_FATAL_FAILURE(find_game_window(game, x, win));
    // The card's left margin, beside its buttons.
    auto card = [&] { return window_share(x, win, 0.33f, 0.32f, 0.36f, 0.68f, 36, 44, 72); };
    // Another test's window may take the keyboard meanwhile, which pauses
    // the run by itself: each step is pressed until the picture shows it.
    auto press_until = [&](bool paused) {
        for (int tries = 0; tries < 3; ++tries) {
            if (!x.tap_key(win, "Escape")) return false;
            if (until(5, [&] { return paused ? card() > 0.6 : card() < 0.1; })) return true;
        }
        return false;
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(press_until(true)) << "no pause\n" << game.output();
    ASSERT_TRUE(press_until(false)) << "no resume\n" << game.output();
    ASSERT_TRUE(x.drop_focus(win));
    EXPECT_TRUE(until(5, [&] { return card() > 0.6; })) << "a lost focus did not pause\n" << game.output();
    ASSERT_TRUE(x.request_close(win));
    EXPECT_EQ(game.wait(20), 0) << game.output();
}

// A press held for a quarter of a second, some fifteen frames, with the
// settings page open: the page closes and that is all. Were the key seen
// held in each of those frames, the menu's rule would close the page and
// then ask to quit.
TEST(WindowRun, OneBackKeyPressClosesTheOpenPageOnly) {
    if (!has_display()) GTEST_SKIP() << "needs DISPLAY to talk to the window";
    TempDir dir;
    GameProcess game({"--window", "480x320", "--data-dir", dir.str()});
    XDriver x;
    unsigned long win = 0;
    ASSERT_NO_FATAL_FAILURE(find_game_window(game, x, win));
    ASSERT_TRUE(menu_shown(x, win)) << game.output();
    // Both the settings card and the quit question are the dark card colour
    // across the middle of the window.
    auto card = [&] { return window_share(x, win, 0.35f, 0.3f, 0.65f, 0.4f, 36, 44, 72); };
    // The settings button, right of the middle on the bottom bar, in canvas
    // units (230, 137 up) at this window's scale.
    const bool opened = click_until(x, win, static_cast<int>(240 + 230 * kCanvasScale),
                                    static_cast<int>(320 - 137 * kCanvasScale), [&] { return card() > 0.3; });
    ASSERT_TRUE(opened) << "the settings page did not open\n" << game.output();

    ASSERT_TRUE(x.tap_key(win, "Escape", 250));
    EXPECT_TRUE(until(5, [&] { return card() < 0.1; })) << "the page stayed";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_LT(card(), 0.1) << "the same press asked to quit";
    EXPECT_TRUE(game.running()) << game.output();
}
// The mouse wheel over the shop's grid scrolls the items and nothing else.
TEST(WindowRun, TheWheelScrollsTheShopsGrid) {
    if (!has_display()) GTEST_SKIP() << "needs DISPLAY to talk to the window";
    TempDir dir;
    GameProcess game({"--window", "480x320", "--data-dir", dir.str()});
    XDriver x;
    unsigned long win = 0;
    ASSERT_NO_FATAL_FAILURE(find_game_window(game, x, win));
    ASSERT_TRUE(menu_shown(x, win)) << game.output();
    // The shop button, in the middle of the bottom bar, 137 canvas units up.
    // The shop's card is the dark card colour round its tabs.
    auto card = [&] { return window_share(x, win, 0.1f, 0.06f, 0.25f, 0.2f, 36, 44, 72); };
    const bool opened =
        click_until(x, win, 240, static_cast<int>(320 - 137 * kCanvasScale), [&] { return card() > 0.3; });
    ASSERT_TRUE(opened) << "the shop did not open\n" << game.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));

    int w = 0, h = 0;
    std::vector<unsigned char> before, after;
    ASSERT_TRUE(x.capture(win, w, h, before));
    ASSERT_TRUE(x.wheel(win, 240, static_cast<int>(0.55f * 320), -3));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(x.capture(win, w, h, after));
    // The share of pixels that changed in a band of the window, by fractions from its top left.
    auto changed = [&](float y0, float y1) {
        int n = 0, all = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int px = static_cast<int>(0.15f * w); px < static_cast<int>(0.85f * w); ++px) {
                const size_t i = (static_cast<size_t>(y) * w + px) * 3;
                ++all;
                n += std::abs(before[i] - after[i]) + std::abs(before[i + 1] - after[i + 1]) +
                         std::abs(before[i + 2] - after[i + 2]) > 30;
            }
        return all ? static_cast<double>(n) / all : 0;
    };
    EXPECT_GT(changed(0.32f, 0.76f), 0.2) << "the grid did not move";
    EXPECT_LT(changed(0.08f, 0.2f), 0.02) << "the tabs moved too";
    EXPECT_TRUE(game.running()) << game.output();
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
