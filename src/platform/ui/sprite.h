#pragma once
// A sprite: a region of a texture, in texture pixels, drawn by images.
#include <memory>

#include "platform/resources.h"
#include "platform/scene/texture.h"
#include "platform/rect.h"

namespace zel {

class Sprite : public Asset {
public:
    Sprite() = default;
    // The region is kept inside the texture.
    Sprite(std::shared_ptr<Texture> texture, Rect region);
    // The whole texture.
    static std::shared_ptr<Sprite> from_texture(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // In texture pixels, origin at the bottom left.
    const Rect& rect() const { return rect_; }
    // Its size in pixels, which set_native_size gives an image.
    Vec2 size() const { return rect_.size(); }
    // The region as fractions of the texture, for texture coordinates.
    Rect uv_rect() const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
};

}  // namespace zel
