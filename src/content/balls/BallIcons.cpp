#include "content/balls/BallIcons.h"

#include <string>

#include "content/procedural/Icons.h"
#include "content/procedural/Skins.h"
#include "platform/resources.h"
#include "platform/ui/sprite.h"

namespace {

void add_icon(const std::string& path, int skin, icons::BallFrame frame) {
    zel::Resources::add_asset(path, [path, skin, frame] {
        std::shared_ptr<zel::Sprite> s = zel::Sprite::from_texture(icons::ball_icon(skin, frame));
        s->name = path;
        return s;
    });
}

}  // namespace

void RegisterBallIcons() {
    for (int skin = 1; skin <= skins::kBallSkinCount; ++skin)
        add_icon(icons::kShopBallPrefix + std::to_string(skin), skin, icons::BallFrame::None);
    // The second group has no balls of its own: its condition panel shows the
    // first group's ball of the same number, so its pictures do too, framed.
    for (int n = 1; n <= icons::kGroupBCount; ++n)
        add_icon(icons::kShopBallPrefix + std::to_string(icons::kGroupBOffset + n), n, icons::BallFrame::Gold);
}
