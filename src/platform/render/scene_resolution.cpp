/*
 * Turns frame times into a render scale. Once a change has settled, frame() gathers times into a
 * batch, whose median decides between lowering the scale, holding it and probing a step up. Scale
 * moves go through change(), which clamps them and restarts the settling pause. A scale that
 * proved too slow becomes a ceiling that keeps probes beneath it until its backoff runs out.
 */
#include "platform/render/scene_resolution.h"

#include <algorithm>
#include <cmath>

namespace zel::render {

SceneResolution::SceneResolution(float lowest, float highest, float start, double budget_ms)
    : lowest_(std::clamp(lowest, 0.1f, 1.0f)),
      highest_(std::clamp(highest, lowest_, 1.0f)),
      scale_(std::clamp(start, lowest_, highest_)),
      budget_ms_(budget_ms > 0 ? budget_ms : 1000.0 / 60.0) {
    batch_.reserve(kBatch);
}

float SceneResolution::start_for(double screen_pixels, double start_pixels, float lowest) {
    if (!(screen_pixels > 0) || !(start_pixels > 0)) return 1;
    // The scale applies to each side, so the share of pixels is its square: four times too many
    // pixels give 0.5.
    const auto fit = static_cast<float>(std::sqrt(start_pixels / screen_pixels));
    return std::clamp(fit, std::clamp(lowest, 0.1f, 1.0f), 1.0f);
}

void SceneResolution::change(float to) {
    to = std::clamp(to, lowest_, highest_);
    if (to != scale_) settle_ = kSettle;
    scale_ = to;
    steady_ms_ = 0;
}

float SceneResolution::frame(double ms) {
    // The negated test also drops NaN, which would otherwise stay in clock_ms_ for good.
    if (!(ms >= 0) || ms >= kNotAFrameMs) return scale_;
    clock_ms_ += ms;
    if (settle_ > 0) {
        --settle_;
        return scale_;
    }
    batch_.push_back(ms);
    if (static_cast<int>(batch_.size()) < kBatch) return scale_;
    std::nth_element(batch_.begin(), batch_.begin() + kBatch / 2, batch_.end());
    const double median = batch_[kBatch / 2];
    double batch_ms = 0;
    for (double b : batch_) batch_ms += b;
    batch_.clear();

    if (median > budget_ms_ * kSlow) {
        if (probing_) {
            // The step up was one too many: back, and not again for a while,
            // the longer the more often it fails near the same place.
            const bool again = ceiling_ <= 1 && scale_ >= ceiling_ * 0.9f;
            backoff_ms_ = again ? std::min(backoff_ms_ * 2, kLongestBackoffMs) : kBackoffMs;
        }
        ceiling_ = scale_;
        ceiling_until_ms_ = clock_ms_ + backoff_ms_;
        probing_ = false;
        // The pixels a frame can afford, as a share of what this one drew.
        const double afford = std::clamp(budget_ms_ / median, 0.5, 0.9);
        // A median of 25 ms against 16.67 affords 0.667 of the pixels, so each side shrinks to
        // about 0.82.
        change(scale_ * static_cast<float>(std::sqrt(afford)));
        return scale_;
    }
    probing_ = false;
    if (median > budget_ms_ * kSteady) {
        steady_ms_ = 0;  // near the budget: hold
        return scale_;
    }
    steady_ms_ += batch_ms;
    if (steady_ms_ < kProbeAfterMs || scale_ >= highest_) return scale_;
    float up = std::min(highest_, scale_ * kStepUp);
    if (clock_ms_ < ceiling_until_ms_) up = std::min(up, ceiling_ * 0.97f);
    if (up > scale_ * 1.01f) {
        change(up);
        probing_ = true;
    } else {
        // No room below the ceiling: another full steady run must pass before the next try.
        steady_ms_ = 0;
    }
    return scale_;
}

}  // namespace zel::render
