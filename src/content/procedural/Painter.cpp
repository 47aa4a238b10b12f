/*
 * Turns a colour function into RGBA pixels and supplies the colour arithmetic and noise to write
 * such functions with. Creating a texture only stores the function; the pixel loop runs when the
 * texture calls back. The helpers depend on nothing but their arguments, so late painting does not
 * change what they return. The noise is layered: octaves are summed from smooth grids, whose
 * corner values come from an integer hash.
 */
#include "content/procedural/Painter.h"

#include <cmath>

namespace paint {

// Painted when first drawn: a headless run never does, and a skin that is
// never shown is never painted.
std::shared_ptr<zel::Texture> texture(int width, int height, const Shader& shader, zel::WrapMode wrap) {
    auto tex = std::make_shared<zel::Texture>(width, height);
    tex->wrap = wrap;
    // The shader is captured by value because the callback outlives this call and its reference
    // parameter.
    tex->paint_later([shader](zel::Texture& t) {
        auto& px = t.pixels_for_writing();
        for (int y = 0; y < t.height(); ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(t.height());
            for (int x = 0; x < t.width(); ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(t.width());
                const zel::Color c = shader(u, v);
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4;
                // Clamped before the cast, or an overbright 1.2 would become 306 and wrap to 50.
                px[i + 0] = static_cast<uint8_t>(std::lround(zel::clamp01(c.r) * 255.0f));
                px[i + 1] = static_cast<uint8_t>(std::lround(zel::clamp01(c.g) * 255.0f));
                px[i + 2] = static_cast<uint8_t>(std::lround(zel::clamp01(c.b) * 255.0f));
                px[i + 3] = static_cast<uint8_t>(std::lround(zel::clamp01(c.a) * 255.0f));
            }
        }
    });
    return tex;
}

zel::Color mix(const zel::Color& a, const zel::Color& b, float t) {
    t = zel::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

zel::Color hsv(float h, float s, float v) {
    h = fract(h) * 6.0f;
    // Rounding can make fract return exactly 1 for a tiny negative hue; the remainder brings
    // sector 6 back to 0.
    const int i = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

void to_hsv(const zel::Color& c, float& h, float& s, float& v) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    v = mx;
    // Black has no saturation to divide out, and greys below get hue 0.
    s = mx > 0 ? d / mx : 0;
    if (d <= 0) {
        h = 0;
        return;
    }
    if (mx == c.r)
        h = (c.g - c.b) / d;
    else if (mx == c.g)
        h = 2 + (c.b - c.r) / d;
    else
        h = 4 + (c.r - c.g) / d;
    // Hues just below red come out negative and wrap: (1, 0, 0.5) gives -0.5 / 6, which becomes
    // about 0.917.
    h = fract(h / 6.0f);
}

zel::Color shade(const zel::Color& c, float k) {
    return {zel::clamp01(c.r * k), zel::clamp01(c.g * k), zel::clamp01(c.b * k), c.a};
}

// The edges must differ. Giving them in falling order reverses the step.
float smooth(float e0, float e1, float x) {
    const float t = zel::clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

float fract(float x) { return x - std::floor(x); }

float tri(float x) { return std::abs(x - std::round(x)); }

float hash01(int x, int y, unsigned seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the largest result stays below 1.
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

float noise(float u, float v, int cells, unsigned seed) {
    const float x = fract(u) * static_cast<float>(cells), y = fract(v) * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Wraps grid corners so opposite edges share values: with 4 cells, column 4 reads column 0.
    // cells must be positive.
    auto at = [&](int i, int j) { return hash01(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

float fbm(float u, float v, int cells, unsigned seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Cells double each octave (4, 8, 16, 32), staying whole so every layer tiles; the seed
        // shift keeps the layers from sharing one hash pattern.
        sum += amp * noise(u, v, cells << o, seed + static_cast<unsigned>(o) * 101u);
        norm += amp;
        amp *= 0.5f;
    }
    // Four octaves weigh 0.9375 together; dividing restores the full 0 to 1 range. At least one
    // octave is needed.
    return sum / norm;
}

}  // namespace paint
