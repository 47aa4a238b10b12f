// The program with a window, run as a player or a script would run it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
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

// The game on a display of its own, with the title probe on, and the hand
// that drives its window. Nothing else on that display takes its focus,
// covers it or answers its keys, so every key and click is sent once and a
// loss is the game's: no test here presses again.
class LiveGame {
public:
    // What the game says it has done, from its title.
    struct Probe {
        uint64_t frame = 0;
        double time = -1;  // the game's clock, seconds
        std::string scene;
    };

    bool has_display() const { return display_.ok(); }
    const std::string& display_problem() const { return display_.problem(); }

    // Use with ASSERT_NO_FATAL_FAILURE: starts the game and finds its window.
    void start(std::vector<std::string> args) {
        args.push_back("--test-title-probe");
        game_.emplace(args, display_.name());
        x_.emplace(display_.name().c_str());
        ASSERT_TRUE(x_->ok()) << "cannot talk to " << display_.name();
        win_ = x_->find_window(game_->pid(), 30);
        ASSERT_NE(win_, 0u) << game_->output();
    }

    GameProcess& game() { return *game_; }
    XDriver& x() { return *x_; }
    unsigned long win() const { return win_; }
    std::string output() const { return game_->output(); }

    Probe probe() {
        Probe p;
        const std::string title = x_->title(win_);
        unsigned long long frame = 0;
        char scene[64] = {};
        if (std::sscanf(title.c_str(), "Zelvrin frame=%llu time=%lf scene=%63s", &frame, &p.time, scene) == 3) {
            p.frame = frame;
            p.scene = scene;
        }
        return p;
    }

    // Share of the window's pixels in the box (fractions, y from the top)
    // near the colour; -1 when the window cannot be read.
    double share(float x0, float y0, float x1, float y1, int r, int g, int b) {
        int w = 0, h = 0;
        std::vector<unsigned char> rgb;
        if (!x_->capture(win_, w, h, rgb)) return -1;
        int hit = 0, all = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int px = static_cast<int>(x0 * w); px < static_cast<int>(x1 * w); ++px) {
                const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + px) * 3];
                ++all;
                hit += std::abs(p[0] - r) <= 14 && std::abs(p[1] - g) <= 14 && std::abs(p[2] - b) <= 14;
            }
        return all ? static_cast<double>(hit) / all : 0;
    }

    // Until the game's clock has gone on by seconds, however slowly the
    // machine draws its frames; false when the game stopped or stalled.
    bool game_ran(double seconds) {
        const double from = probe().time;
        return from >= 0 && until(kStall, [&] { return probe().time >= from + seconds; });
    }
    // Until the game shows the scene and its clock has reached at least
    // seconds.
    bool reached(const std::string& scene, double seconds = 0) {
        return until(kStall, [&] {
            const Probe p = probe();
            return p.scene == scene && p.time >= seconds;
        });
    }

    // Polls seen until it holds or the game looks stuck (the bound is there
    // for a game that stopped answering, not for timing anything).
    bool until(double bound_seconds, const std::function<bool()>& seen) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound_seconds);
        while (!seen()) {
            if (std::chrono::steady_clock::now() >= end || !game_->running()) return seen();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // Generous: a game on a machine with forty busy processes still draws a
    // few frames a second.
    static constexpr double kStall = 60;

private:
    VirtualDisplay display_;
    std::optional<GameProcess> game_;
    std::optional<XDriver> x_;
    unsigned long win_ = 0;
};

#define START_LIVE_GAME(live, ...)                                                \
    LiveGame live;                                                                \
    if (!live.has_display()) { GTEST_SKIP() << live.display_problem(); }          \
    ASSERT_NO_FATAL_FAILURE(live.start({__VA_ARGS__}))

// The menu at once (the loading screen has tests of its own): the gold
// title shows, then half a second of the game's clock lets it settle.
bool menu_shown(LiveGame& live) {
    return live.reached("MainMenuView") &&
           live.until(LiveGame::kStall, [&] { return live.share(0.3f, 0.15f, 0.7f, 0.35f, 255, 214, 90) > 0.05; }) &&
           live.game_ran(0.5);
}

// Canvas units to pixels in the 480 x 320 window the menu tests open.
const float kCanvasScale = std::sqrt((480.0f / 1280) * (320.0f / 720));

}  // namespace

// Drives a live window through the X server: F12, F12 again as soon as the
// first picture is on disk (the game may not have read the first release
// yet), a quick double tap that lands between two frames, then the close
// button. Every tap is a picture.
TEST(WindowRun, F12SavesNumberedShotsAndClosingSavesTheProfile) {
    TempDir dir;
    START_LIVE_GAME(live, "--play", "endless", "--window", "480x320", "--data-dir", dir.str());
    int w = 0, h = 0;
    ASSERT_TRUE(live.x().size_of(live.win(), w, h));
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 320);

    ASSERT_TRUE(live.x().tap_key(live.win(), "F12"));
    ASSERT_TRUE(live.until(LiveGame::kStall, [&] { return fs::exists(dir.path() / "screenshot-0001.png"); }))
        << live.output();
    ASSERT_TRUE(live.x().tap_key(live.win(), "F12"));
    ASSERT_TRUE(live.until(LiveGame::kStall, [&] { return fs::exists(dir.path() / "screenshot-0002.png"); }))
        << live.output();
    ASSERT_TRUE(live.x().tap_key(live.win(), "F12", 5));
    ASSERT_TRUE(live.x().tap_key(live.win(), "F12", 5));
    ASSERT_TRUE(live.until(LiveGame::kStall, [&] { return fs::exists(dir.path() / "screenshot-0004.png"); }))
        << live.output();
    const Image img = read_png(dir.path() / "screenshot-0001.png");
    EXPECT_EQ(img.w, 480);
    EXPECT_EQ(img.h, 320);

    ASSERT_TRUE(live.x().request_close(live.win()));
    EXPECT_EQ(live.game().wait(LiveGame::kStall), 0) << live.output();
    // The run screen saves the profile when it is switched off at shutdown.
    EXPECT_NE(read_text(dir.path() / "prefs.json").find("SaveData"), std::string::npos) << live.output();
}

// F3 shows the frame-rate counter over a level waiting for its first touch
// (a still picture) and hides it again.
TEST(WindowRun, F3ShowsAndHidesTheFrameRate) {
    TempDir dir;
    START_LIVE_GAME(live, "--play", "1", "--window", "480x320", "--data-dir", dir.str());
    auto shot = [&](int n, bool toggle) {
        if (toggle) {
            EXPECT_TRUE(live.x().tap_key(live.win(), "F3"));
        }
        EXPECT_TRUE(live.x().tap_key(live.win(), "F12"));
        const fs::path p = dir.path() / ("screenshot-000" + std::to_string(n) + ".png");
        // Written under another name and renamed, so it is whole once seen.
        EXPECT_TRUE(live.until(LiveGame::kStall, [&] { return fs::exists(p); })) << live.output();
        return read_png(p);
    };
    // The first frames may still show the camera's default background.
    ASSERT_TRUE(live.reached("MainView", 1.5)) << live.output();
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
    ASSERT_TRUE(live.x().request_close(live.win()));
    EXPECT_EQ(live.game().wait(LiveGame::kStall), 0) << live.output();
}

// A phone kills an app in the background at will: going there saves. A
// level waits for its first touch, so nothing else saves before the kill.
TEST(WindowRun, GoingToTheBackgroundSaves) {
    TempDir dir;
    START_LIVE_GAME(live, "--play", "3", "--window", "320x240", "--data-dir", dir.str());
    const fs::path store = dir.path() / "prefs.json";
    ASSERT_TRUE(live.reached("MainView")) << live.output();
    EXPECT_EQ(read_text(store).find("SaveData"), std::string::npos) << "nothing saved before";
    ASSERT_TRUE(live.x().hide(live.win()));
    EXPECT_TRUE(live.until(LiveGame::kStall, [&] { return read_text(store).find("SaveData") != std::string::npos; }))
        << live.output();
}

// The back key on the menu asks whether to quit: "Keep playing" goes on
// without asking again, "Quit" shuts the game down.
TEST(WindowRun, BackKeyOnTheMenuAsksBeforeQuitting) {
    TempDir dir;
    START_LIVE_GAME(live, "--test-start-at-menu", "--window", "480x320", "--data-dir", dir.str());
    // The question is the game's own dialog: its dark card in the middle.
    auto card = [&] { return live.share(0.35f, 0.3f, 0.65f, 0.4f, 36, 44, 72); };
    auto shown = [&](bool yes) { return live.until(LiveGame::kStall, [&] { return yes ? card() > 0.3 : card() < 0.1; }); };
    ASSERT_TRUE(menu_shown(live)) << live.output();
    ASSERT_LT(card(), 0.1) << "a card before the key";

    ASSERT_TRUE(live.x().tap_key(live.win(), "Escape"));
    ASSERT_TRUE(shown(true)) << "no question\n" << live.output();
    EXPECT_EQ(live.x().find_dialog(live.win(), 0.2), 0u) << "asked in a system box";
    ASSERT_TRUE(live.x().tap_key(live.win(), "Escape"));  // keep playing
    EXPECT_TRUE(shown(false)) << "the back key did not close the question";
    ASSERT_TRUE(live.game_ran(1.5)) << live.output();
    EXPECT_LT(card(), 0.1) << "asked again without the key";
    ASSERT_TRUE(live.game().running()) << "quit on no\n" << live.output();

    ASSERT_TRUE(live.x().tap_key(live.win(), "Escape"));
    ASSERT_TRUE(shown(true)) << "no second question\n" << live.output();
    // The card pops in (grows past its size and settles, some 0.3 s of the
    // game's clock); a click before that may miss a button still moving.
    ASSERT_TRUE(live.game_ran(0.5)) << live.output();
    // "Yes", right of the middle under the question, in canvas units
    // (140, -100) at this window's scale.
    ASSERT_TRUE(live.x().click(live.win(), static_cast<int>(240 + 140 * kCanvasScale),
                               static_cast<int>(160 + 100 * kCanvasScale)));
    EXPECT_EQ(live.game().wait(LiveGame::kStall), 0) << live.output();
    EXPECT_NE(read_text(dir.path() / "prefs.json").find("SaveData"), std::string::npos) << live.output();
}

// A run in a live window: Escape pauses it under the pause panel's card and
// resumes it, and the window losing the keyboard pauses it again.
TEST(WindowRun, EscapeAndALostFocusPauseARun) {
    TempDir dir;
    START_LIVE_GAME(live, "--play", "endless", "--window", "480x320", "--data-dir", dir.str());
    // The card's left margin, beside its buttons.
    auto card = [&] { return live.share(0.33f, 0.32f, 0.36f, 0.68f, 36, 44, 72); };
    auto paused = [&](bool yes) {
        return live.until(LiveGame::kStall, [&] { return yes ? card() > 0.6 : card() < 0.1; });
    };
    ASSERT_TRUE(live.reached("MainView", 1.5)) << live.output();
    ASSERT_TRUE(live.x().tap_key(live.win(), "Escape"));
    ASSERT_TRUE(paused(true)) << "no pause\n" << live.output();
    ASSERT_TRUE(live.x().tap_key(live.win(), "Escape"));
    ASSERT_TRUE(paused(false)) << "no resume\n" << live.output();
    ASSERT_TRUE(live.x().drop_focus(live.win()));
    EXPECT_TRUE(paused(true)) << "a lost focus did not pause\n" << live.output();
    ASSERT_TRUE(live.x().request_close(live.win()));
    EXPECT_EQ(live.game().wait(LiveGame::kStall), 0) << live.output();
}

// A press held for a quarter of a second, some fifteen frames, with the
// settings page open: the page closes and that is all. Were the key seen
// held in each of those frames, the menu's rule would close the page and
// then ask to quit.
TEST(WindowRun, OneBackKeyPressClosesTheOpenPageOnly) {
    TempDir dir;
    START_LIVE_GAME(live, "--test-start-at-menu", "--window", "480x320", "--data-dir", dir.str());
    ASSERT_TRUE(menu_shown(live)) << live.output();
    // Both the settings card and the quit question are the dark card colour
    // across the middle of the window.
    auto card = [&] { return live.share(0.35f, 0.3f, 0.65f, 0.4f, 36, 44, 72); };
    // The settings button, last on the bottom bar, in canvas units (258, 137
    // up) at this window's scale.
    ASSERT_TRUE(live.x().click(live.win(), static_cast<int>(240 + 258 * kCanvasScale),
                               static_cast<int>(320 - 137 * kCanvasScale)));
    ASSERT_TRUE(live.until(LiveGame::kStall, [&] { return card() > 0.3; }))
        << "the settings page did not open\n" << live.output();
    ASSERT_TRUE(live.game_ran(0.5)) << live.output();  // its pop-in settles

    ASSERT_TRUE(live.x().tap_key(live.win(), "Escape", 250));
    EXPECT_TRUE(live.until(LiveGame::kStall, [&] { return card() < 0.1; })) << "the page stayed";
    ASSERT_TRUE(live.game_ran(1.5)) << live.output();
    EXPECT_LT(card(), 0.1) << "the same press asked to quit";
    EXPECT_TRUE(live.game().running()) << live.output();
}

// The mouse wheel over the shop's grid scrolls the items and nothing else.
TEST(WindowRun, TheWheelScrollsTheShopsGrid) {
    TempDir dir;
    START_LIVE_GAME(live, "--test-start-at-menu", "--window", "480x320", "--data-dir", dir.str());
    ASSERT_TRUE(menu_shown(live)) << live.output();
    // The shop button, second on the bottom bar: 86 canvas units left of the
    // middle, 137 up.
    // The shop's card is the dark card colour round its tabs.
    auto card = [&] { return live.share(0.1f, 0.06f, 0.25f, 0.2f, 36, 44, 72); };
    ASSERT_TRUE(live.x().click(live.win(), static_cast<int>(240 - 86 * kCanvasScale),
                               static_cast<int>(320 - 137 * kCanvasScale)));
    ASSERT_TRUE(live.until(LiveGame::kStall, [&] { return card() > 0.3; })) << "the shop did not open\n"
                                                                           << live.output();
    ASSERT_TRUE(live.game_ran(0.8)) << live.output();  // its grid settles

    int w = 0, h = 0;
    std::vector<unsigned char> before, after;
    ASSERT_TRUE(live.x().capture(live.win(), w, h, before));
    ASSERT_TRUE(live.x().wheel(live.win(), 240, static_cast<int>(0.55f * 320), -3));
    ASSERT_TRUE(live.game_ran(0.8)) << live.output();  // the scroll eases out
    ASSERT_TRUE(live.x().capture(live.win(), w, h, after));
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
    EXPECT_TRUE(live.game().running()) << live.output();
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
