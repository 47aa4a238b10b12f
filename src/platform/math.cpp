#include "platform/math.h"

#include <cmath>

namespace zel {

// t is not clamped: 0 gives a, 1 gives b, and values outside go past them.
Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}


Quat quat_angle_axis(float degrees, const Vec3& axis) {
    // No turn (most of an Euler triple's axes): the sine of a zero is that
    // zero, sign and all, and its cosine one, the very values glm works out.
    if (degrees == 0.0f) return Quat(1.0f, glm::normalize(axis) * (glm::radians(degrees) * 0.5f));
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

namespace {
// quat_angle_axis about a unit axis of the frame, which normalizes to
// itself exactly: the same values without the square root and division.
Quat about_unit_axis(float degrees, const Vec3& unit) {
    if (degrees == 0.0f) return Quat(1.0f, unit * (glm::radians(degrees) * 0.5f));
    return glm::angleAxis(glm::radians(degrees), unit);
}
}  // namespace

Quat quat_from_euler(const Vec3& d) {
    Quat qx = about_unit_axis(d.x, kRight);
    Quat qy = about_unit_axis(d.y, kUp);
    Quat qz = about_unit_axis(d.z, kForward);
    return glm::normalize(qy * qx * qz);
}

float wrap_degrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

Vec3 euler_from_quat(const Quat& qin) {
    Quat q = glm::normalize(qin);
    // Rotation matrix of y * x * z; m[col][row] in glm.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];  // row 1, col 2
    // Rounding can push the sine slightly past 1, where asin gives NaN.
    sx = clampf(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near 90 degrees of x, the arguments of both atan2 calls shrink towards zero and no longer
    // separate y from z.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)), wrap_degrees(glm::degrees(z))};
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt) {
    smooth_time = std::max(0.0001f, smooth_time);
    if (dt <= 0) return current;
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1, so a long dt cannot blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True once out reaches or passes the target: from 0 towards 10, an out of 10.2 becomes 10 and
    // the velocity is dropped.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

}  // namespace zel
