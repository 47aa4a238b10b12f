// zelvrin --script in a window: the same scenario as headless, and its shots
// are pictures of the frames it asked for, in the folder it was given.
#include <gtest/gtest.h>

#include <fstream>

#include "png_reader.h"
#include "support/temp_dir.h"
#include "window_process.h"

namespace fs = std::filesystem;

// Each test writes a short script into its own temporary folder, hands it to the game through
// run_game, and judges the run by its exit code and captured output, here also by the pictures it
// leaves. Without a display prefix there is nothing to run the window on, so the test skips.
TEST(WindowScript, TapsThroughTheFailPanelAndTakesShots) {
    const auto prefix = display_prefix();
    if (!prefix) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const fs::path script = dir.path() / "fail.txt";
    // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
    // and closed before the game opens it.
    std::ofstream(script) << "wait 12\n"
                             "expect Fail active\n"
                             "shot fail.png\n"
                             "tap Fail/ZhuanPanBtn\n"
                             "wait 0.5\n"
                             "expect Wheel active\n"
                             "shot wheel.png\n";
    // Script and data sit beside this folder, not in it, because the last check counts its entries
    // and expects just the two shots.
    fs::create_directories(dir.path() / "shots");
    // A window draws a fresh seed unless it is given one; this one's
    // unsteered run crashes within the first twelve seconds.
    const auto r = run_game(*prefix, "--play endless --seed 1 --window 640x360 --ads instant --script '" + script.string() +
                                         "' --shot-dir '" + (dir.path() / "shots").string() + "' --data-dir '" +
                                         (dir.path() / "data").string() + "'",
                            90);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("\"shots\""), std::string::npos) << r.output;
    const Image fail = read_png(dir.path() / "shots" / "fail.png");
    const Image wheel = read_png(dir.path() / "shots" / "wheel.png");
    // Fatal, so that the size and pixel checks below never judge a picture that failed to load.
    ASSERT_TRUE(fail.ok());
    ASSERT_TRUE(wheel.ok());
    EXPECT_EQ(fail.w, 640);
    EXPECT_EQ(fail.h, 360);
    // Compares whole pixel buffers: one differing byte passes, so this shows that the frame
    // changed, not what it shows.
    EXPECT_NE(fail.rgba, wheel.rgba) << "the wheel replaced the fail panel between the two shots";
    // Nothing else was written next to the shots.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "shots"), fs::directory_iterator{}), 2);
}

TEST(WindowScript, AFailedExpectationExitsOneWithItsLine) {
    const auto prefix = display_prefix();
    if (!prefix) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const fs::path script = dir.path() / "s.txt";
    std::ofstream(script) << "wait 0.2\nexpect Fail active\n";
    const auto r = run_game(*prefix, "--play endless --window 640x360 --script '" + script.string() + "' --data-dir '" +
                                         dir.str() + "'");
    EXPECT_EQ(r.exit_code, 1) << r.output;
    // The expect is the script's second line, hence ":2:". A substring search also matches when a
    // folder path precedes the file name.
    EXPECT_NE(r.output.find("s.txt:2: expect Fail active: found it inactive"), std::string::npos) << r.output;
}

TEST(WindowScript, TheQuitQuestionIsTheGamesOwnDialog) {
    const auto prefix = display_prefix();
    if (!prefix) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const fs::path script = dir.path() / "quit.txt";
    // At the menu at once: the loading screen would add ten seconds at the
    // display's pace.
    std::ofstream(script) << "wait 0.5\nkey Escape\nwait 0.5\nexpect TipsDialog active\ntap TipsDialog/sure\n";
    const auto r = run_game(*prefix, "--test-start-at-menu --window 640x360 --script '" + script.string() +
                                         "' --data-dir '" + dir.str() + "'",
                            90);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("\"passed\":true"), std::string::npos) << r.output;
}
