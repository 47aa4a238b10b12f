/*
 * Computes the colour of twenty tube patterns at any point (u, v) and turns them into a texture or
 * a mean colour. tube_shader brings the skin number into range and shader_of returns that skin's
 * function, which both tube_texture and tube_mean_colour then sample, so the two agree on the
 * pattern. The functions capture nothing and keep no state, so the same point gives the same
 * colour in any order of calls. Patterns must repeat a whole number of times in u and in v, or a
 * seam shows where the texture wraps.
 */
#include <cmath>

#include "content/procedural/Painter.h"
#include "content/procedural/Skins.h"

#include "platform/colour_vision.h"
#include "platform/math.h"

using paint::fract;
using paint::mix;
using paint::smooth;
using paint::tri;
using zel::Color;

namespace {

// Big enough that the wall right beside the camera does not show its texels.
constexpr int kSize = 512;
using zel::kPi;

Color rgb(int r, int g, int b) { return Color::rgb255(r, g, b); }

// A line of the given half-width (in cells) around every whole value of x, antialiased.
float lines(float x, float half_width) { return 1.0f - smooth(half_width, half_width + 0.04f, tri(x)); }

// Soft darkening along the segment's ends, so the joints read as rings.
Color joint(Color c, float v, float k = 0.12f) {
    // The distance to the nearer end, so both ends darken alike and match where segments meet.
    // With the default k the factor is 0.88 at v = 0 and back to 1 from v = 0.03, about 15 of the
    // 512 texels.
    const float edge = std::min(v, 1 - v);
    return paint::shade(c, 1.0f - k * (1.0f - smooth(0.0f, 0.03f, edge)));
}

// Skins 2, 17, 19 and 20 return their colour without joint, so their segment ends are not
// darkened; the others pass through it.
paint::Shader shader_of(int skin) {
    switch (skin) {
        default:
        case 1:  // sky: pale blue with white rings along the tube
            return [](float u, float v) {
                const Color base = rgb(150, 190, 250), ring = rgb(245, 250, 255);
                return joint(mix(base, ring, lines(v * 5, 0.08f)), v);
            };
        case 2:  // night grid: black with neon cyan lines
            return [](float u, float v) {
                // A thin full-strength core and a wider halo at 35 percent. Taking the larger
                // instead of the sum keeps crossings from getting brighter than the lines.
                const float g = std::max(lines(u * 24, 0.03f), lines(v * 16, 0.03f));
                const float glow = std::max(lines(u * 24, 0.12f), lines(v * 16, 0.12f)) * 0.35f;
                return mix(rgb(8, 10, 22), rgb(40, 240, 255), std::max(g, glow));
            };
        case 3:  // paper: white and light grey checker
            return [](float u, float v) {
                // Both counts are even, so the checker still alternates across the wrap: column 15
                // is followed by column 0. An odd count would put two like squares side by side.
                const int cu = static_cast<int>(u * 16), cv = static_cast<int>(v * 12);
                return joint((cu + cv) % 2 ? rgb(250, 250, 250) : rgb(214, 218, 224), v);
            };
        case 4:  // mint spiral: diagonal stripes winding around
            return [](float u, float v) {
                const float s = fract(u * 6 + v * 3);
                // The first step turns the stripe pale at 0.45 to 0.5, the second takes it back by
                // 1.0. Without the second, the jump of fract from 1 to 0 would leave a hard edge.
                return joint(mix(rgb(140, 232, 206), rgb(220, 255, 244), smooth(0.45f, 0.5f, s) -
                                                                             smooth(0.95f, 1.0f, s)),
                             v);
            };
        case 5:  // peach dots
            return [](float u, float v) {
                const float x = u * 18, y = v * 14;
                // Odd rows shift by half a cell. The 14 rows must stay an even number, or two rows
                // with the same shift would meet at the segment's end. Skins 11 and 12 depend on
                // the same rule.
                const float ox = fract(x + (static_cast<int>(std::floor(y)) % 2) * 0.5f) - 0.5f, oy = fract(y) - 0.5f;
                const float d = std::sqrt(ox * ox + oy * oy);
                return joint(mix(rgb(250, 196, 160), rgb(255, 244, 232), 1 - smooth(0.22f, 0.26f, d)), v);
            };
        case 6:  // orchid chevrons
            return [](float u, float v) {
                const float x = fract(u * 12);
                // The bend is 0.6 at both sides of a column and 0 in its middle, so neighbouring
                // chevrons join without a break.
                const float y = v * 8 + std::abs(x - 0.5f) * 1.2f;
                return joint(mix(rgb(222, 130, 236), rgb(255, 232, 255), smooth(0.4f, 0.45f, tri(y))), v);
            };
        case 7:  // lavender hexagons
            return [](float u, float v) {
                const float sx = u * 20, sy = v * 20 * 0.866f * 1.0f;
                // Distance to the nearest hex centre on a staggered grid.
                const float row = std::floor(sy / 0.866f);
                float best = 9;
                // The nearest centre can lie in the row above or below, so three rows are tried.
                // Centres are 1 apart within a row and also between rows, as hypot(0.5, 0.866) is
                // 1.
                for (int dr = -1; dr <= 1; ++dr) {
                    const float r = row + static_cast<float>(dr);
                    // Adding 2 keeps the remainder positive for row -1: -1 % 2 is -1, which
                    // becomes 1, so it counts as odd like row 19, which it stands for across the
                    // wrap.
                    const float off = (static_cast<int>(r) % 2 + 2) % 2 ? 0.5f : 0.0f;
                    const float cx = std::round(sx - off) + off, cy = r * 0.866f + 0.433f;
                    best = std::min(best, std::hypot(sx - cx, sy - cy));
                }
                return joint(mix(rgb(250, 244, 255), rgb(176, 146, 236), smooth(0.36f, 0.44f, best)), v);
            };
        case 8:  // rose stripes along the tube
            return [](float u, float v) {
                const float s = fract(u * 10);
                const Color a = rgb(240, 150, 178), b = rgb(252, 222, 230);
                return joint(s < 0.5f ? a : (s < 0.6f ? rgb(255, 255, 255) : b), v);
            };
        case 9:  // green waves
            return [](float u, float v) {
                // Eight whole sine periods fit around the tube, so the wave closes on itself.
                const float w = v * 7 + 0.08f * std::sin(u * 2 * kPi * 8);
                return joint(mix(rgb(160, 230, 150), rgb(230, 255, 220), lines(w, 0.12f)), v);
            };
        case 10:  // ice argyle: diamonds
            return [](float u, float v) {
                const float x = tri(u * 10), y = tri(v * 8);
                // Each distance runs from 0 to 0.5, so the sum runs from 0 to 1 and its 0.5
                // contour draws the diamonds.
                const float d = x + y;
                const Color c = mix(rgb(176, 214, 250), rgb(236, 246, 255), smooth(0.47f, 0.53f, d));
                // Halving the sum gives u * 5 + v * 4, still whole multiples, so the thin
                // diagonals tile too.
                return joint(mix(c, rgb(120, 170, 230), lines((u * 10 + v * 8) * 0.5f, 0.02f) * 0.6f), v);
            };
        case 11:  // lime bricks
            return [](float u, float v) {
                const float y = v * 10;
                const float x = u * 14 + (static_cast<int>(std::floor(y)) % 2) * 0.5f;
                const float mortar = std::max(lines(y, 0.06f), lines(x, 0.04f));
                return joint(mix(rgb(196, 238, 160), rgb(244, 252, 232), mortar), v);
            };
        case 12:  // violet scales
            return [](float u, float v) {
                const float y = v * 12;
                const float x = u * 16 + (static_cast<int>(std::floor(y)) % 2) * 0.5f;
                // Measured from the middle of the cell's v = 0 side. The two steps multiply to a
                // rim that peaks at 0.5 and is gone by 0.56, leaving an arc per cell.
                const float d = std::hypot(fract(x) - 0.5f, fract(y));
                return joint(mix(rgb(204, 176, 248), rgb(150, 110, 226), smooth(0.4f, 0.5f, d) *
                                                                           (1 - smooth(0.5f, 0.56f, d))),
                             v);
            };
        case 13:  // blush crosses
            return [](float u, float v) {
                const float x = fract(u * 14) - 0.5f, y = fract(v * 11) - 0.5f;
                const bool plus = (std::abs(x) < 0.08f && std::abs(y) < 0.28f) ||
                                  (std::abs(y) < 0.08f && std::abs(x) < 0.28f);
                return joint(plus ? rgb(232, 108, 150) : rgb(252, 214, 228), v);
            };
        case 14:  // cream stars
            return [](float u, float v) {
                const float x = fract(u * 12) - 0.5f, y = fract(v * 9) - 0.5f;
                const float a = std::atan2(y, x), r = std::hypot(x, y);
                // The edge radius swings between 0.08 and 0.28 five times a turn, giving five
                // points. The jump of atan2 at half a turn doesn't show, since cos(5a) is equal on
                // both sides.
                const float star = 0.18f + 0.1f * std::cos(a * 5);
                return joint(mix(rgb(250, 200, 80), rgb(255, 246, 220), smooth(star - 0.02f, star + 0.02f, r)), v);
            };
        case 15:  // yellow wood grain
            return [](float u, float v) {
                const float n = paint::fbm(u, v, 8, 15u);
                // The noise pushes the grain lines sideways; as it tiles, the bent lines still
                // meet at the edges.
                const float grain = tri(u * 18 + n * 3.0f);
                return joint(mix(rgb(214, 172, 92), rgb(248, 226, 168), smooth(0.1f, 0.4f, grain)), v);
            };
        case 16:  // aqua circuit traces
            return [](float u, float v) {
                const int cu = static_cast<int>(u * 16), cv = static_cast<int>(v * 12);
                // Hashing the cell's whole numbers gives all its pixels the same direction.
                const bool horizontal = paint::hash01(cu, cv, 16u) < 0.5f;
                const float x = fract(u * 16), y = fract(v * 12);
                const float trace = horizontal ? lines(y - 0.5f, 0.05f) : lines(x - 0.5f, 0.05f);
                const float pad = 1 - smooth(0.1f, 0.14f, std::hypot(x - 0.5f, y - 0.5f));
                return joint(mix(rgb(214, 250, 240), rgb(30, 160, 150), std::max(trace, pad)), v);
            };
        case 17:  // magenta glow lines, diagonal
            return [](float u, float v) {
                const float s = u * 8 - v * 4;
                return mix(rgb(96, 10, 60), rgb(255, 120, 200), std::max(lines(s, 0.03f), lines(s, 0.1f) * 0.4f));
            };
        case 18:  // candy: wide pink and white spiral
            return [](float u, float v) {
                // Both edges of a stripe soft: a hard one turns to steps up close.
                const float s = tri(u * 4 + v * 2);
                return joint(mix(rgb(250, 100, 190), rgb(255, 236, 248), smooth(0.23f, 0.27f, s)), v, 0.2f);
            };
        case 19:  // deep purple starfield
            return [](float u, float v) {
                const int cu = static_cast<int>(u * 64), cv = static_cast<int>(v * 64);
                const float h = paint::hash01(cu, cv, 19u);
                const float x = fract(u * 64) - 0.5f, y = fract(v * 64) - 0.5f;
                // About 8 cells in 100 hold a star. It fades out by 0.3 of a cell from the centre,
                // inside the 0.5 to the cell's side, so it is never cut off.
                const float star = h > 0.92f ? 1 - smooth(0.08f, 0.3f, std::hypot(x, y)) : 0.0f;
                // Darker than the purple traps of its palette, so they stand out.
                const Color sky = mix(rgb(12, 4, 44), rgb(46, 14, 104), paint::fbm(u, v, 4, 190u));
                return mix(sky, rgb(255, 255, 255), star);
            };
        case 20:  // plum with a gold zigzag band
            return [](float u, float v) {
                // tri * 4 - 1 runs from -1 to 1, so the zigzag stays between v = 0.35 and 0.65 and
                // its band clear of the ends.
                const float zig = 0.5f + 0.15f * (tri(u * 10) * 4 - 1);
                const float band = 1 - smooth(0.06f, 0.08f, std::abs(v - zig));
                // Fainter copies every sixth of a segment; from v = 0 to 1 the argument grows by
                // exactly 6, so they meet at the joint.
                const float thin = lines((v - zig) * 6, 0.02f) * 0.5f;
                return mix(rgb(46, 20, 46), rgb(236, 190, 80), std::max(band, thin));
            };
    }
}

}  // namespace

namespace skins {

// Numbers outside 1 to kTubeSkinCount, such as 0 or 21, give skin 1.
paint::Shader tube_shader(int skin) { return shader_of(skin < 1 || skin > kTubeSkinCount ? 1 : skin); }

zel::Color tube_mean_colour(int skin) {
    namespace cv = zel::colour_vision;
    const paint::Shader shade = tube_shader(skin);
    constexpr int kGrid = 32;
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x) {
            // Samples the centres of a 32 by 32 grid straight from the shader, with no texture
            // painted.
            const zel::Color c = shade((x + 0.5f) / kGrid, (y + 0.5f) / kGrid);
            r += cv::to_linear(c.r);
            g += cv::to_linear(c.g);
            b += cv::to_linear(c.b);
        }
    // The sums are divided while still linear and only then converted back. Half black and half
    // white gives 0.5 linear, about 0.74 in sRGB, where averaging the stored values would give
    // 0.5.
    constexpr double n = kGrid * kGrid;
    return {cv::to_srgb(static_cast<float>(r / n)), cv::to_srgb(static_cast<float>(g / n)),
            cv::to_srgb(static_cast<float>(b / n))};
}

// The wrap mode stays at its default, Repeat, which relies on the patterns tiling.
std::shared_ptr<zel::Texture> tube_texture(int skin) { return paint::texture(kSize, kSize, tube_shader(skin)); }

}  // namespace skins
