#include "content/Content.h"

#include <array>

#include "content/ContentParts.h"
#include "content/procedural/Skins.h"
#include "run/TrapPalette.h"

void RegisterContent() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterSegmentContent();
    RegisterBallContent();
    RegisterSoundContent();
    RegisterLoadScene();
    RegisterMenuScene();
    RegisterRunScene();
    // The colour-blind trap colours are worked out against each tube's own.
    std::array<zel::Color, 21> tubes{};
    for (int skin = 0; skin <= skins::kTubeSkinCount; ++skin) tubes[static_cast<size_t>(skin)] = skins::tube_mean_colour(skin);
    TrapPalette::SetTubeColours(tubes);
}
