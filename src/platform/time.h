#pragma once
// Clocks, all driven by the host: a headless run advances them by a fixed
// step per frame, so runs are deterministic and as fast as the machine.
#include <cstdint>

namespace zel {

struct Time {
    static constexpr float kFixedStep = 0.02f;

    float delta_time = 0;           // game seconds of this frame (the fixed step inside fixed steps)
    float unscaled_delta_time = 0;  // real seconds of this frame
    double time = 0;                // game seconds since start
    double unscaled_time = 0;       // real seconds since start, unaffected by the time scale
    double fixed_time = 0;          // game time of the last fixed step
    float time_scale = 1;
    // How far game time has run past the last fixed step, in steps (0 to 1);
    // the drawing blends fixed-step motion by it.
    float fixed_fraction = 0;
    uint64_t frame_count = 0;
    bool in_fixed_step = false;
    int64_t clock_base = 0;         // wall-clock seconds at start

    // The local clock in whole seconds since the epoch.
    int64_t local_seconds() const { return clock_base + static_cast<int64_t>(unscaled_time); }
};

// The current world's clocks.
const Time& time();

}  // namespace zel
