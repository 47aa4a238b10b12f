#pragma once
// The shop's pictures of the skins, painted from the same colour functions
// as the ball and tube textures, so a picture always matches what the run
// shows. Both are square RGBA textures, clear outside the shape.
#include <memory>
#include <string>

#include "platform/scene/texture.h"

namespace icons {

// Sprite paths: "Texture/Ui/shop/Ball" + n for the ball skins 1 to 51, the
// same + (1000 + n) for the pictures of the second ball group (n = 1 to 15),
// "Texture/Ui/shop/Tube" + n for the tube skins 1 to 20.
inline const std::string kShopBallPrefix = "Texture/Ui/shop/Ball";
inline const std::string kShopTubePrefix = "Texture/Ui/shop/Tube";
inline constexpr int kGroupBOffset = 1000;
inline constexpr int kGroupBCount = 15;

inline constexpr int kIconSize = 128;

enum class BallFrame {
    None,  // the ball alone, filling the picture
    Gold,  // a smaller ball inside a gold ring: the second group
};

// The ball of a skin (1 to 51; others read as 1), lit from the upper left
// and turned a little so its pattern shows.
std::shared_ptr<zel::Texture> ball_icon(int skin, BallFrame frame = BallFrame::None, int size = kIconSize);

// Looking down a tube of a skin (1 to 20; others read as 1) into the colour
// it fades to, in a rounded square.
std::shared_ptr<zel::Texture> tube_icon(int skin, int size = kIconSize);

}  // namespace icons
