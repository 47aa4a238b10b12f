#pragma once
// The window's small decisions, kept apart from SDL calls so they can be
// checked without a display: what size to ask for, when the app is in the
// background, and how long to wait when vsync does not pace the frames.
#include <SDL.h>

#include <optional>

#include "app/window/input_map.h"

namespace app::window {

inline constexpr Size kMinWindow{160, 120};

// The requested size when it fits the usable area of the display, else the
// largest size of the same shape that does (never below kMinWindow). An
// unknown area (w or h of 0 or less) lets the request through. The window
// manager's frame (title bar and edges, w and h in all) takes its room out of
// the area first, so the framed window fits on the screen whole.
Size fit_window_size(Size requested, Size usable, Size frame = {});

// Minimised or hidden is the background, as an app that left the screen.
class BackgroundState {
public:
    // A window event's effect: true when the app just went to the
    // background, false when it just came back, nullopt otherwise.
    std::optional<bool> on_window_event(Uint8 event);
    bool in_background() const { return minimised_ || hidden_; }

private:
    bool minimised_ = false;
    bool hidden_ = false;
};

// Caps the frame rate when the swap does not wait for the display: when
// vsync could not be switched on, or when it claims to be on but the frames
// keep coming far faster than the display refreshes (some drivers and
// virtual displays ignore the swap interval).
class FramePacer {
public:
    FramePacer(double interval_seconds, bool vsync_on);

    // The time to sleep after a frame that took frame_seconds of work
    // (including the swap), before the next one starts.
    double sleep_after(double frame_seconds);
    bool capping() const { return capping_; }
    double interval() const { return interval_; }

    // Frames in a row, each under half the interval, that prove the swap
    // does not wait.
    static constexpr int kFastFramesToCap = 30;

private:
    double interval_;
    bool capping_;
    int fast_frames_ = 0;
};

// The refresh interval of a display rate in Hz; 60 Hz when unknown.
double refresh_interval(int refresh_hz);

// The game seconds of one window frame: real time, clamped so that a stall
// (a dragged window, a dialog) does not fling the ball through the track.
inline constexpr float kLongestFrame = 0.1f;
float window_frame_dt(double real_seconds);

}  // namespace app::window
