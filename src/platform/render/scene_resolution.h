#pragma once
// Chooses the share of the screen's pixels the 3D scene is drawn at
// (Renderer::set_scene_scale) from how long the frames take, for a screen
// whose pixels may outnumber what the GPU can shade in a frame: a phone's
// page at device-pixel ratio 3 has nine times the pixels of its CSS size.
//
// The frames' spacing is all a page can see of the GPU, and it never shows
// headroom below the display's rate (a frame that had time to spare still
// waits for the next refresh). So: frames slower than the budget lower the
// scale at once, in proportion; after a long run of frames at the display's
// rate it tries a step up, and a step that turns out too slow is taken back
// and not tried again for a while (longer each time). The median of a batch
// of frames is what counts, so one stalled frame (a garbage collection, a
// busy main thread) moves nothing.
#include <vector>

namespace zel::render {

class SceneResolution {
public:
    // The scale stays within [lowest, highest] (both in (0, 1]) and starts at
    // start; budget_ms is the frame time to hold.
    SceneResolution(float lowest, float highest, float start, double budget_ms = 1000.0 / 60.0);

    // The screen's first scale: its pixels cut to start_pixels (what a
    // modest phone GPU shades in a frame), within [lowest, 1].
    static float start_for(double screen_pixels, double start_pixels, float lowest);

    // One more frame, ms after the one before; answers the scale for the next.
    float frame(double ms);
    float scale() const { return scale_; }
    float lowest() const { return lowest_; }

    // Frames in a batch; the first frames after a change are not judged
    // (a new buffer, the driver's first draws into it).
    static constexpr int kBatch = 15;
    static constexpr int kSettle = 5;
    // A batch whose median is above budget * kSlow lowers the scale; one at
    // most budget * kSteady counts towards a step up after kProbeAfterMs.
    static constexpr double kSlow = 1.25, kSteady = 1.1;
    static constexpr double kProbeAfterMs = 3000;
    static constexpr float kStepUp = 1.12f;
    // How long a scale found too slow is not tried again: first, and at most.
    static constexpr double kBackoffMs = 10000, kLongestBackoffMs = 80000;
    // A gap this long is the page away or stalled, not a frame.
    static constexpr double kNotAFrameMs = 500;

private:
    void change(float to);

    float lowest_, highest_, scale_;
    double budget_ms_;
    std::vector<double> batch_;
    int settle_ = 0;
    double steady_ms_ = 0;  // time since the last change or slow batch, in steady batches
    double clock_ms_ = 0;   // frame time seen so far
    float ceiling_ = 2;     // the lowest scale found too slow, while its backoff lasts
    double ceiling_until_ms_ = 0, backoff_ms_ = kBackoffMs;
    bool probing_ = false;  // the last change was a step up, not yet judged
};

}  // namespace zel::render
