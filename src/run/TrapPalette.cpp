/*
 * Picks trap colours from two fixed tables and, with the colour-blind option on, shifts the pick
 * against the tube's own colour. Tube colours live in one shared cache, filled either by a whole
 * table or skin by skin from a source on first use.
 */
#include "run/TrapPalette.h"

#include <algorithm>

#include "platform/colour_vision.h"
#include "progress/Options.h"

namespace TrapPalette {

bool IsSecondPalette(int tunnelInd) { return tunnelInd == 2 || (tunnelInd >= 17 && tunnelInd <= 20); }

namespace {
struct Tubes {
    std::array<Color, 21> colours;
    std::array<bool, 21> known;
    std::function<Color(int)> source;
};
Tubes& tubes() {
    static Tubes t = [] {
        Tubes a;
        a.colours.fill(Color(0.5f, 0.5f, 0.5f));
        a.known.fill(true);
        return a;
    }();
    return t;
}
}  // namespace

void SetTubeColours(std::array<Color, 21> colours) {
    tubes().colours = colours;
    tubes().known.fill(true);
    tubes().source = nullptr;
}

void SetTubeColourSource(std::function<Color(int)> source) {
    tubes().source = std::move(source);
    // An empty source marks every entry known, so TubeColour returns the stored colours and never
    // calls it.
    tubes().known.fill(!tubes().source);
}

Color TubeColour(int tunnelInd) {
    Tubes& t = tubes();
    const auto i = static_cast<size_t>(std::clamp(tunnelInd, 0, 20));
    if (!t.known[i]) {
        t.colours[i] = t.source(static_cast<int>(i));
        t.known[i] = true;
    }
    return t.colours[i];
}

Color ForColourBlind(Color c, int tunnelInd) {
    return zel::colour_vision::readable_against(c, TubeColour(tunnelInd), kReadable + 0.05f);
}

Color Pick(int tunnelInd, float r) {
    auto pick = [r](const auto& table) {
        const int n = static_cast<int>(table.size());
        // Truncation would give index 12 for r = 1 with twelve colours; the clamp makes it 11.
        const int i = std::clamp(static_cast<int>(r * static_cast<float>(n)), 0, n - 1);
        return table[static_cast<size_t>(i)];
    };
    const Color c = IsSecondPalette(tunnelInd) ? pick(kSecond) : pick(kFirst);
    return Options::ColourBlindPalette() ? ForColourBlind(c, tunnelInd) : c;
}

}  // namespace TrapPalette
