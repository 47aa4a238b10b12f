#include <algorithm>
#include <cmath>

#include "content/procedural/Painter.h"
#include "content/procedural/Skins.h"
#include "platform/math.h"
#include "run/AppConst.h"

using paint::fract;
using paint::mix;
using paint::smooth;
using paint::tri;
using zel::Color;

namespace {

// Fine enough that the slanted bands keep smooth edges on a ball that fills
// the shop's preview.
constexpr int kWidth = 256;
constexpr int kHeight = 128;
constexpr int kPatternCount = 17;
using zel::kPi;

float lines(float x, float half_width) { return 1.0f - smooth(half_width, half_width + 0.03f, tri(x)); }

// A point on the unit sphere from the texture's longitude and latitude.
zel::Vec3 on_sphere(float u, float v) {
    const float lon = u * 2 * kPi, lat = (v - 0.5f) * kPi;
    return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

// The mesh's poles are the axis the ball rolls about, which points across
// the camera's view: a pattern laid round them shows its bands as a
// barrel's hoops and its poles as flat caps at the ball's sides, and it
// turns in place. The patterns are laid round an axis tilted away from the
// roll instead, so their bands cross the ball at a slant and swing as it
// rolls, as a ball's do.
constexpr float kPatternTilt = 0.9f;  // radians, about the mesh's z

struct Pattern {
    float u, v;
};

Pattern tilted(float u, float v) {
    const zel::Vec3 p = on_sphere(u, v);
    const float c = std::cos(kPatternTilt), s = std::sin(kPatternTilt);
    const zel::Vec3 q{c * p.x + s * p.y, -s * p.x + c * p.y, p.z};
    float lon = std::atan2(q.z, q.x) / (2 * kPi);
    if (lon < 0) lon += 1;
    const float lat = std::asin(std::clamp(q.y, -1.0f, 1.0f));
    return {std::min(lon, 0.99999f), std::clamp(lat / kPi + 0.5f, 0.0f, 1.0f)};
}

Color pattern(int kind, const Color& a, const Color& b, float u, float v, unsigned seed) {
    const zel::Vec3 p = on_sphere(u, v);
    switch (kind) {
        default:
        case 0:  // plain, with caps of the accent at the poles, where the ball turns like a wheel on its hub
            return mix(a, b, smooth(0.27f, 0.29f, std::abs(v - 0.5f)));
        case 1:  // one band round the equator
            return std::abs(v - 0.5f) < 0.09f ? b : a;
        case 2:  // latitude stripes
            return fract(v * 7) < 0.5f ? a : b;
        case 3:  // beach ball wedges
            return static_cast<int>(u * 6) % 2 ? a : b;
        case 4:  // checker
            return (static_cast<int>(u * 8) + static_cast<int>(v * 4)) % 2 ? a : b;
        case 5: {  // polka dots, round on the sphere
            float best = 9;
            for (const zel::Vec3& c : {zel::Vec3(1, 0, 0), zel::Vec3(-1, 0, 0), zel::Vec3(0, 1, 0), zel::Vec3(0, -1, 0),
                                       zel::Vec3(0, 0, 1), zel::Vec3(0, 0, -1)})
                best = std::min(best, glm::length(p - c));
            return best < 0.45f ? b : a;
        }
        case 6:  // spiral
            return fract(u * 3 + v * 2) < 0.5f ? a : b;
        case 7:  // two halves
            return p.x > 0 ? a : b;
        case 8: {  // zigzag band
            const float zig = 0.5f + 0.12f * (tri(u * 8) * 4 - 1);
            return std::abs(v - zig) < 0.08f ? b : a;
        }
        case 9: {  // stars
            const int cu = static_cast<int>(u * 16), cv = static_cast<int>(v * 8);
            const float x = fract(u * 16) - 0.5f, y = fract(v * 8) - 0.5f;
            const float r = std::hypot(x, y), ang = std::atan2(y, x);
            const bool star = paint::hash01(cu, cv, seed) > 0.55f && r < 0.2f + 0.12f * std::cos(ang * 5);
            return star ? b : a;
        }
        case 10: {  // marble
            const float n = paint::fbm(u, v, 4, seed);
            return mix(a, b, smooth(0.3f, 0.7f, 0.5f + 0.5f * std::sin((v * 6 + n * 5) * kPi)));
        }
        case 11:  // rings round the poles, like a target
            return static_cast<int>(std::abs(v - 0.5f) * 12) % 2 ? b : a;
        case 12: {  // seam of a tennis ball
            const float seam = 0.5f + 0.28f * std::sin(u * 2 * kPi * 2);
            const float d = std::abs(v - seam);
            return d < 0.035f ? b : a;
        }
        case 13:  // wire grid
            return std::max(lines(u * 12, 0.05f), lines(v * 6, 0.05f)) > 0.5f ? b : a;
        case 14: {  // a face looking forwards
            const auto spot = [&](const zel::Vec3& c, float r) { return glm::length(p - glm::normalize(c)) < r; };
            const bool eye = spot({0.35f, 0.3f, 1}, 0.14f) || spot({-0.35f, 0.3f, 1}, 0.14f);
            const float mouth_r = glm::length(p - glm::normalize(zel::Vec3(0, 0.25f, 1)));
            const bool mouth = p.z > 0 && p.y < 0.0f && mouth_r > 0.68f && mouth_r < 0.78f;
            return (eye || mouth) ? b : a;
        }
        case 15: {  // sunset: a gradient to a far hue, so it never reads as plain shading
            float h, s, val;
            paint::to_hsv(a, h, s, val);
            const Color far = paint::hsv(h + 0.3f, std::max(0.6f, s), std::max(0.85f, val));
            const Color c = mix(far, a, smooth(0.2f, 0.8f, v));
            return std::abs(v - 0.5f) < 0.025f ? b : c;
        }
        case 16: {  // camouflage
            const float n = paint::fbm(u, v, 4, seed);
            if (n > 0.58f) return b;
            if (n < 0.42f) return paint::shade(a, 0.7f);
            return a;
        }
    }
}

}  // namespace

namespace skins {

BallLook ball_look(int skin) {
    if (skin < 1 || skin > kBallSkinCount) skin = 1;
    BallLook look;
    look.main = AppConst::m_runEfColors[static_cast<size_t>(skin)].with_alpha(1);
    float h, s, v;
    paint::to_hsv(look.main, h, s, v);
    // Three families of accents, so skins that share a pattern differ twice over.
    const int band = (skin - 1) / kPatternCount;
    if (band == 0)
        look.accent = paint::mix(look.main, Color::white(), 0.75f);
    else if (band == 1)
        look.accent = paint::hsv(h + 0.5f, std::max(0.55f, s), std::max(0.75f, v));
    else if (v >= 0.45f)
        look.accent = paint::hsv(h + 0.08f, std::min(1.0f, s + 0.2f), v * 0.35f);
    else  // a dark ball: a darker pattern would vanish, so it gets a light one
        look.accent = paint::hsv(h + 0.08f, s * 0.6f, 0.9f);
    look.pattern = (skin - 1) % kPatternCount;
    const bool small_model = (skin >= 22 && skin <= 26) || (skin >= 32 && skin <= 41);
    look.shape = small_model ? BallShape::Faceted : BallShape::Smooth;
    return look;
}

paint::Shader ball_shader(int skin) {
    if (skin < 1 || skin > kBallSkinCount) skin = 1;
    const BallLook look = ball_look(skin);
    const auto seed = static_cast<unsigned>(skin) * 7919u;
    return [look, seed](float u, float v) {
        const Pattern at = tilted(u, v);
        return pattern(look.pattern, look.main, look.accent, at.u, at.v, seed);
    };
}

std::shared_ptr<zel::Texture> ball_texture(int skin) { return paint::texture(kWidth, kHeight, ball_shader(skin)); }

}  // namespace skins
