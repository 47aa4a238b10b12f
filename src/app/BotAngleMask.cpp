/*
 * Does set arithmetic on a ring of 360 one-degree bins, mostly a word at a time. Only 40 bits of
 * the last word stand for bins, so operations that could set a higher bit end in trim; equality,
 * counting and the empty test rely on those bits being clear. Turning the set joins word shifts
 * with the bins that wrap past 359, growing by several bins is built on turning, and the two
 * searches at the end walk bin by bin.
 */
#include "app/BotAngleMask.h"

#include <bit>

namespace bot {

AngleMask AngleMask::full() {
    AngleMask m;
    m.w_.fill(~uint64_t{0});
    m.trim();
    return m;
}

bool AngleMask::from_words(const std::array<uint64_t, kWords>& words, AngleMask& out) {
    // Stray high bits are refused, not trimmed, and out keeps its old value.
    if (words[kWords - 1] & ~kLastWordMask) return false;
    out.w_ = words;
    return true;
}

AngleMask AngleMask::single(int bin) {
    AngleMask m;
    m.set(wrap_bin(bin));
    return m;
}

AngleMask AngleMask::arc(int first, int last) {
    AngleMask m;
    first = wrap_bin(first);
    // Between 1 and 360 bins: arc(350, 10) gives wrap_bin(-340) + 1 = 21, while arc(0, 360) wraps
    // to the single bin 0.
    const int n = wrap_bin(last - first) + 1;
    for (int i = 0; i < n; ++i) m.set(wrap_bin(first + i));
    return m;
}

bool AngleMask::empty() const {
    uint64_t any = 0;
    for (uint64_t x : w_) any |= x;
    return any == 0;
}

bool AngleMask::is_full() const { return *this == full(); }

int AngleMask::count() const {
    int n = 0;
    for (uint64_t x : w_) n += std::popcount(x);
    return n;
}

AngleMask AngleMask::shifted_up(int n) const {
    AngleMask r;
    if (n >= kWords * 64) return r;
    const int words = n >> 6, bits = n & 63;
    for (int i = kWords - 1; i >= words; --i) {
        uint64_t v = w_[i - words] << bits;
        // Without the test on bits, a whole-word shift would shift by 64, which is undefined.
        if (bits && i - words - 1 >= 0) v |= w_[i - words - 1] >> (64 - bits);
        r.w_[i] = v;
    }
    r.trim();
    return r;
}

AngleMask AngleMask::shifted_down(int n) const {
    AngleMask r;
    if (n >= kWords * 64) return r;
    const int words = n >> 6, bits = n & 63;
    for (int i = 0; i + words < kWords; ++i) {
        uint64_t v = w_[i + words] >> bits;
        if (bits && i + words + 1 < kWords) v |= w_[i + words + 1] << (64 - bits);
        r.w_[i] = v;
    }
    return r;
}

uint64_t AngleMask::bits_at(int first, int count) const {
    // count < 64 bits starting at bit first, which lies below 360.
    const int w = first >> 6, b = first & 63;
    uint64_t v = w_[w] >> b;
    // Reached only with b above 0, since count is below 64, so the shift stays below 64.
    if (b + count > 64 && w + 1 < kWords) v |= w_[w + 1] << (64 - b);
    return v & ((uint64_t{1} << count) - 1);
}

AngleMask AngleMask::rotated(int bins) const {
    const int n = wrap_bin(bins);
    if (n == 0) return *this;
    AngleMask r;
    if (n < 64) {
        // Up by n within the words, and the top n bins round to the bottom.
        for (int i = kWords - 1; i > 0; --i) r.w_[i] = (w_[i] << n) | (w_[i - 1] >> (64 - n));
        r.w_[0] = (w_[0] << n) | bits_at(kBins - n, n);
        r.trim();
        return r;
    }
    if (n > kBins - 64) {
        // Down by m within the words, and the bottom m bins round to the top.
        const int m = kBins - n;
        for (int i = 0; i + 1 < kWords; ++i) r.w_[i] = (w_[i] >> m) | (w_[i + 1] << (64 - m));
        r.w_[kWords - 1] = w_[kWords - 1] >> m;
        const uint64_t low = bits_at(0, m);
        const int at = kBins - m;  // where the bottom bins land
        r.w_[at >> 6] |= low << (at & 63);
        if ((at & 63) + m > 64 && (at >> 6) + 1 < kWords) r.w_[(at >> 6) + 1] |= low >> (64 - (at & 63));
        r.trim();
        return r;
    }
    // Bins that stay below 360 come from the first shift, those that pass it from the second:
    // turned by 90, bin 300 drops out of the first and lands on 30 through the second.
    return shifted_up(n) | shifted_down(kBins - n);
}

AngleMask AngleMask::grown() const {
    AngleMask r = *this;
    // One bit each way inside the words, then the carries across words and
    // the wrap between 359 and 0.
    for (int i = 0; i < kWords; ++i) {
        uint64_t v = w_[i];
        uint64_t g = v | (v << 1) | (v >> 1);
        if (i > 0) g |= w_[i - 1] >> 63;
        if (i + 1 < kWords) g |= w_[i + 1] << 63;
        r.w_[i] = g;
    }
    r.trim();
    // Tests the set as it was, not r: bin 1 alone has already grown into bin 0 of r, and would
    // wrongly spread on to 359.
    if (test(0)) r.set(kBins - 1);
    if (test(kBins - 1)) r.set(0);
    return r;
}

AngleMask AngleMask::grown(int bins) const {
    if (bins <= 0) return *this;
    // From any one bin, 180 steps each way cover the ring.
    if (bins >= kBins / 2) return empty() ? *this : full();
    // The planner grows sets that have long filled the ring: nothing to add.
    if (is_full()) return *this;
    if (bins == 1) return grown();
    // Doubling steps: a set grown by a and then by b is grown by a + b.
    AngleMask r = *this;
    int done = 0, step = 1;
    while (done < bins) {
        // The last step is cut to fit: 5 bins take steps of 1, 2 and 2. No step exceeds done + 1,
        // so the turned copies leave no gaps.
        const int s = std::min(step, bins - done);
        r |= r.rotated(s) | r.rotated(-s);
        done += s;
        step *= 2;
    }
    return r;
}

AngleMask AngleMask::complement() const {
    AngleMask r;
    for (int i = 0; i < kWords; ++i) r.w_[i] = ~w_[i];
    r.trim();
    return r;
}

AngleMask& AngleMask::operator&=(const AngleMask& o) {
    for (int i = 0; i < kWords; ++i) w_[i] &= o.w_[i];
    return *this;
}

AngleMask& AngleMask::operator|=(const AngleMask& o) {
    for (int i = 0; i < kWords; ++i) w_[i] |= o.w_[i];
    return *this;
}

int AngleMask::nearest(int bin, int prefer_sign) const {
    if (empty()) return -1;
    bin = wrap_bin(bin);
    if (test(bin)) return bin;
    const int first = prefer_sign >= 0 ? 1 : -1;
    // At 180 both sides meet, so every bin has been tried.
    for (int d = 1; d <= kBins / 2; ++d) {
        if (test(wrap_bin(bin + first * d))) return wrap_bin(bin + first * d);
        if (test(wrap_bin(bin - first * d))) return wrap_bin(bin - first * d);
    }
    return -1;
}

int AngleMask::run_middle(int bin, int* half_width) const {
    bin = wrap_bin(bin);
    if (!test(bin)) return -1;
    // On a full ring the loops below would never end.
    if (is_full()) {
        if (half_width) *half_width = kBins / 2;
        return bin;
    }
    int up = 0, down = 0;
    while (test(wrap_bin(bin + up + 1))) ++up;
    while (test(wrap_bin(bin - down - 1))) ++down;
    if (half_width) *half_width = (up + down) / 2;
    // The division rounds towards bin: in the run 0 to 3, bin 0 gives 1 and bin 3 gives 2.
    return wrap_bin(bin + (up - down) / 2);
}

}  // namespace bot
