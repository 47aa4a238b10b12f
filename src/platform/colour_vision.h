#pragma once
// Colour as eyes with a colour deficiency see it, and the contrast between
// two colours. The simulation is Machado, Oliveira and Fernandes (2009) at
// full severity, applied to linear RGB; the contrast is the WCAG ratio of
// relative luminances ((L1 + 0.05) / (L2 + 0.05), 1 to 21). Colours are
// sRGB with components 0 to 1; alpha is ignored. Pure functions.
#include "platform/math.h"

namespace zel::colour_vision {

enum class Deficiency { None, Protanopia, Deuteranopia, Tritanopia };
inline constexpr Deficiency kDeficiencies[] = {Deficiency::Protanopia, Deficiency::Deuteranopia,
                                               Deficiency::Tritanopia};

[[nodiscard]] Color simulate(Color c, Deficiency d);
[[nodiscard]] float relative_luminance(Color c);
[[nodiscard]] float contrast(Color a, Color b);
// The least contrast between a and b over normal sight and the three
// deficiencies.
[[nodiscard]] float least_contrast(Color a, Color b);
// a moved towards black or white (whichever the other colour leaves more
// room to) in small steps until its least contrast with b reaches ratio;
// a itself when it already does. The hue is kept as far as the move allows.
[[nodiscard]] Color readable_against(Color a, Color b, float ratio);

[[nodiscard]] float to_linear(float srgb);
[[nodiscard]] float to_srgb(float linear);

}  // namespace zel::colour_vision
