#include "content/procedural/Shapes.h"

#include <algorithm>
#include <cmath>

namespace shapes {

using zel::Color;
using zel::Vec2;

Shape circle(Vec2 c, float r) {
    return [=](Vec2 p) { return glm::length(p - c) - r; };
}

Shape rounded_box(Vec2 c, Vec2 half, float radius) {
    return [=](Vec2 p) {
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
        const float len2 = glm::dot(ba, ba);
        float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(pa - ba * h) - r;
    };
}

Shape ring(Vec2 c, float r, float width) {
    return [=](Vec2 p) { return std::abs(glm::length(p - c) - r) - width / 2; };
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

Shape moved(Shape a, Vec2 by) {
    return [=](Vec2 p) { return a(p - by); };
}

Painter::Painter(int w, int h) : tex_(std::make_shared<zel::Texture>(w, h, Color::clear())) {}

Painter& Painter::fill(const Shape& shape, Color c) {
    return shade([&](Vec2 p, float& cover) {
        cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
        return c;
    });
}

namespace {
void blend(zel::Texture& tex, int x, int y, Color src, float a) {
    if (a <= 0) return;
    Color dst = tex.get_pixel(x, y);
    float out_a = a + dst.a * (1 - a);
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / out_a; };
    tex.set_pixel(x, y, {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), out_a});
}
}  // namespace

Painter& Painter::shade(const std::function<Color(Vec2, float&)>& paint) {
    for (int y = 0; y < tex_->height(); ++y)
        for (int x = 0; x < tex_->width(); ++x) {
            float cover = 0;
            Color src = paint(Vec2(x + 0.5f, y + 0.5f), cover);
            blend(*tex_, x, y, src, src.a * cover);
        }
    return *this;
}

Painter& Painter::stamp(const zel::Texture& picture, int x0, int y0) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int tx = x0 + x, ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= tex_->width() || ty >= tex_->height()) continue;
            const Color src = picture.get_pixel(x, y);
            blend(*tex_, tx, ty, src, src.a);
        }
    return *this;
}

std::shared_ptr<zel::Sprite> Painter::sprite() {
    tex_->mark_changed();
    return zel::Sprite::from_texture(tex_);
}

}  // namespace shapes
