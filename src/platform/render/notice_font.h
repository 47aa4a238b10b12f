#pragma once
// A 5x7 dot font built into the program, for the one message that must be
// readable when no font file can be: that the game's texts cannot be drawn.
// Capitals (small letters are drawn as capitals), digits and a little
// punctuation; anything else is a blank.
#include <string_view>

namespace zel::render::notice_font {

inline constexpr int kColumns = 5, kRows = 7, kAdvance = 6;

// Whether the dot at column x (0 left) and row y (0 top) of c's cell is lit.
bool dot(char c, int x, int y);

}  // namespace zel::render::notice_font
