/*
 * Builds pictures from closures that map a pixel position to a signed distance, and composites
 * them into a texture. The combinators hold copies of the shapes they are given, so a nested shape
 * stands on its own. Painter::fill turns distance into edge cover and hands it to shade, which
 * queues the blending on the shared texture; sprite() wraps that same texture.
 */
#include "content/procedural/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/resources.h"

namespace shapes {

using zel::Color;
using zel::Vec2;

Shape circle(Vec2 c, float r) {
    return [=](Vec2 p) { return glm::length(p - c) - r; };
}

Shape rounded_box(Vec2 c, Vec2 half, float radius) {
    return [=](Vec2 p) {
        // q is measured from the corner of a box inset by radius: its positive part gives the
        // distance outside, the min term the depth inside. With half (10, 10), radius 2 and p 12
        // to the right of c, q is (4, -8) and the result 4 + 0 - 2 = 2.
        Vec2 q = glm::abs(p - c) - half + Vec2(radius);
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Shape box(Vec2 c, Vec2 half) { return rounded_box(c, half, 0); }

Shape convex(std::vector<Vec2> pts) {
    float twice_area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        twice_area += a.x * b.y - b.x * a.y;
    }
    // With a negative area the normal (e.y, -e.x) below would point inwards and swap inside for
    // outside.
    if (twice_area < 0) std::reverse(pts.begin(), pts.end());
    return [pts = std::move(pts)](Vec2 p) {
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            Vec2 e = glm::normalize(b - a);
            Vec2 outward(e.y, -e.x);
            d = std::max(d, glm::dot(p - a, outward));
        }
        return d;
    };
}

Shape capsule(Vec2 a, Vec2 b, float r) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
    };
}

Shape ring(Vec2 c, float r, float width) {
    return [=](Vec2 p) { return std::abs(glm::length(p - c) - r) - width / 2; };
}

Shape arc(Vec2 c, float r, float width, float a0, float a1) {
    constexpr float kDeg = std::numbers::pi_v<float> / 180;
    const Vec2 e0 = c + Vec2(std::cos(a0 * kDeg), std::sin(a0 * kDeg)) * r;
    const Vec2 e1 = c + Vec2(std::cos(a1 * kDeg), std::sin(a1 * kDeg)) * r;
    return [=](Vec2 p) {
        const Vec2 d = p - c;
        // atan2 jumps at 180 degrees, so the angle is moved into a0 to a0 + 360 before the test
        // against a1. For an arc from 200 to 300, a point at -90 becomes 270 and lies on it.
        float a = std::atan2(d.y, d.x) / kDeg;
        while (a < a0) a += 360;
        while (a >= a0 + 360) a -= 360;
        if (a <= a1) return std::abs(glm::length(d) - r) - width / 2;
        return std::min(glm::length(p - e0), glm::length(p - e1)) - width / 2;
    };
}

Shape join(Shape a, Shape b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}

Shape cut(Shape a, Shape hole) {
    return [=](Vec2 p) { return std::max(a(p), -hole(p)); };
}

Shape grow(Shape a, float d) {
    return [=](Vec2 p) { return a(p) - d; };
}

Painter::Painter(int w, int h) : tex_(std::make_shared<zel::Texture>(w, h, Color::clear())) {}

Painter& Painter::fill(const Shape& shape, Color c) {
    return shade([shape, c](Vec2 p, float& cover) {
        cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
        return c;
    });
}

namespace {
uint8_t to_byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// The painting waits until the picture is first shown: most of the
// interface's pictures are never shown in a given session.
Painter& Painter::shade(const std::function<Color(Vec2, float&)>& paint) {
    tex_->paint_later([paint](zel::Texture& tex) {
        const int w = tex.width();
        const int h = tex.height();
        uint8_t* px = tex.pixels_for_writing().data();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float cover = 0;
                Color src = paint(Vec2(x + 0.5f, y + 0.5f), cover);
                float a = src.a * cover;
                if (a <= 0) continue;
                uint8_t* p = px + (static_cast<size_t>(y) * w + x) * 4;
                const Color dst = Color::rgb255(p[0], p[1], p[2], p[3]);
                // Source-over with unmultiplied colours; the skip above keeps out_a above zero for
                // the division in mix. Half-opaque over half-opaque gives 0.5 + 0.5 * 0.5 = 0.75.
                float out_a = a + dst.a * (1 - a);
                auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / out_a; };
                p[0] = to_byte(mix(src.r, dst.r));
                p[1] = to_byte(mix(src.g, dst.g));
                p[2] = to_byte(mix(src.b, dst.b));
                p[3] = to_byte(out_a);
            }
    });
    return *this;
}

std::shared_ptr<zel::Sprite> Painter::sprite() {
    tex_->mark_changed();
    return zel::Sprite::from_texture(tex_);
}

void add_sprite(const char* path, std::function<std::shared_ptr<zel::Sprite>()> make) {
    // path is kept as a bare pointer, so its characters must stay valid until the picture is made,
    // as a string literal's do.
    zel::Resources::add_asset(path, [make = std::move(make), path] {
        std::shared_ptr<zel::Sprite> s = make();
        s->name = path;
        return s;
    });
}

}  // namespace shapes
