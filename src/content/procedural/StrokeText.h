#pragma once
// Words painted as pictures (the tab labels are sprites, not text): capital
// letters, digits and a few signs drawn with round-ended strokes, the look
// of a bold rounded display face. Letters outside the set are left out as
// a space.
#include <string_view>

#include "content/procedural/Shapes.h"

namespace stroke_text {

// The word as one shape: its baseline's left end at origin, its capitals
// cap_height pixels tall, its strokes weight pixels wide.
shapes::Shape word(std::string_view text, zel::Vec2 origin, float cap_height, float weight);
// The word's width in pixels at that cap height and weight, strokes included.
float width(std::string_view text, float cap_height, float weight);
// Whether the character has a glyph.
bool has_glyph(char c);

}  // namespace stroke_text
