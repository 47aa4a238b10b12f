#pragma once
// Easing curves for tweens: each maps the progress t in [0, 1] of a tween to
// the share of the way covered. Every curve starts at 0 and ends at 1; the
// back and elastic curves overshoot in between, which is their point.
#include <array>

namespace zel {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// What a tween eases with unless told otherwise: a quick start that settles
// gently, the usual default of tweening libraries. Sequences default to Linear.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

inline constexpr std::array<Ease, 25> kAllEases{
    Ease::Linear,
    Ease::InSine,    Ease::OutSine,    Ease::InOutSine,
    Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
    Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,
    Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,
    Ease::InBack,    Ease::OutBack,    Ease::InOutBack,
    Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
    Ease::InBounce,  Ease::OutBounce,  Ease::InOutBounce,
};

// t is clamped to [0, 1] first.
float ease(Ease kind, float t);

}  // namespace zel
