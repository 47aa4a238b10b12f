#pragma once
// A text label. The backend draws the glyphs; this side decides the lines:
// wrapping at the rectangle's width, the alignment of each line and which
// lines fit. Glyph widths come from a measure that the backend may replace
// with its font's; the default treats every narrow character as 0.55 em and
// every wide one (CJK and other full-width scripts) as 1 em, so headless
// runs lay text out the same way on every machine.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphic.h"

namespace zel {

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class FontStyle : uint8_t { Normal, Bold, Italic, BoldItalic };
enum class VerticalOverflow : uint8_t { Truncate, Overflow };

// The width of a run of UTF-8 text at a font size, in the same units.
using TextMeasure = std::function<float(std::string_view utf8, int font_size)>;

struct TextLine {
    std::string text;
    float width = 0;
    // The top-left corner of the line's box in the element's own units
    // (relative to its pivot); lines are line_height() apart.
    Vec2 top_left{0, 0};
};

class Text : public Graphic {
public:
    static constexpr float kLineHeight = 1.2f;  // em per line at spacing 1

    const std::string& text() const { return text_; }
    void set_text(std::string t) { text_ = std::move(t); }

    std::string font = "default";  // the backend's name for a face
    int font_size = 14;
    FontStyle font_style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float line_spacing = 1;
    bool wrap = true;  // at the rectangle's width; off keeps each line whole
    VerticalOverflow vertical_overflow = VerticalOverflow::Truncate;
    // A rim round every glyph, outline_width element units wide, so a label
    // reads over any background; it fades with the label's own alpha.
    Color outline_color = Color::clear();
    float outline_width = 0;
    Color draw_outline_color() const {
        const Color c = draw_color();
        return {outline_color.r, outline_color.g, outline_color.b, outline_color.a * c.a};
    }

    // The player's text size, a factor over every label's font_size (1 at
    // start, at most 2). A label is drawn at font_size times the factor, or
    // at the largest size between that and font_size at which its lines fit
    // its rectangle (wrapped ones by their count, whole ones by their
    // width), so a larger text size never spills out of a label that had
    // room at 1. Layout and drawing use drawn_font_size().
    static void set_size_scale(float factor);
    static float size_scale();
    int drawn_font_size() const;

    float line_height() const;
    // The width of the longest line without wrapping, and the height of all
    // lines as wrapped at the current width: what the text wants.
    float preferred_width() const;
    float preferred_height() const;
    // The lines as drawn, placed by the alignment; lines that do not fit in
    // the height are dropped when truncating.
    std::vector<TextLine> layout() const;
    // The glyph size in screen pixels (the font size through the canvas
    // scale and the element's scale).
    float screen_font_size() const;

    // Replaces the glyph measure for every text; an empty one restores the
    // default (for the bold face too).
    static void set_measure(TextMeasure measure);
    static float measure(std::string_view utf8, int font_size);
    // The same for the bold face, which runs wider; unset, bold measures as
    // regular. Only the text size's growth asks it: a bold label grows no
    // further than its bold words fit.
    static void set_bold_measure(TextMeasure measure);
    static float measure_bold(std::string_view utf8, int font_size);

private:
    std::vector<std::string> wrapped_lines(float width, int size) const;
    bool fits(int size, Vec2 box) const;

    std::string text_;
    // The last drawn size worked out, and what it was worked out from.
    struct SizeMemo {
        std::string text;
        Vec2 box{-1, -1};
        int font_size = -1;
        float scale = 0, spacing = 0;
        bool wrap = false;
        FontStyle style = FontStyle::Normal;  // bold measures wider
        int drawn = 0;
    };
    mutable SizeMemo memo_;
};

}  // namespace zel
