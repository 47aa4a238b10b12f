// The menu, its settings and help pages and the quit question, drawn
// offscreen at a landscape and a portrait size after the same taps a player
// makes, written as PNGs (into $ZELVRIN_SHOTS_DIR when set, else a
// temporary folder) and checked for what each must show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ads/AdsSetup.h"
#include "app/window/screenshot.h"
#include "content/Content.h"
#include "content/menu/MenuNames.h"
#include "content/menu/QuitQuestion.h"
#include "engine/EventsMgr.h"
#include "engine/base/Singleton.h"
#include "platform/prefs.h"
#include "platform/ui/ui_system.h"
#include "content_shots.h"
#include "render_fixture.h"
#include "run/GameManager.h"
#include "support/temp_dir.h"
#include "support/fresh_process.h"

namespace fs = std::filesystem;
using namespace render_test;

namespace {

namespace names = menu_names;

// Walks the real menu scene through its pages by taps and judges each page by how much of a region
// has a given colour. For each page, shot() draws the world, writes the PNG and returns the
// pixels, and share() counts the matching ones in a box given in fractions of the frame, so the
// same boxes serve both sizes. The test is one long sequence: each page opens from the state the
// last one left, so the order of taps and the frames() waits between them matter.
struct Size {
    int w, h;
    const char* tag;
};

// Share of the box's pixels (fractions of the frame, y from the bottom)
// that pass the test.
double share(const std::vector<uint8_t>& px, Size s, float x0, float y0, float x1, float y1,
             const std::function<bool(Rgba)>& test) {
    // Fractions become whole pixels by truncation: at 1280x720, x from 0.25 to 0.75 covers columns
    // 320 to 959, the upper bound being left out.
    int hit = 0, all = 0;
    for (int y = static_cast<int>(y0 * s.h); y < static_cast<int>(y1 * s.h); ++y)
        for (int x = static_cast<int>(x0 * s.w); x < static_cast<int>(x1 * s.w); ++x) {
            // The pixels come top row first while y counts from the bottom, so at height 720 y = 0
            // reads row 719.
            const size_t row = static_cast<size_t>(s.h - 1 - y);
            const uint8_t* p = &px[(row * s.w + static_cast<size_t>(x)) * 4];
            ++all;
            hit += test({p[0], p[1], p[2], p[3]});
        }
    // An empty box gives 0 instead of dividing by zero, which fails a "more than" check but would
    // pass a "less than" one.
    return all ? static_cast<double>(hit) / all : 0;
}

// All three bounds are strict, so the bottom bar's orange (250, 160, 50) just misses: its green is
// not above 160.
bool gold(Rgba c) { return c.r > 200 && c.g > 160 && c.b < 130; }
bool near(Rgba c, Rgba want, int tol = 24) { return close(c, want, tol); }
// Alpha stays 0 in these, which does no harm because close() compares only red, green and blue.
const Rgba kCard{36, 44, 72};
const Rgba kSoundOn{64, 190, 110};
const Rgba kSwitchOff{140, 146, 164};

class MenuShots : public ContentShots<::testing::TestWithParam<Size>> {
protected:
    // The context is asked for first because the skip returns from here, before a world or an
    // output folder is set up.
    void SetUp() override {
        if (!GlContext::get()) GTEST_SKIP() << GlContext::why_not();
        const Size s = GetParam();
        start_world(AdsMode::Offline, s.w, s.h);
        open_shots(s.w, s.h);
    }
    std::vector<uint8_t> shot(const std::string& name) {
        const Size s = GetParam();
        renderer.draw(*world, s.w, s.h);
        std::vector<uint8_t> px = renderer.read_pixels(s.w, s.h);
        EXPECT_TRUE(app::window::write_png(out / (name + "_" + s.tag + ".png"), s.w, s.h, px));
        return px;
    }
};

TEST_P(MenuShots, TheMenuAndEachOfItsPagesShowWhatTheyMust) {
    const Size s = GetParam();
    world->load_scene(names::kScene);
    frames(60);
    auto px = shot("menu");
    EXPECT_GT(share(px, s, 0.25f, 0.6f, 0.75f, 0.9f, gold), 0.05) << "the gold title";
    EXPECT_GT(share(px, s, 0.1f, 0.03f, 0.9f, 0.25f,
                    [](Rgba c) { return near(c, {60, 170, 240}, 30) || near(c, {250, 160, 50}, 30); }),
              0.02)
        << "the round buttons of the bottom bar";
    EXPECT_LT(share(px, s, 0, 0, 1, 1, [](Rgba c) { return c.r + c.g + c.b < 30; }), 0.05) << "a black frame";

    tap(names::kSettingsButton);
    frames(30);
    px = shot("settings");
    EXPECT_GT(share(px, s, 0.4f, 0.4f, 0.6f, 0.45f, [](Rgba c) { return near(c, kCard, 12); }), 0.3)
        << "the settings card in the middle";
    // The switches head the settings' list, high on a tall card.
    EXPECT_GT(share(px, s, 0.05f, 0.08f, 0.95f, 0.92f, [](Rgba c) { return near(c, kSoundOn, 20); }), 0.002)
        << "the sound switch on";

    tap("Settings/Sound");
    tap("Settings/Vibration");
    frames(5);
    // The box holds about 697,000 pixels at 1280x720, so "on" needs over some 1,390 green ones and
    // "off" allows fewer than about 350. The gap leaves room for stray blended pixels.
    px = shot("settings_off");
    EXPECT_LT(share(px, s, 0.05f, 0.08f, 0.95f, 0.92f, [](Rgba c) { return near(c, kSoundOn, 20); }), 0.0005)
        << "no green once sound is off";
    EXPECT_GT(share(px, s, 0.05f, 0.08f, 0.95f, 0.92f, [](Rgba c) { return near(c, kSwitchOff, 10); }), 0.004);
    // The taps must reach the stored settings too, not only the drawing of the switches.
    EXPECT_FALSE(GameManager::Instance().user().SoundState);
    EXPECT_FALSE(GameManager::Instance().user().YaoState);

    tap("Settings/Help");
    frames(30);
    // Next is tapped after the last page as well, so Close has to work from wherever that final
    // tap leads.
    for (int page = 0; page < names::kHelpPages; ++page) {
        px = shot("help" + std::to_string(page));
        EXPECT_GT(share(px, s, 0.4f, 0.45f, 0.6f, 0.6f, [](Rgba c) { return c.r + c.g + c.b > 120; }), 0.1)
            << "page " << page << ": a picture";
        tap("Help/Next");
        frames(20);
    }
    tap("Help/Close");
    frames(30);  // it shrinks away
    EXPECT_EQ(find("Help/Close"), nullptr) << "the help page is gone";
    tap("Settings/Back");
    frames(30);

    // The question is only looked at and never answered, so the callback can be empty.
    std::function<void(bool)> answer = [](bool) {};
    ASSERT_TRUE(content::AskQuitInGame(answer));
    frames(30);
    px = shot("quit");
    EXPECT_GT(share(px, s, 0.4f, 0.52f, 0.6f, 0.6f, [](Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; }),
              0.03)
        << "the question's white text";
    EXPECT_GT(share(px, s, 0.5f, 0.35f, 0.75f, 0.5f, [](Rgba c) { return near(c, kSoundOn, 30); }), 0.05)
        << "the green confirm";
}

// The tag's first character picks the name: "1280x720" starts with 1 and becomes Landscape,
// "720x1280" becomes Portrait.
INSTANTIATE_TEST_SUITE_P(Sizes, MenuShots,
                         ::testing::Values(Size{1280, 720, "1280x720"}, Size{720, 1280, "720x1280"}),
                         [](const auto& info) { return std::string(info.param.tag[0] == '1' ? "Landscape" : "Portrait"); });

}  // namespace
