/*
 * Simulates colour deficiencies and measures contrast in linear light: sRGB components are
 * decoded, then combined by a matrix or by luminance weights, and simulated colours are encoded
 * back. The search for a readable colour retries blends until the worst contrast over normal and
 * simulated sight is enough.
 */
#include "platform/colour_vision.h"

#include <algorithm>
#include <cmath>

namespace zel::colour_vision {
namespace {

using M = float[3][3];

constexpr M kProtan = {{0.152286f, 1.052583f, -0.204868f},
                       {0.114503f, 0.786281f, 0.099216f},
                       {-0.003882f, -0.048116f, 1.051998f}};
constexpr M kDeutan = {{0.367322f, 0.860646f, -0.227968f},
                       {0.280085f, 0.672501f, 0.047413f},
                       {-0.011820f, 0.042940f, 0.968881f}};
constexpr M kTritan = {{1.255528f, -0.076749f, -0.178779f},
                       {-0.078411f, 0.930809f, 0.147602f},
                       {0.004733f, 0.691367f, 0.303900f}};

}  // namespace

float to_linear(float s) {
    s = std::clamp(s, 0.0f, 1.0f);
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
}

float to_srgb(float l) {
    l = std::clamp(l, 0.0f, 1.0f);
    return l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1 / 2.4f) - 0.055f;
}

Color simulate(Color c, Deficiency d) {
    if (d == Deficiency::None) return c;
    const M& m = d == Deficiency::Protanopia ? kProtan : d == Deficiency::Deuteranopia ? kDeutan : kTritan;
    const float in[3] = {to_linear(c.r), to_linear(c.g), to_linear(c.b)};
    float out[3];
    // A row can leave 0 to 1: pure red under kProtan gives about 0.152, 0.115 and -0.004, and
    // to_srgb clamps the last to 0.
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return {to_srgb(out[0]), to_srgb(out[1]), to_srgb(out[2]), c.a};
}

float relative_luminance(Color c) {
    return 0.2126f * to_linear(c.r) + 0.7152f * to_linear(c.g) + 0.0722f * to_linear(c.b);
}

float contrast(Color a, Color b) {
    const float la = relative_luminance(a), lb = relative_luminance(b);
    // Lighter over darker, so argument order does not matter; white and black give 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

float least_contrast(Color a, Color b) {
    float least = contrast(a, b);
    for (Deficiency d : kDeficiencies) least = std::min(least, contrast(simulate(a, d), simulate(b, d)));
    return least;
}

Color readable_against(Color a, Color b, float ratio) {
    if (least_contrast(a, b) >= ratio) return a;
    // Towards white on a dark tube, towards black on a light one: the side
    // with the more room for contrast.
    const float lb = relative_luminance(b);
    // Contrast of b with white against its contrast with black: at luminance 0.5 about 1.9 against
    // 11, so black is chosen.
    const Color end = (1.05f / (lb + 0.05f)) > ((lb + 0.05f) / 0.05f) ? Color::white() : Color::black();
    Color best = a;
    for (int step = 1; step <= 50; ++step) {
        const float k = static_cast<float>(step) / 50.0f;
        // Blended from a each time, so steps do not compound and step 50 lands on the end colour.
        best = {a.r + (end.r - a.r) * k, a.g + (end.g - a.g) * k, a.b + (end.b - a.b) * k, a.a};
        if (least_contrast(best, b) >= ratio) return best;
    }
    // Reached when even the end colour falls short of ratio, so the result does not guarantee it.
    return best;
}

}  // namespace zel::colour_vision
