#include "content/procedural/Icons.h"

#include <algorithm>
#include <cmath>

#include "content/procedural/Painter.h"
#include "content/procedural/Skins.h"
#include "platform/math.h"
#include "run/AppConst.h"

using paint::mix;
using paint::smooth;
using zel::Color;
using zel::Vec3;

namespace icons {
namespace {

using zel::kPi;
// Samples per pixel along each axis: the patterns have hard edges.
constexpr int kSub = 3;

// Pixels are built as premultiplied sums and stored straight.
struct Accum {
    float r = 0, g = 0, b = 0, a = 0;
    void add(const Color& c, float cover) {
        const float w = c.a * cover;
        r += c.r * w;
        g += c.g * w;
        b += c.b * w;
        a += w;
    }
    Color average(int samples) const {
        if (a <= 0) return Color::clear();
        return {r / a, g / a, b / a, a / static_cast<float>(samples)};
    }
};

// x and y run from -1 to 1 over the picture, y up; paint answers one sample.
// The shop holds dozens of these and shows a few: each is painted when first
// drawn.
template <class Fn>
void paint_supersampled(zel::Texture& tex, const Fn& paint);

template <class Fn>
std::shared_ptr<zel::Texture> supersampled(int size, Fn paint) {
    auto tex = std::make_shared<zel::Texture>(size, size, Color::clear());
    tex->paint_later([paint](zel::Texture& t) { paint_supersampled(t, paint); });
    return tex;
}

template <class Fn>
void paint_supersampled(zel::Texture& tex, const Fn& paint) {
    const int size = tex.width();
    const float px = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Accum acc;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const float fx = -1 + (static_cast<float>(x) + (sx + 0.5f) / kSub) * px;
                    const float fy = -1 + (static_cast<float>(y) + (sy + 0.5f) / kSub) * px;
                    float cover = 0;
                    const Color c = paint(fx, fy, cover);
                    acc.add(c, cover);
                }
            tex.set_pixel(x, y, acc.average(kSub * kSub));
        }
}

// The sphere's texture coordinates of a direction from its centre, the
// inverse of how the ball texture is wrapped.
void to_uv(const Vec3& p, float& u, float& v) {
    u = paint::fract(std::atan2(p.z, p.x) / (2 * kPi));
    v = std::asin(std::clamp(p.y, -1.0f, 1.0f)) / kPi + 0.5f;
}

Vec3 from_uv(float u, float v) {
    const float lon = u * 2 * kPi, lat = (v - 0.5f) * kPi;
    return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

// Seen from a little to the right and above the side the patterns face,
// so bands, seams and the face all show.
struct View {
    Vec3 right, up, toward;
    View() {
        toward = glm::normalize(Vec3(0.3f, 0.35f, 1.0f));
        right = glm::normalize(glm::cross(Vec3(0, 1, 0), toward));
        up = glm::cross(toward, right);
    }
    Vec3 to_ball(const Vec3& n) const { return n.x * right + n.y * up + n.z * toward; }
    Vec3 to_view(const Vec3& p) const { return {glm::dot(p, right), glm::dot(p, up), glm::dot(p, toward)}; }
};

// The faceted model is a sphere of 12 sides and 8 rings: each facet takes
// the light of its middle.
Vec3 facet_normal(const Vec3& p) {
    float u, v;
    to_uv(p, u, v);
    const float cu = (std::floor(u * 12) + 0.5f) / 12, cv = (std::floor(v * 8) + 0.5f) / 8;
    return from_uv(cu, cv);
}

Color lit_ball(const Vec3& n_view, const Color& base, bool faceted) {
    static const Vec3 light = glm::normalize(Vec3(-0.45f, 0.6f, 0.66f));
    static const Vec3 half = glm::normalize(light + Vec3(0, 0, 1));
    const float diffuse = std::max(0.0f, glm::dot(n_view, light));
    const float shine = std::pow(std::max(0.0f, glm::dot(n_view, half)), faceted ? 18.0f : 48.0f) * 0.5f;
    const float k = 0.42f + 0.7f * diffuse;
    return {std::min(1.0f, base.r * k + shine), std::min(1.0f, base.g * k + shine), std::min(1.0f, base.b * k + shine),
            1};
}

}  // namespace

std::shared_ptr<zel::Texture> ball_icon(int skin, BallFrame frame, int size) {
    if (skin < 1 || skin > skins::kBallSkinCount) skin = 1;
    const paint::Shader colour = skins::ball_shader(skin);
    const bool faceted = skins::ball_look(skin).shape == skins::BallShape::Faceted;
    const View view;
    const bool gold = frame == BallFrame::Gold;
    // A pixel's worth of margin keeps the edge off the picture's border.
    const float edge = 1.0f - 3.0f / static_cast<float>(size);
    const float radius = gold ? 0.8f * edge : edge;
    const Color rim = Color::rgb255(30, 30, 40);
    const Color gold_light = Color::rgb255(255, 230, 120), gold_dark = Color::rgb255(190, 120, 20);
    return supersampled(size, [=](float x, float y, float& cover) -> Color {
        const float d = std::hypot(x, y);
        if (gold && d > radius) {
            // The ring, lighter towards the top.
            cover = d <= edge && d >= radius + 0.04f ? 1.0f : 0.0f;
            return mix(gold_dark, gold_light, 0.5f + 0.5f * y / std::max(d, 1e-4f));
        }
        if (d > radius) return Color::clear();
        cover = 1;
        const float nx = x / radius, ny = y / radius;
        const Vec3 n{nx, ny, std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny))};
        const Vec3 p = view.to_ball(n);
        float u, v;
        to_uv(p, u, v);
        const Vec3 shade_n = faceted ? view.to_view(facet_normal(p)) : n;
        const Color c = lit_ball(shade_n, colour(u, v), faceted);
        // A thin dark line round the edge keeps a pale ball apart from a pale background.
        return mix(c, rim, smooth(0.93f, 0.99f, d / radius) * 0.8f);
    });
}

std::shared_ptr<zel::Texture> tube_icon(int skin, int size) {
    if (skin < 1 || skin > skins::kTubeSkinCount) skin = 1;
    const paint::Shader wall = skins::tube_shader(skin);
    const Color far = AppConst::m_bgColors[static_cast<size_t>(skin)].with_alpha(1);
    const float edge = 1.0f - 3.0f / static_cast<float>(size);
    const float corner = 0.32f;
    const Color border = Color::rgb255(30, 30, 40);
    return supersampled(size, [=](float x, float y, float& cover) -> Color {
        // A rounded square: the distance past its straight part, against the corner's radius.
        const float qx = std::max(std::abs(x) - (edge - corner), 0.0f);
        const float qy = std::max(std::abs(y) - (edge - corner), 0.0f);
        const float out = std::hypot(qx, qy) - corner;
        if (out > 0) return Color::clear();
        cover = 1;
        if (out > -0.05f) return border;
        // A point of the wall at depth z shows at radius 1 / z: nearer walls
        // spread to the edge, the far tube shrinks into its colour.
        const float r = std::max(std::hypot(x, y), 1e-3f);
        const float around = paint::fract(std::atan2(y, x) / (2 * kPi) + 0.25f);
        const float along = paint::fract(0.32f / r);
        const Color c = wall(around, along);
        const float fog = 1 - smooth(0.08f, 0.55f, r);
        const Color lit = paint::shade(c, 0.75f + 0.3f * std::min(r, 1.0f));
        return mix(lit, far, fog);
    });
}

}  // namespace icons
