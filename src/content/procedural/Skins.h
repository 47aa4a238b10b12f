#pragma once
// The looks of the tube skins (1 to 20) and the ball skins (1 to 51), painted
// by code. Each call paints a fresh texture; the content registers them as
// shared assets so each is painted once.
#include <memory>

#include "content/procedural/Painter.h"
#include "platform/math.h"
#include "platform/scene/texture.h"

namespace skins {

inline constexpr int kTubeSkinCount = 20;
inline constexpr int kBallSkinCount = 51;

// The colour of a tube skin: u runs around the tube, v along one segment;
// both tile. The segments' texture and the shop's picture are painted from it.
paint::Shader tube_shader(int skin);
std::shared_ptr<zel::Texture> tube_texture(int skin);
// The mean of the tube skin's colours (averaged as light, in linear RGB), for
// measuring what stands out against it.
zel::Color tube_mean_colour(int skin);

// How a ball skin looks beyond its texture.
enum class BallShape { Smooth, Faceted };
struct BallLook {
    zel::Color main;    // the dominant colour, also the shatter's
    zel::Color accent;  // the pattern's second colour
    int pattern = 0;    // which of the painted patterns
    BallShape shape = BallShape::Smooth;
};
BallLook ball_look(int skin);
// The colour of a ball skin at a point of its sphere: u is the longitude (0
// to 1), v the latitude from the south pole (0) to the north pole (1). The
// model's texture and the shop's picture of the ball are both painted from it.
paint::Shader ball_shader(int skin);
// Wrapped around a sphere, painted from ball_shader.
std::shared_ptr<zel::Texture> ball_texture(int skin);

}  // namespace skins
