#pragma once
// The trap colour palettes of the tube skins, and the colour segments take.
#include <array>
#include <functional>

#include "platform/math.h"

namespace TrapPalette {

using zel::Color;

inline constexpr std::array<Color, 12> kFirst{
    Color::rgb255(255, 170, 12), Color::rgb255(104, 42, 238), Color::rgb255(227, 43, 85),
    Color::rgb255(26, 209, 218), Color::rgb255(31, 130, 249), Color::rgb255(76, 201, 36),
    Color::rgb255(202, 38, 227), Color::rgb255(53, 146, 90),  Color::rgb255(255, 95, 0),
    Color::rgb255(47, 1, 27),    Color::rgb255(255, 70, 184), Color::rgb255(132, 65, 74),
};

// The first palette without its dark entries, for the tube skins on which
// those would vanish.
inline constexpr std::array<Color, 9> kSecond{
    Color::rgb255(255, 170, 12), Color::rgb255(104, 42, 238), Color::rgb255(227, 43, 85),
    Color::rgb255(26, 209, 218), Color::rgb255(31, 130, 249), Color::rgb255(76, 201, 36),
    Color::rgb255(202, 38, 227), Color::rgb255(255, 95, 0),   Color::rgb255(255, 70, 184),
};

// The trap colour that segments take when they set themselves up
// (MainView::m_trapColor); the run screen draws a new one per chunk.
inline Color current = Color::rgb255(255, 235, 4);

// Tube skins whose traps take the second palette.
bool IsSecondPalette(int tunnelInd);
// A colour of the palette of that tube skin, drawn with r from [0, 1]; with
// the player's colour-blind palette on, moved as far towards black or white
// as it takes to stand kReadable apart from the tube under normal sight and
// each colour deficiency (zel::colour_vision).
Color Pick(int tunnelInd, float r);

// The least contrast a trap keeps with its tube under the colour-blind palette.
inline constexpr float kReadable = 3.0f;
// What a trap looks like on that tube with the colour-blind palette: c, or
// c moved until it is readable there.
Color ForColourBlind(Color c, int tunnelInd);
// The tube skins' own colours (the mean of each texture), which the content
// knows: handed in once as it registers the tube skins. Unset: mid grey.
void SetTubeColours(std::array<Color, 21> colours);
// Or a way to work each out, the first time it is wanted (only the
// colour-blind palette reads them, so most runs never pay for any).
void SetTubeColourSource(std::function<Color(int)> source);
Color TubeColour(int tunnelInd);

}  // namespace TrapPalette
