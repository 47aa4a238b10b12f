/*
 * Turns text into a distance shape by laying out polyline letters from a table that is built on
 * first use. word() walks the text, scales each glyph's strokes from grid units to pixels and
 * flattens them into one list of segments, which the returned shape searches for the nearest.
 * width() adds up the same advances, so a measured word matches a drawn one.
 */
#include "content/procedural/StrokeText.h"

#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace stroke_text {
namespace {

using zel::Vec2;
using Stroke = std::vector<Vec2>;

// Glyphs sit on a grid 4 wide and 6 tall (the cap height), y up.
constexpr float kGridHeight = 6;
constexpr float kGap = 1.6f;  // between letters, in grid units

struct Glyph {
    float width = 4;
    std::vector<Stroke> strokes;
};

// Points along an elliptical arc from a0 to a1 degrees (either way round).
Stroke arc(Vec2 c, float rx, float ry, float a0, float a1) {
    Stroke s;
    // One step per 12 degrees, but at least 4: a half circle gets 15 steps, and a 45 degree arc
    // gets 4 instead of 3.
    const int steps = std::max(4, static_cast<int>(std::abs(a1 - a0) / 12));
    for (int i = 0; i <= steps; ++i) {
        const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) *
                        std::numbers::pi_v<float> / 180;
        s.push_back(c + Vec2(rx * std::cos(a), ry * std::sin(a)));
    }
    return s;
}

// Neighbouring points become segments in word(), so the end of a is joined to the start of b by a
// straight line unless the two coincide.
Stroke then(Stroke a, const Stroke& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::map<char, Glyph>& glyphs() {
    static const std::map<char, Glyph> g = [] {
        std::map<char, Glyph> m;
        m['A'] = {4, {{{0, 0}, {2, 6}, {4, 0}}, {{0.75f, 2.2f}, {3.25f, 2.2f}}}};
        {
            // The pen starts at the waist, goes down and then retraces the stem to the top. The
            // overlap adds no weight, because word() takes the nearest segment and does not add
            // them up.
            Stroke b = {{0, 3.2f}, {0, 0}, {0, 6}, {2.4f, 6}};
            b = then(b, arc({2.4f, 4.6f}, 1.4f, 1.4f, 90, -90));
            b = then(b, {{0, 3.2f}, {2.6f, 3.2f}});
            b = then(b, arc({2.6f, 1.6f}, 1.4f, 1.6f, 90, -90));
            b = then(b, {{0, 0}});
            m['B'] = {4, {b}};
        }
        m['C'] = {4, {arc({2.2f, 3}, 2.2f, 3, 45, 315)}};
        m['D'] = {4, {then({{0, 0}, {0, 6}, {1.4f, 6}}, then(arc({1.4f, 3}, 2.6f, 3, 90, -90), {{0, 0}}))}};
        m['E'] = {3.6f, {{{3.6f, 6}, {0, 6}, {0, 0}, {3.6f, 0}}, {{0, 3}, {2.8f, 3}}}};
        m['F'] = {3.6f, {{{3.6f, 6}, {0, 6}, {0, 0}}, {{0, 3}, {2.8f, 3}}}};
        m['G'] = {4.2f, {then(arc({2.2f, 3}, 2.2f, 3, 45, 360), {{2.4f, 3}})}};
        m['H'] = {4, {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}};
        m['I'] = {0, {{{0, 0}, {0, 6}}}};
        m['J'] = {3.6f, {then({{3.6f, 6}, {3.6f, 1.8f}}, arc({1.8f, 1.8f}, 1.8f, 1.8f, 0, -180))}};
        m['K'] = {4, {{{0, 0}, {0, 6}}, {{4, 6}, {0, 2.2f}}, {{1.4f, 3.5f}, {4, 0}}}};
        m['L'] = {3.4f, {{{0, 6}, {0, 0}, {3.4f, 0}}}};
        m['M'] = {4.8f, {{{0, 0}, {0, 6}, {2.4f, 2.4f}, {4.8f, 6}, {4.8f, 0}}}};
        m['N'] = {4, {{{0, 0}, {0, 6}, {4, 0}, {4, 6}}}};
        m['O'] = {4.4f, {arc({2.2f, 3}, 2.2f, 3, 0, 360)}};
        m['P'] = {4, {then({{0, 0}, {0, 6}, {2.4f, 6}}, then(arc({2.4f, 4.5f}, 1.6f, 1.5f, 90, -90), {{0, 3}}))}};
        m['Q'] = {4.4f, {arc({2.2f, 3}, 2.2f, 3, 0, 360), {{2.8f, 1.2f}, {4.4f, -0.4f}}}};
        m['R'] = {4, {then({{0, 0}, {0, 6}, {2.4f, 6}}, then(arc({2.4f, 4.5f}, 1.6f, 1.5f, 90, -90), {{0, 3}})),
                      {{2.2f, 3}, {4, 0}}}};
        // The upper arc ends at (2, 3), exactly where the lower one starts, so the curve passes
        // through the middle without a jog.
        m['S'] = {4, {then(arc({2, 4.5f}, 1.9f, 1.5f, 30, 270), arc({2, 1.5f}, 2, 1.5f, 90, -150))}};
        m['T'] = {4, {{{0, 6}, {4, 6}}, {{2, 6}, {2, 0}}}};
        m['U'] = {4, {then({{0, 6}, {0, 2}}, then(arc({2, 2}, 2, 2, 180, 360), {{4, 6}}))}};
        m['V'] = {4.4f, {{{0, 6}, {2.2f, 0}, {4.4f, 6}}}};
        m['W'] = {5.6f, {{{0, 6}, {1.3f, 0}, {2.8f, 4.2f}, {4.3f, 0}, {5.6f, 6}}}};
        m['X'] = {4, {{{0, 0}, {4, 6}}, {{0, 6}, {4, 0}}}};
        m['Y'] = {4, {{{0, 6}, {2, 3}, {4, 6}}, {{2, 3}, {2, 0}}}};
        m['Z'] = {4, {{{0, 6}, {4, 6}, {0, 0}, {4, 0}}}};
        m['0'] = {3.6f, {arc({1.8f, 3}, 1.8f, 3, 0, 360)}};
        m['1'] = {2, {{{0, 4.8f}, {2, 6}, {2, 0}}}};
        m['2'] = {3.8f, {then(arc({1.9f, 4.1f}, 1.9f, 1.9f, 160, -30), {{0, 0}, {3.8f, 0}})}};
        m['3'] = {3.8f, {then(arc({1.8f, 4.5f}, 1.8f, 1.5f, 150, -90), arc({1.8f, 1.6f}, 2, 1.6f, 90, -160))}};
        m['4'] = {4, {{{3, 0}, {3, 6}, {0, 1.8f}, {4, 1.8f}}}};
        m['5'] = {3.8f, {then({{3.6f, 6}, {0.4f, 6}, {0.1f, 3.4f}}, arc({1.8f, 1.9f}, 2, 1.9f, 135, -150))}};
        m['6'] = {3.8f, {then(arc({1.9f, 3}, 1.9f, 3, 60, 180), arc({1.9f, 1.9f}, 1.9f, 1.9f, 180, 540))}};
        m['7'] = {3.8f, {{{0, 6}, {3.8f, 6}, {1.2f, 0}}}};
        m['8'] = {3.8f, {arc({1.9f, 4.6f}, 1.6f, 1.4f, -90, 270), arc({1.9f, 1.6f}, 1.9f, 1.6f, 90, 450)}};
        m['9'] = {3.8f, {then(arc({1.9f, 4.1f}, 1.9f, 1.9f, 0, 360), arc({1.9f, 3}, 1.9f, 3, 0, -120))}};
        // The dot is a segment whose ends coincide; word() draws it as a disc as wide as the
        // stroke.
        m['?'] = {3.6f, {then(arc({1.8f, 4.3f}, 1.8f, 1.7f, 160, -60), {{1.8f, 2.0f}}), {{1.8f, 0}, {1.8f, 0}}}};
        m['!'] = {0, {{{0, 6}, {0, 2}}, {{0, 0}, {0, 0}}}};
        m['/'] = {3, {{{0, -0.5f}, {3, 6.5f}}}};
        m['-'] = {2.4f, {{{0, 3}, {2.4f, 3}}}};
        m['+'] = {3.6f, {{{0, 3}, {3.6f, 3}}, {{1.8f, 1.2f}, {1.8f, 4.8f}}}};
        m[' '] = {2.2f, {}};
        return m;
    }();
    return g;
}

const Glyph* find(char c) {
    const auto& g = glyphs();
    // Lower case shares the capitals' glyphs. The cast to unsigned char is needed because toupper
    // is undefined for negative values other than EOF.
    auto it = g.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return it == g.end() ? nullptr : &it->second;
}

float advance(const Glyph* g) { return (g ? g->width : glyphs().at(' ').width) + kGap; }

}  // namespace

bool has_glyph(char c) { return find(c) != nullptr; }

float width(std::string_view text, float cap_height, float weight) {
    if (text.empty()) return 0;
    float units = 0;
    for (char c : text) units += advance(find(c));
    // The last letter has no gap after it, while the weight adds half a stroke at either side.
    // "HI" at cap height 60 and weight 10 is (4 + 1.6 + 0 + 1.6 - 1.6) * 10 + 10 = 66 pixels.
    units -= kGap;
    return units * cap_height / kGridHeight + weight;
}

shapes::Shape word(std::string_view text, Vec2 origin, float cap_height, float weight) {
    const float unit = cap_height / kGridHeight;
    const float r = weight / 2;
    struct Segment {
        Vec2 a, b;
    };
    std::vector<Segment> segments;
    // Starting half a stroke in puts the first stroke's outer edge, not its centre line, at
    // origin.x. Nothing similar is done for y, so strokes on the baseline reach r below it.
    float x = r;
    for (char c : text) {
        const Glyph* g = find(c);
        if (g)
            for (const Stroke& s : g->strokes) {
                auto at = [&](Vec2 p) { return origin + Vec2(x, 0) + p * unit; };
                if (s.size() == 1) segments.push_back({at(s[0]), at(s[0])});
                for (size_t i = 1; i < s.size(); ++i) segments.push_back({at(s[i - 1]), at(s[i])});
            }
        x += advance(g) * unit;
    }
    return [segments = std::move(segments), r](Vec2 p) {
        // A word without strokes keeps this huge distance, so it covers no pixel.
        float d = 1e9f;
        for (const Segment& s : segments) {
            const Vec2 pa = p - s.a, ba = s.b - s.a;
            const float len2 = glm::dot(ba, ba);
            // The check keeps dots, whose length is zero, from dividing by zero; they measure from
            // their single point.
            const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
            d = std::min(d, glm::length(pa - ba * h));
        }
        return d - r;
    };
}

}  // namespace stroke_text
