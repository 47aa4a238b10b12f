#pragma once
// What the page transitions share: the mask image on a panel's parent and
// the fades and removals of a closing panel's pieces.
#include "platform/object.h"
#include "platform/ui/image.h"

namespace PageFx {

// How long the page transitions take, in seconds of game time: every pop-in
// and every close (of a page made for one use or of one shown again) plays
// these.
inline constexpr float kPopGrowSeconds = 0.17f;    // the panel, from nothing to kPopOvershoot
inline constexpr float kPopSettleSeconds = 0.1f;   // and back to its size
inline constexpr float kPopOvershoot = 1.1f;
inline constexpr float kReducedSettleSeconds = 0.15f;  // with reduced motion: a settle in place of the bounce
inline constexpr float kMaskDarkenSeconds = 0.23f;  // the mask, to kMaskAlpha, as the panel grows
inline constexpr float kMaskPopSeconds = 0.27f;     // a mask that pops in on its own
inline constexpr float kMaskAlpha = 0.7f;
inline constexpr float kPieceFadeSeconds = 0.17f;  // the panel's images, labels and skeletons
inline constexpr float kShrinkSeconds = 0.17f;     // the panel, to kClosedScale
inline constexpr float kMaskFadeSeconds = 0.23f;   // the mask, once the panel has shrunk
inline constexpr float kClosedAfter = 0.4f;        // the page is gone (or hidden)
inline constexpr zel::Vec3 kClosedScale{0.5f, 0.5f, 0};

// The image on the parent of the panel (the page's mask), or null.
zel::Image* ParentImage(const zel::GameObject& panel);

struct CloseRules {
    bool destroyParticleObjects = true;  // false: only the particle-system components go
    bool destroyTexts = true;            // false: text labels fade like images
    bool clearInputs = true;             // false: input fields keep their text
};

// Steps 1 to 5 of a close over the panel's active objects, the panel's own
// object included.
void ClosePieces(zel::GameObject& panel, const CloseRules& rules);

}  // namespace PageFx
