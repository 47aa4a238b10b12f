#pragma once
// A set of angles around the tube in whole degrees: bin b stands for the
// ball centred at b degrees (0 to 359, measured like the rig's Euler z, from
// +x towards +y). Held in six 64-bit words so that turning the set, growing
// it by a degree each way and intersecting it are a handful of word
// operations: the planner does these thousands of times per plan.
#include <array>
#include <cstdint>

namespace bot {

inline constexpr int kBins = 360;

// b brought into [0, 360).
inline int wrap_bin(int b) {
    b %= kBins;
    return b < 0 ? b + kBins : b;
}
// The shorter way round from a to b, in (-180, 180].
inline int bin_delta(int a, int b) {
    int d = wrap_bin(b - a);
    return d > kBins / 2 ? d - kBins : d;
}

class AngleMask {
public:
    static constexpr int kWords = 6;

    static AngleMask none() { return AngleMask{}; }
    static AngleMask full();
    static AngleMask single(int bin);
    // The bins from first to last going upwards, wrapping past 359.
    static AngleMask arc(int first, int last);

    [[nodiscard]] bool test(int bin) const { return (w_[bin >> 6] >> (bin & 63)) & 1u; }
    void set(int bin) { w_[bin >> 6] |= uint64_t{1} << (bin & 63); }
    void reset(int bin) { w_[bin >> 6] &= ~(uint64_t{1} << (bin & 63)); }

    [[nodiscard]] bool empty() const;
    [[nodiscard]] bool is_full() const;
    [[nodiscard]] int count() const;

    // Every bin b moved to b + bins.
    [[nodiscard]] AngleMask rotated(int bins) const;
    // Grown by one bin on each side.
    [[nodiscard]] AngleMask grown() const;
    [[nodiscard]] AngleMask grown(int bins) const;
    [[nodiscard]] AngleMask complement() const;

    AngleMask& operator&=(const AngleMask& o);
    AngleMask& operator|=(const AngleMask& o);
    friend AngleMask operator&(AngleMask a, const AngleMask& b) { return a &= b; }
    friend AngleMask operator|(AngleMask a, const AngleMask& b) { return a |= b; }
    friend bool operator==(const AngleMask&, const AngleMask&) = default;

    // The set bin nearest to bin, the shorter way round; -1 when empty. Ties
    // go to the side of prefer_sign (positive: upwards).
    [[nodiscard]] int nearest(int bin, int prefer_sign = 1) const;
    // The middle of the run of set bins that holds bin; -1 when bin is clear.
    // The run's half-width goes to half_width when given.
    [[nodiscard]] int run_middle(int bin, int* half_width = nullptr) const;

    // The bins as words, bin b at bit b % 64 of word b / 64, for storing a
    // mask; from_words refuses words with bits above 359.
    [[nodiscard]] uint64_t word(int i) const { return w_[i]; }
    static bool from_words(const std::array<uint64_t, kWords>& words, AngleMask& out);

private:
    // Bits above 359 in the last word are always clear.
    static constexpr uint64_t kLastWordMask = (uint64_t{1} << (kBins - 5 * 64)) - 1;
    void trim() { w_[kWords - 1] &= kLastWordMask; }
    [[nodiscard]] AngleMask shifted_up(int n) const;    // b -> b + n, bits past 359 dropped
    [[nodiscard]] AngleMask shifted_down(int n) const;  // b -> b - n, bits below 0 dropped
    [[nodiscard]] uint64_t bits_at(int first, int count) const;

    std::array<uint64_t, kWords> w_{};
};

}  // namespace bot
