#pragma once
// The whole-seconds clock the timers and the audio caches read.
#include <cstdint>

class SystemManager {
public:
    // Whole seconds since 1970-01-01 00:00 on the host's local clock,
    // truncated to 32 bits. The host drives it, so a headless run sees the
    // seconds its frames add up to and nothing of the real wall clock after
    // start-up. Only differences of its values mean anything.
    static int32_t GetLocSystemTime();
};

// The seconds clock wraps in 2038; sums and differences of its values wrap
// with it instead of overflowing.
inline int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
