#include "app/window/window_rules.h"

#include <gtest/gtest.h>

using namespace app::window;

namespace {
std::string str(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }
}  // namespace

TEST(WindowSize, FitsTheDisplayKeepingItsShape) {
    const struct {
        Size requested, usable, frame, want;
    } cases[] = {
        {{1280, 720}, {1920, 1050}, {}, {1280, 720}},    // fits
        {{1920, 1080}, {1920, 1080}, {}, {1920, 1080}},  // exactly
        {{1920, 1080}, {1366, 738}, {}, {1312, 738}},    // too tall: height bound
        {{3000, 1000}, {1500, 1000}, {}, {1500, 500}},   // too wide: width bound
        {{1280, 720}, {0, 0}, {}, {1280, 720}},          // display unknown
        {{100, 50}, {1920, 1080}, {}, {160, 120}},       // below the least
        {{16384, 16384}, {200, 100}, {}, {160, 120}},    // a tiny display still gets the least
        // A title bar of 20 and edges of 2: the framed square fits the 720 high screen whole.
        {{5000, 5000}, {1280, 720}, {4, 22}, {698, 698}},
        {{1280, 698}, {1280, 720}, {0, 22}, {1280, 698}},  // exactly, with its frame
        {{1280, 720}, {1280, 720}, {0, 22}, {1240, 698}},  // the frame's room comes off
        {{1280, 720}, {0, 0}, {0, 22}, {1280, 720}},       // display unknown: no fitting
    };
    for (const auto& c : cases) {
        const Size got = fit_window_size(c.requested, c.usable, c.frame);
        EXPECT_EQ(str(got), str(c.want)) << str(c.requested) << " on " << str(c.usable) << " framed " << str(c.frame);
    }
}

TEST(WindowBackground, MinimisedOrHiddenIsTheBackgroundOnce) {
    BackgroundState s;
    EXPECT_EQ(s.on_window_event(SDL_WINDOWEVENT_FOCUS_LOST), std::nullopt);  // focus is not the background
    EXPECT_EQ(s.on_window_event(SDL_WINDOWEVENT_SHOWN), std::nullopt);
    EXPECT_EQ(s.on_window_event(SDL_WINDOWEVENT_MINIMIZED), true);
    EXPECT_EQ(s.on_window_event(SDL_WINDOWEVENT_HIDDEN), std::nullopt);  // still away
    EXPECT_EQ(s.on_window_event(SDL_WINDOWEVENT_MINIMIZED), std::nullopt);
    EXPECT_EQ(s.on_window_event(SDL_WINDOWEVENT_RESTORED), std::nullopt);  // restored, yet hidden
    EXPECT_TRUE(s.in_background());
    EXPECT_EQ(s.on_window_event(SDL_WINDOWEVENT_SHOWN), false);
    EXPECT_FALSE(s.in_background());
    EXPECT_EQ(s.on_window_event(SDL_WINDOWEVENT_HIDDEN), true);
    EXPECT_EQ(s.on_window_event(SDL_WINDOWEVENT_SHOWN), false);
    EXPECT_EQ(s.on_window_event(SDL_WINDOWEVENT_MINIMIZED), true);
    EXPECT_EQ(s.on_window_event(SDL_WINDOWEVENT_MAXIMIZED), false);
}

TEST(WindowPacing, WithoutVsyncFramesAreCappedToTheRefresh) {
    FramePacer p(refresh_interval(50), false);
    EXPECT_TRUE(p.capping());
    EXPECT_DOUBLE_EQ(p.sleep_after(0.005), 0.015);
    EXPECT_DOUBLE_EQ(p.sleep_after(0.02), 0);
    EXPECT_DOUBLE_EQ(p.sleep_after(0.5), 0);  // a slow frame never sleeps
}

TEST(WindowPacing, VsyncThatDoesNotWaitIsCappedAfterARunOfFastFrames) {
    FramePacer p(refresh_interval(60), true);
    for (int i = 0; i < FramePacer::kFastFramesToCap - 1; ++i) EXPECT_EQ(p.sleep_after(0.001), 0);
    // A frame at the display's pace breaks the run.
    EXPECT_EQ(p.sleep_after(1.0 / 60), 0);
    for (int i = 0; i < FramePacer::kFastFramesToCap - 1; ++i) EXPECT_EQ(p.sleep_after(0.001), 0);
    EXPECT_FALSE(p.capping());
    EXPECT_NEAR(p.sleep_after(0.001), 1.0 / 60 - 0.001, 1e-12);
    EXPECT_TRUE(p.capping());
}

TEST(WindowPacing, RealVsyncIsLeftAlone) {
    FramePacer p(refresh_interval(144), true);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(p.sleep_after(1.0 / 144), 0);
    EXPECT_FALSE(p.capping());
    EXPECT_DOUBLE_EQ(refresh_interval(0), 1.0 / 60);
    EXPECT_DOUBLE_EQ(refresh_interval(-5), 1.0 / 60);
}

TEST(WindowFrameTime, RealTimeClampedAgainstStalls) {
    EXPECT_FLOAT_EQ(window_frame_dt(1.0 / 60), 1.0f / 60);
    EXPECT_FLOAT_EQ(window_frame_dt(0.1), 0.1f);
    EXPECT_FLOAT_EQ(window_frame_dt(3.0), kLongestFrame);
    EXPECT_FLOAT_EQ(window_frame_dt(0), 0);
    EXPECT_FLOAT_EQ(window_frame_dt(-1), 0);  // a clock that stepped back
}
