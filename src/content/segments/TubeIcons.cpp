// The shop's pictures of the tube skins, beside the textures the segments wear.
#include <string>

#include "content/procedural/Icons.h"
#include "content/procedural/Skins.h"
#include "content/segments/SegmentAssets.h"
#include "platform/resources.h"
#include "platform/ui/sprite.h"

void RegisterTubeIcons() {
    for (int skin = 1; skin <= skins::kTubeSkinCount; ++skin) {
        const std::string path = icons::kShopTubePrefix + std::to_string(skin);
        zel::Resources::add_asset(path, [path, skin] {
            std::shared_ptr<zel::Sprite> s = zel::Sprite::from_texture(icons::tube_icon(skin));
            s->name = path;
            return s;
        });
    }
}
