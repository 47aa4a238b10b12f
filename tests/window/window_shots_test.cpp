// Frames of the run as a player sees them, taken by the program itself
// through --screenshot and checked for what each moment must show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "png_reader.h"
#include "support/temp_dir.h"
#include "window_process.h"

namespace fs = std::filesystem;

namespace {

struct Region {
    float x0, y0, x1, y1;  // fractions of the frame, y from the top
};

// Share of the region's pixels within tol of the colour (0..255 per channel).
double share_near(const Image& img, Region r, int cr, int cg, int cb, int tol) {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(r.y0 * img.h); y < static_cast<int>(r.y1 * img.h); ++y)
        for (int x = static_cast<int>(r.x0 * img.w); x < static_cast<int>(r.x1 * img.w); ++x) {
            const uint8_t* p = img.at(x, y);
            ++all;
            hits += std::abs(p[0] - cr) <= tol && std::abs(p[1] - cg) <= tol && std::abs(p[2] - cb) <= tol;
        }
    return all ? static_cast<double>(hits) / all : 0;
}

// Share of the region's pixels of a warm, saturated colour (gold to orange).
double share_warm(const Image& img, Region r) {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(r.y0 * img.h); y < static_cast<int>(r.y1 * img.h); ++y)
        for (int x = static_cast<int>(r.x0 * img.w); x < static_cast<int>(r.x1 * img.w); ++x) {
            const uint8_t* p = img.at(x, y);
            ++all;
            hits += p[0] >= 200 && p[1] >= 90 && p[2] <= 90;
        }
    return all ? static_cast<double>(hits) / all : 0;
}

size_t colour_count(const Image& img) {
    std::set<uint32_t> colours;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const uint8_t* p = img.at(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    return colours.size();
}

struct Shot {
    const char* name;
    const char* args;
    std::function<void(const Image&)> check;
};

}  // namespace

TEST(WindowShots, TheRunAsAPlayerSeesIt) {
    // A display of its own: on the suite's shared one, with other tests'
    // windows coming and going, the level shot once came out without its
    // run (few colours, no badges) in a whole loaded run.
    VirtualDisplay x;
    if (!x.ok() && x.problem().find("not installed") != std::string::npos) GTEST_SKIP() << x.problem();
    ASSERT_TRUE(x.ok()) << x.problem();
    const std::optional<std::string> prefix = "env -u WAYLAND_DISPLAY DISPLAY=" + x.name();
    const Shot shots[] = {
        {"endless ridden by the bot", "--play endless --autoplay --seconds 6",
         [](const Image& img) {
             EXPECT_GT(colour_count(img), 2000u) << "a lit tube with traps has many shades";
             // The ball rides low in the middle of the screen, a solid body
             // in front of the tube.
             EXPECT_LT(share_near(img, {0.0f, 0.0f, 1.0f, 1.0f}, 0, 0, 0, 8), 0.05) << "black frame";
         }},
        {"a level waiting for the first touch", "--play 3 --seconds 2",
         [](const Image& img) {
             EXPECT_GT(share_near(img, {0.3f, 0.25f, 0.7f, 0.35f}, 255, 255, 255, 30), 0.03)
                 << "the start hint's white text";
         }},
        {"a level ridden by the bot", "--play 12 --autoplay --seconds 9",
         [](const Image& img) {
             EXPECT_GT(colour_count(img), 2000u);
             EXPECT_GT(share_warm(img, {0.25f, 0.0f, 0.75f, 0.12f}), 0.04)
                 << "the level badges of the progress bar";
         }},
        {"the fail panel after a crash", "--play endless --seconds 12",
         [](const Image& img) {
             EXPECT_GT(share_near(img, {0.3f, 0.15f, 0.7f, 0.85f}, 36, 44, 72, 12), 0.25) << "the panel's card";
             EXPECT_GT(share_near(img, {0.38f, 0.5f, 0.62f, 0.65f}, 76, 200, 96, 40), 0.05) << "the green revive";
         }},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        TempDir dir;
        const fs::path file = dir.path() / "shot.png";
        const auto r = run_game(*prefix, "--screenshot '" + file.string() + "' " + s.args +
                                             " --seed 5 --window 640x360 --data-dir '" + dir.str() + "'");
        ASSERT_EQ(r.exit_code, 0) << r.output;
        const Image img = read_png(file);
        ASSERT_TRUE(img.ok());
        s.check(img);
    }
}
