/*
 * Checks the numbered names of saved frames and the PNG writer behind them. Names are formatted,
 * parsed back and continued from whatever a folder already holds, with a temporary folder for each
 * test that touches the disk. The writer takes a width, a height and RGBA bytes with the top row
 * first. Its output goes through a separate reader, so size and pixels are compared after a full
 * round trip.
 */
#include "app/window/screenshot.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/log.h"
#include "png_reader.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace app::window;

namespace {
void touch(const fs::path& p) { std::ofstream(p) << "x"; }
}  // namespace

TEST(ScreenshotNames, NumberedWithFourDigitsAtLeast) {
    EXPECT_EQ(screenshot_name(1), "screenshot-0001.png");
    EXPECT_EQ(screenshot_name(9999), "screenshot-9999.png");
    EXPECT_EQ(screenshot_name(12345), "screenshot-12345.png");
    // Four digits is the least and zero padding stops there, so 12 is too short and 01234 has a
    // zero too many. Letter case and the ending must match exactly, and a number too large for int
    // gives no value.
    const struct {
        const char* name;
        std::optional<int> number;
    } cases[] = {
        {"screenshot-0001.png", 1},    {"screenshot-0420.png", 420},   {"screenshot-12345.png", 12345},
        {"screenshot-12.png", std::nullopt},      {"screenshot-01234.png", std::nullopt},
        {"screenshot-00a1.png", std::nullopt},    {"screenshot-0001.jpg", std::nullopt},
        {"screenshot-0001.png.part", std::nullopt}, {"Screenshot-0001.png", std::nullopt},
        {"screenshot-.png", std::nullopt},        {"screenshot-9999999999.png", std::nullopt},
        {"prefs.json", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(screenshot_number(c.name), c.number) << c.name;
}

TEST(ScreenshotNames, NextIsOnePastTheHighest) {
    TempDir dir;
    EXPECT_EQ(next_screenshot_path(dir.path()), dir.path() / "screenshot-0001.png");
    touch(dir.path() / "screenshot-0001.png");
    touch(dir.path() / "screenshot-0007.png");  // a gap left by a deleted one stays a gap
    touch(dir.path() / "screenshot-0099.png.part");
    touch(dir.path() / "screenshot-500.png");
    touch(dir.path() / "prefs.json");
    // The highest taken number is this folder's 50, so 51 follows. The .part file with 99 and the
    // three-digit 500 do not count.
    fs::create_directories(dir.path() / "screenshot-0050.png");  // a folder of that name is taken too
    EXPECT_EQ(next_screenshot_path(dir.path()), dir.path() / "screenshot-0051.png");
    EXPECT_EQ(next_screenshot_path(dir.path() / "missing"), dir.path() / "missing" / "screenshot-0001.png");
}

TEST(ScreenshotFile, RoundTripsTopRowFirst) {
    TempDir dir;
    const int w = 3, h = 2;
    std::vector<uint8_t> px = {
        255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,  // top row: red, green, blue
        10, 20, 30, 255, 40, 50, 60, 128, 0, 0, 0, 0,    // bottom row
    };
    const fs::path file = dir.path() / "shot.png";
    ASSERT_TRUE(write_png(file, w, h, px));
    EXPECT_FALSE(fs::exists(dir.path() / "shot.png.part"));
    Image img = read_png(file);
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img.w, w);
    EXPECT_EQ(img.h, h);
    EXPECT_EQ(img.rgba, px);
}

TEST(ScreenshotFile, RefusesWrongSizesAndUnwritablePlaces) {
    TempDir dir;
    zel::log::Capture log;
    const std::vector<uint8_t> four(4 * 4, 7);
    // The buffer holds 16 bytes, enough for 2 by 2 pixels, while 3 by 1 needs 12. Each refusal
    // logs one error and leaves no file, not even a partial one.
    EXPECT_FALSE(write_png(dir.path() / "a.png", 3, 1, four));
    EXPECT_FALSE(write_png(dir.path() / "b.png", 0, 0, {}));
    EXPECT_FALSE(write_png(dir.path() / "no" / "such" / "c.png", 2, 2, four));
    EXPECT_EQ(log.count(zel::log::Level::Error), 3);
    EXPECT_TRUE(fs::is_empty(dir.path()));
    // An existing file is replaced whole.
    const fs::path file = dir.path() / "d.png";
    touch(file);
    ASSERT_TRUE(write_png(file, 2, 2, four));
    EXPECT_EQ(read_png(file).w, 2);
}
