/*
 * Expands one seed into two state words and takes every draw from them, so the same seed and the
 * same order of calls repeat the same numbers. The integer calls that return early on an empty
 * range leave the state where it was.
 */
#include "platform/random.h"

#include <algorithm>

namespace zel {
namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::reseed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // splitmix moves x on, so the two words differ and cannot both be zero, a state xorshift never
    // leaves.
    state_[0] = splitmix(x);
    state_[1] = splitmix(x);
}

uint32_t Random::next_u32() {
    // xorshift128+
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

float Random::value() {
    // Dividing by 2^32 - 1 lets the top draw reach exactly 1.
    return static_cast<float>(static_cast<double>(next_u32()) / 4294967295.0);
}

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    auto span = static_cast<uint32_t>(hi - lo);
    return lo + static_cast<int>(next_u32() % span);
}

int Random::index(int n) {
    if (n <= 0) return 0;
    // A draw of 1 with n = 4 gives 4, cut to 3.
    return std::min(n - 1, static_cast<int>(value() * static_cast<float>(n)));
}

}  // namespace zel
