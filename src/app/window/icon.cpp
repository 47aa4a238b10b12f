#include "app/window/icon.h"

#include <algorithm>
#include <cmath>

#include "app/window/screenshot.h"
#include "platform/math.h"

namespace app::window {
namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba over(Rgba top, Rgba bottom) {
    const float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

Rgba lerp(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The picture in unit coordinates: x, y in [0, 1] from the top left.
Rgba shade(float x, float y) {
    // Rounded tile.
    const float corner = 0.18f, inset = 0.02f;
    const float qx = std::max(std::fabs(x - 0.5f) - (0.5f - inset - corner), 0.0f);
    const float qy = std::max(std::fabs(y - 0.5f) - (0.5f - inset - corner), 0.0f);
    if (std::hypot(qx, qy) > corner) return {0, 0, 0, 0};

    const Rgba deep{0.07f, 0.09f, 0.22f, 1}, sky{0.19f, 0.30f, 0.47f, 1};
    Rgba c = lerp(sky, deep, y);

    // The tube: rings shrinking towards a vanishing point, alternating
    // colours, darker with distance.
    const float cx = 0.5f, cy = 0.42f;
    const float d = std::hypot(x - cx, y - cy);
    if (d < 0.44f) {
        // Depth of this point along the tube: rings at radii 0.44 * k^n.
        const float depth = std::log(0.44f / std::max(d, 0.004f)) / std::log(1.35f);
        const int ring = static_cast<int>(depth);
        const float fade = zel::clamp01(1.0f - depth / 9.0f);
        const Rgba teal{0.10f, 0.78f, 0.80f, 1}, violet{0.47f, 0.25f, 0.85f, 1};
        Rgba wall = (ring % 2 == 0) ? teal : violet;
        // A trap on every third ring, on the upper left of the wall.
        const float angle = std::atan2(y - cy, x - cx);
        if (ring % 3 == 1 && angle < -1.6f && angle > -2.6f) wall = {0.95f, 0.22f, 0.25f, 1};
        wall = lerp({0.02f, 0.02f, 0.06f, 1}, wall, fade);
        c = wall;
    }

    // The ball, lit from the upper left.
    const float bx = 0.5f, by = 0.68f, br = 0.17f;
    const float bd = std::hypot(x - bx, y - by);
    if (bd < br) {
        const float nx = (x - bx) / br, ny = (y - by) / br;
        const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
        const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
        const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
        const float spec = std::pow(std::max(0.0f, nz * 0.9f + diffuse * 0.1f), 40.0f);
        const Rgba base{1.0f, 0.62f, 0.12f, 1};
        const float lit = 0.25f + 0.75f * diffuse;
        Rgba ball{base.r * lit, base.g * lit, base.b * lit, 1};
        ball = lerp(ball, {1, 1, 1, 1}, zel::clamp01(spec));
        c = ball;
    } else if (bd < br * 1.25f && y > by) {
        // Its shadow on the tube floor.
        const float t = 1 - (bd - br) / (br * 0.25f);
        c = over({0, 0, 0, 0.35f * t}, c);
    }
    return c;
}

}  // namespace

std::vector<uint8_t> draw_icon(int size) {
    size = std::max(size, 16);
    constexpr int kSamples = 4;  // per axis, for smooth edges
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (px + (sx + 0.5f) / kSamples) / size;
                    const float y = (py + (sy + 0.5f) / kSamples) / size;
                    const Rgba c = shade(x, y);
                    // Premultiplied, so transparent samples do not darken the edge.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            uint8_t* p = &out[(static_cast<size_t>(py) * size + px) * 4];
            const float n = kSamples * kSamples;
            auto byte = [](float v) { return static_cast<uint8_t>(std::lround(zel::clamp01(v) * 255)); };
            p[0] = a > 0 ? byte(r / a) : 0;
            p[1] = a > 0 ? byte(g / a) : 0;
            p[2] = a > 0 ? byte(b / a) : 0;
            p[3] = byte(a / n);
        }
    }
    return out;
}

bool write_icon(const std::filesystem::path& path, int size) {
    size = std::max(size, 16);
    return write_png(path, size, size, draw_icon(size));
}

}  // namespace app::window
