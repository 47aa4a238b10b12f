#pragma once
// Vectors, rotations and colours as the game uses them. Rotations are unit
// quaternions; Euler angles are in degrees and follow the usual game-engine
// convention (rotate about z, then x, then y), with y up and z forward.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <numbers>

namespace zel {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = kPi / 180.0f;

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color rgb255(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    friend bool operator==(const Color&, const Color&) = default;
};

Color lerp(const Color& a, const Color& b, float t);

constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kForward{0, 0, 1};
constexpr Vec3 kRight{1, 0, 0};

// Degrees about z, then x, then y.
Quat quat_from_euler(const Vec3& degrees);
// The inverse of quat_from_euler, each angle in [0, 360).
Vec3 euler_from_quat(const Quat& q);
Quat quat_angle_axis(float degrees, const Vec3& axis);

// A float clamped to [lo, hi].
inline float clampf(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }
inline float clamp01(float v) { return clampf(v, 0.0f, 1.0f); }
// An angle in degrees brought into [0, 360).
float wrap_degrees(float degrees);

// Moves current towards target as a critically damped spring that takes
// about smooth_time seconds; velocity is the caller's state between calls.
// Never overshoots the target.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt);

}  // namespace zel
