#pragma once
#include <cmath>

// An angle in degrees brought into (-180, 180], for comparing turns.
inline float signedDeg(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}
