/*
 * Chooses a trap colour by mapping a number from 0 to 1 onto the palette that the tube skin calls
 * for.
 */
#include "run/TrapPalette.h"

#include <algorithm>

namespace TrapPalette {

bool IsSecondPalette(int tunnelInd) { return tunnelInd == 2 || (tunnelInd >= 17 && tunnelInd <= 20); }

Color Pick(int tunnelInd, float r) {
    auto pick = [r](const auto& table) {
        const int n = static_cast<int>(table.size());
        // With the nine-colour palette, r = 0.5 gives 4.5 and so index 4; r = 1 gives 9, which the
        // clamp brings back to 8.
        const int i = std::clamp(static_cast<int>(r * static_cast<float>(n)), 0, n - 1);
        return table[static_cast<size_t>(i)];
    };
    return IsSecondPalette(tunnelInd) ? pick(kSecond) : pick(kFirst);
}

}  // namespace TrapPalette
