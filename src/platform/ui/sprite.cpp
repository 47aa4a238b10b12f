/*
 * Cuts a region out of a texture, clips it to the texture's bounds and converts it to fractions
 * for texture coordinates.
 */
#include "platform/ui/sprite.h"

namespace zel {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect region) : texture_(std::move(texture)) {
    Rect whole = texture_ ? Rect(0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height()))
                          : Rect(0, 0, region.width, region.height);
    rect_ = whole.intersect(region);
}

std::shared_ptr<Sprite> Sprite::from_texture(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    // The size is read before the pointer is moved into the sprite, which leaves it empty.
    Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return std::make_shared<Sprite>(std::move(texture), whole);
}

Rect Sprite::uv_rect() const {
    if (!texture_) return {0, 0, 1, 1};
    float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // A region 64 pixels wide at x = 64 of a 256 pixel texture gives x 0.25 and width 0.25.
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace zel
