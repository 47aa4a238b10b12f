/*
 * Decides how a label's text is broken into lines, at which size it is drawn and where the lines
 * sit. Widths come from two process-wide measures, regular and bold; bold falls back to regular,
 * and regular to a built-in estimate. drawn_font_size() picks the size by trying fits(), which
 * counts lines from wrapped_lines() or split_lines(); layout() then wraps at that size, drops
 * lines beyond the height when truncating and places the rest. fits() and layout() must count room
 * alike, or a grown label would lose lines.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/utf8.h"

namespace zel {
namespace {

bool is_wide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

float default_measure(std::string_view s, int size) {
    float em = 0;
    // next_code_point() moves i forward, so the loop has no step of its own. Two narrow characters
    // and one wide at size 10 give (0.55 + 0.55 + 1) * 10 = 21.
    for (size_t i = 0; i < s.size();) em += is_wide(next_code_point(s, i)) ? 1.0f : 0.55f;
    return em * static_cast<float>(size);
}

TextMeasure& installed() {
    static TextMeasure m;
    return m;
}

std::vector<std::string_view> split_lines(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // Running i one past the last character closes the final line, so text ending in a newline
    // yields a last empty line and empty text yields one empty line. The views point into s, which
    // must outlive them.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '\n') {
            std::string_view line = s.substr(start, i - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            out.push_back(line);
            start = i + 1;
        }
    }
    return out;
}

}  // namespace

namespace {
TextMeasure& installed_bold() {
    static TextMeasure m;
    return m;
}
}  // namespace

void Text::set_measure(TextMeasure m) {
    // Back to the default for both faces.
    if (!m) installed_bold() = {};
    installed() = std::move(m);
}

void Text::set_bold_measure(TextMeasure m) { installed_bold() = std::move(m); }

float Text::measure_bold(std::string_view s, int size) {
    return installed_bold() ? installed_bold()(s, size) : measure(s, size);
}

float Text::measure(std::string_view s, int size) {
    return installed() ? installed()(s, size) : default_measure(s, size);
}

namespace {
float& scale_factor() {
    static float f = 1;
    return f;
}
}  // namespace

void Text::set_size_scale(float factor) {
    // The finite check comes first because clamp would let NaN through. 0.5 becomes 1 and 3
    // becomes 2.
    scale_factor() = std::isfinite(factor) ? std::clamp(factor, 1.0f, 2.0f) : 1.0f;
}

float Text::size_scale() { return scale_factor(); }

bool Text::fits(int size, Vec2 box) const {
    const float lh = static_cast<float>(size) * kLineHeight * line_spacing;
    // As many lines as layout() keeps when it truncates.
    const auto room = static_cast<size_t>(lh > 0 ? std::floor(box.y / lh + 1e-4f) : 0);
    if (!wrap) {
        const bool bold = font_style == FontStyle::Bold || font_style == FontStyle::BoldItalic;
        const auto lines = split_lines(text_);
        for (std::string_view line : lines)
            if ((bold ? measure_bold(line, size) : measure(line, size)) > box.x) return false;
        return lines.size() <= room;
    }
    return wrapped_lines(box.x, size).size() <= room;
}

// At size 14 and factor 1.5 the search starts at 21 and steps down until fits() agrees; 14 is
// taken without a test, as the label's own size is the floor. The memo saves repeating the search
// while the inputs it stores stay the same.
int Text::drawn_font_size() const {
    const float factor = scale_factor();
    if (factor <= 1.0f || font_size <= 0 || text_.empty()) return font_size;
    const Vec2 box = rect_transform()->rect().size();
    SizeMemo& m = memo_;
    if (m.font_size == font_size && m.scale == factor && m.box == box && m.wrap == wrap && m.spacing == line_spacing &&
        m.style == font_style && m.text == text_)
        return m.drawn;
    const int largest = static_cast<int>(std::floor(static_cast<float>(font_size) * factor));
    int size = largest;
    while (size > font_size && !fits(size, box)) --size;
    m = {text_, box, font_size, factor, line_spacing, wrap, font_style, size};
    return size;
}

float Text::line_height() const { return static_cast<float>(drawn_font_size()) * kLineHeight * line_spacing; }

std::vector<std::string> Text::wrapped_lines(float width, int size) const {
    // Bold runs wider than regular: a bold label wraps by the face it is drawn in.
    const bool bold = font_style == FontStyle::Bold || font_style == FontStyle::BoldItalic;
    auto measure = [bold](std::string_view s, int px) { return bold ? measure_bold(s, px) : Text::measure(s, px); };
    std::vector<std::string> out;
    for (std::string_view para : split_lines(text_)) {
        if (!wrap || measure(para, size) <= width) {
            out.emplace_back(para);
            continue;
        }
        // Greedy: break after the last space that fits, else between
        // characters (wide scripts have no spaces).
        std::string_view rest = para;
        while (!rest.empty()) {
            size_t fit = 0, last_space = std::string_view::npos;
            for (size_t i = 0; i < rest.size();) {
                size_t j = i;
                next_code_point(rest, j);
                // fit > 0 lets the first character through even when it is wider than the box, so
                // a pass always consumes something and the outer loop ends.
                if (measure(rest.substr(0, j), size) > width && fit > 0) break;
                if (rest[i] == ' ') last_space = i;
                fit = j;
                i = j;
            }
            size_t cut = fit;
            // With room for four characters, "ab cd" stops before the d and goes back to the
            // space, giving "ab" and "cd"; with room for two it stops at the space itself and
            // keeps "ab" whole.
            if (fit < rest.size() && rest[fit] != ' ' && last_space != std::string_view::npos && last_space > 0)
                cut = last_space;
            std::string_view line = rest.substr(0, cut);
            while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
            out.emplace_back(line);
            rest.remove_prefix(cut);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        }
    }
    return out;
}

float Text::preferred_width() const {
    float w = 0;
    const int size = drawn_font_size();
    const bool bold = font_style == FontStyle::Bold || font_style == FontStyle::BoldItalic;
    for (std::string_view line : split_lines(text_)) w = std::max(w, bold ? measure_bold(line, size) : measure(line, size));
    return w;
}

float Text::preferred_height() const {
    if (text_.empty()) return 0;
    return static_cast<float>(wrapped_lines(rect_transform()->rect().width, drawn_font_size()).size()) * line_height();
}

std::vector<TextLine> Text::layout() const {
    std::vector<TextLine> out;
    if (text_.empty()) return out;
    Rect r = rect_transform()->rect();
    const int size = drawn_font_size();
    std::vector<std::string> lines = wrapped_lines(r.width, size);
    const float lh = line_height();
    if (vertical_overflow == VerticalOverflow::Truncate) {
        // The small addition keeps rounding from losing a line when the height is an exact
        // multiple, such as 50.4 for three lines of 16.8.
        size_t fits = lh > 0 ? static_cast<size_t>(std::floor(r.height / lh + 1e-4f)) : lines.size();
        if (lines.size() > fits) lines.resize(fits);
    }
    const int a = static_cast<int>(alignment);
    const float h_align = (a % 3) * 0.5f;        // 0 left, 0.5 centre, 1 right
    const float v_align = (a / 3) * 0.5f;        // 0 upper, 0.5 middle, 1 lower
    const float block = static_cast<float>(lines.size()) * lh;
    // The y axis points up, so lines start at the top edge less a share of the spare height. With
    // height 100 and two lines of 20, middle alignment starts 30 below the top.
    float top = r.y + r.height - (r.height - block) * v_align;
    for (auto& line : lines) {
        float w = measure(line, size);
        out.push_back({line, w, {r.x + (r.width - w) * h_align, top}});
        top -= lh;
    }
    return out;
}

float Text::screen_font_size() const {
    // Taking the length of the transformed up axis leaves rotation out, so turning a label does
    // not change the result.
    Vec2 y = rect_transform()->local_to_screen().y_axis;
    return static_cast<float>(drawn_font_size()) * glm::length(y);
}

}  // namespace zel
