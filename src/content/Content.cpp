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
    static_assert(skins::kTubeSkinCount + 1 == 21);
    TrapPalette::SetTubeColourSource(skins::tube_mean_colour);
}
