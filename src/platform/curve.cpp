/*
 * Sorts the keys once at construction, so evaluate() can binary-search the segment around a time
 * and blend its two keys.
 */
#include "platform/curve.h"

#include <algorithm>

namespace zel {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // With t strictly between the first and last times, hi is neither begin nor end, so hi - 1 is
    // valid.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes over time, hence the dt factor. Flat keys (0, 0) and (2, 10) at t = 0.5
    // give s = 0.25, h01 = 0.15625 and the value 1.5625.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.out_tangent + h01 * k1.value + h11 * dt * k1.in_tangent;
}

}  // namespace zel
