#pragma once
// A seedable random source. value() is uniform over [0, 1] with both ends
// included; an index from it must still be limited to n - 1.
#include <cstdint>

namespace zel {

class Random {
public:
    explicit Random(uint64_t seed = 0x5EEDu) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    // The whole state, so a recorded run can start its draws exactly where
    // the original's started.
    struct State {
        uint64_t seed = 0;
        uint64_t s0 = 0, s1 = 0;
    };
    [[nodiscard]] State state() const { return {seed_, state_[0], state_[1]}; }
    void set_state(const State& s) {
        seed_ = s.seed;
        state_[0] = s.s0;
        state_[1] = s.s1;
    }

    uint32_t next_u32();
    // Uniform over [0, 1], 1 included.
    float value();
    // Uniform over [lo, hi] for floats.
    float range(float lo, float hi);
    // Uniform over [lo, hi) for integers; lo when hi <= lo.
    int range(int lo, int hi);
    // floor(value() * n) limited to n - 1.
    int index(int n);

private:
    uint64_t seed_ = 0;
    uint64_t state_[2] = {};
};

}  // namespace zel
