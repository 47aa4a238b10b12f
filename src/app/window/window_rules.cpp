/*
 * Works out window size, background state, frame waits and game time steps from plain numbers and
 * event codes, with no SDL call made here. The size and time-step functions keep nothing between
 * calls. BackgroundState and FramePacer do, so they need events and frame times in the order they
 * happen.
 */
#include "app/window/window_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace app::window {

Size fit_window_size(Size requested, Size usable, Size frame) {
    Size r{std::max(requested.w, kMinWindow.w), std::max(requested.h, kMinWindow.h)};
    if (usable.w <= 0 || usable.h <= 0) return r;
    usable.w -= std::max(frame.w, 0);
    usable.h -= std::max(frame.h, 0);
    if (r.w <= usable.w && r.h <= usable.h) return r;
    // Whole-number arithmetic, so a size of the display's own shape comes out exact.
    const int64_t rw = r.w, rh = r.h, uw = usable.w, uh = usable.h;
    // Cross-multiplying finds the side that binds: 1600x900 into 1280x700 compares 1120000 with
    // 1152000, so height binds and the result is 1244x700.
    Size fitted = rw * uh > rh * uw ? Size{usable.w, static_cast<int>(rh * uw / rw)}
                                     : Size{static_cast<int>(rw * uh / rh), usable.h};
    // The upper bound is raised to the minimum because std::clamp needs low <= high, even on a
    // tiny area.
    fitted.w = std::clamp(fitted.w, kMinWindow.w, std::max(usable.w, kMinWindow.w));
    fitted.h = std::clamp(fitted.h, kMinWindow.h, std::max(usable.h, kMinWindow.h));
    return fitted;
}

std::optional<bool> BackgroundState::on_window_event(Uint8 event) {
    const bool before = in_background();
    switch (event) {
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
        case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
        default: return std::nullopt;
    }
    // Hiding an already minimised window leaves this unchanged, so one trip to the background is
    // reported once.
    const bool after = in_background();
    if (after == before) return std::nullopt;
    return after;
}

FramePacer::FramePacer(double interval_seconds, bool vsync_on)
    : interval_(interval_seconds > 0 ? interval_seconds : refresh_interval(0)), capping_(!vsync_on) {}

double FramePacer::sleep_after(double frame_seconds) {
    if (!capping_) {
        // One slow frame restarts the count, but once capping starts it stays on.
        fast_frames_ = frame_seconds < interval_ * 0.5 ? fast_frames_ + 1 : 0;
        if (fast_frames_ < kFastFramesToCap) return 0;
        capping_ = true;
    }
    return std::max(0.0, interval_ - frame_seconds);
}

double refresh_interval(int refresh_hz) { return 1.0 / (refresh_hz > 0 ? refresh_hz : 60); }

float window_frame_dt(double real_seconds) {
    // Negated so that NaN gives 0 too.
    if (!(real_seconds > 0)) return 0;
    return static_cast<float>(std::min(real_seconds, static_cast<double>(kLongestFrame)));
}

}  // namespace app::window
