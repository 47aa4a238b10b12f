// One game per data folder, with a window on either side: a second start is
// refused before it touches the folder, with the message where the player
// sees it.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/background_game.h"
#include "support/temp_dir.h"
#include "window_process.h"
#include "x11_driver.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRefused = "Zelvrin is already running";

}  // namespace

TEST(WindowRun, AWindowStartedBesideARunningGameIsRefused) {
    const auto prefix = display_prefix();
    if (!prefix) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir data, logs;
    BackgroundGame first({"--headless", "--autoplay", "--seconds", "1000000", "--data-dir", data.str()}, logs.path());
    ASSERT_TRUE(wait_until(first, [&] { return holds_folder(data.path(), first.pid()); })) << first.output();

    // A scripted window never waits on a box: it says so and ends.
    const fs::path shot = logs.path() / "shot.png";
    const ProcessResult scripted =
        run_game(*prefix, "--screenshot '" + shot.string() + "' --seconds 1 --data-dir '" + data.str() + "'");
    EXPECT_EQ(scripted.exit_code, 4) << scripted.output;
    EXPECT_NE(scripted.output.find(kRefused), std::string::npos) << scripted.output;
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_FALSE(fs::exists(data.path() / "zelvrin.old.log")) << "the refused start rotated the first one's log";

#if ZELVRIN_TEST_X11
    // A player's start shows the message in a box of its own; its OK ends
    // it. On a display of its own, so no other test's window takes the key.
    VirtualDisplay display;
    if (!display.ok()) return;
    GameProcess player({"--data-dir", data.str()}, display.name());
    XDriver x(display.name().c_str());
    ASSERT_TRUE(x.ok());
    const unsigned long box = x.find_box("Zelvrin", 30);
    ASSERT_NE(box, 0u) << player.output();
    EXPECT_TRUE(player.running()) << "the box did not wait for the player";
    ASSERT_TRUE(x.tap_key(box, "Return"));
    EXPECT_EQ(player.wait(60), 4) << player.output();
    EXPECT_NE(player.output().find(kRefused), std::string::npos) << player.output();
#endif
    EXPECT_TRUE(first.running()) << first.output();
}

#if ZELVRIN_TEST_X11
TEST(WindowRun, AHeadlessStartBesideAWindowIsRefused) {
    VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.problem();
    TempDir data;
    GameProcess window({"--window", "480x320", "--data-dir", data.str()}, display.name());
    XDriver x(display.name().c_str());
    ASSERT_TRUE(x.ok());
    ASSERT_NE(x.find_window(window.pid(), 30), 0u) << window.output();
    const ProcessResult second = run_game("", "--headless --seconds 1 --data-dir '" + data.str() + "'");
    EXPECT_EQ(second.exit_code, 4) << second.output;
    EXPECT_NE(second.output.find(kRefused), std::string::npos) << second.output;
    EXPECT_TRUE(window.running()) << window.output();
}
#endif
