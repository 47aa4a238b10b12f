// The static side of the track builder: which resource a segment id names,
// and the trap colour palettes.
#include <algorithm>
#include <string>

#include "run/MainView.h"

using zel::Color;

Color MainView::m_trapColor = Color::rgb255(255, 235, 4);

const std::array<Color, 12> MainView::m_trapColors1{
    Color::rgb255(255, 170, 12), Color::rgb255(104, 42, 238), Color::rgb255(227, 43, 85),
    Color::rgb255(26, 209, 218), Color::rgb255(31, 130, 249), Color::rgb255(76, 201, 36),
    Color::rgb255(202, 38, 227), Color::rgb255(53, 146, 90),  Color::rgb255(255, 95, 0),
    Color::rgb255(47, 1, 27),    Color::rgb255(255, 70, 184), Color::rgb255(132, 65, 74),
};

// The first palette without its dark entries, for the tube skins on which
// those would vanish.
const std::array<Color, 9> MainView::m_trapColors2{
    Color::rgb255(255, 170, 12), Color::rgb255(104, 42, 238), Color::rgb255(227, 43, 85),
    Color::rgb255(26, 209, 218), Color::rgb255(31, 130, 249), Color::rgb255(76, 201, 36),
    Color::rgb255(202, 38, 227), Color::rgb255(255, 95, 0),   Color::rgb255(255, 70, 184),
};

namespace {
const std::string kTunnelPrefix = "Prefab/Game/Tunnel_";
}

// Maps a kind number to a prefab by its family of ten. A number with its own prefab keeps it, and
// the rest of the family falls back to the round number: 23 gives Tunnel_23, while 27 gives
// Tunnel_20. Kinds below 10 or above 69, negatives included, give the plain Tunnel_0.
std::string MainView::TunnelPathForKind(int tp) {
    int id = 0;
    if (tp >= 10 && tp <= 19) {
        id = 10;
    } else if (tp >= 20 && tp <= 29) {
        id = (tp >= 21 && tp <= 26) ? tp : 20;
    } else if (tp >= 30 && tp <= 39) {
        id = (tp >= 31 && tp <= 37) ? tp : 30;
    } else if (tp >= 40 && tp <= 49) {
        id = (tp >= 41 && tp <= 44) ? tp : 40;
    } else if (tp >= 50 && tp <= 59) {
        id = tp == 51 ? 51 : 50;
    } else if (tp >= 60 && tp <= 69) {
        id = tp == 61 ? 61 : 60;
    }
    return kTunnelPrefix + std::to_string(id);
}

// A token's id goes into the name unchanged, with no family fallback, so the finish id -1 gives
// "Tunnel_-1".
std::string MainView::TunnelPathForToken(const MissionData& data) {
    return kTunnelPrefix + std::to_string(data.tunId);
}

// Skin 2 and skins 17 to 20 qualify; any other number, even one that names no skin, takes the
// first palette.
bool MainView::IsSecondPalette(int tunnelInd) {
    return tunnelInd == 2 || (tunnelInd >= 17 && tunnelInd <= 20);
}

Color MainView::PickTrapColor(int tunnelInd, float r) {
    auto pick = [r](const auto& table) {
        const int n = static_cast<int>(table.size());
        // Each entry owns an equal share of r: with 12 colours, 0.5 picks index 6. The clamp
        // matters at r = 1, where the product is 12, one past the end.
        const int i = std::clamp(static_cast<int>(r * static_cast<float>(n)), 0, n - 1);
        return table[static_cast<size_t>(i)];
    };
    return IsSecondPalette(tunnelInd) ? pick(m_trapColors2) : pick(m_trapColors1);
}
