#pragma once
// An animation curve: keys of time, value and tangents joined by cubic
// Hermite segments, held flat before the first key and after the last.
#include <vector>

namespace zel {

struct Keyframe {
    float time = 0;
    float value = 0;
    float in_tangent = 0;   // slope arriving at the key
    float out_tangent = 0;  // slope leaving it
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    // Time of the last key; 0 without keys.
    float last_time() const { return keys_.empty() ? 0 : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace zel
