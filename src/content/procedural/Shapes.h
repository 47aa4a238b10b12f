#pragma once
// Interface pictures painted from shapes: a shape is a signed distance in
// pixels (negative inside), and a pixel's cover is how far its centre sits
// inside, which smooths every edge by one pixel. Pixels are counted from the
// bottom left, as the interface counts them.
#include <functional>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/scene/texture.h"
#include "platform/ui/sprite.h"

namespace shapes {

using Shape = std::function<float(zel::Vec2)>;

Shape circle(zel::Vec2 c, float r);
Shape rounded_box(zel::Vec2 c, zel::Vec2 half, float radius);
Shape box(zel::Vec2 c, zel::Vec2 half);
// Corners in either turning order. Away from the corners this is the exact
// distance, which is all an antialiased edge needs.
Shape convex(std::vector<zel::Vec2> pts);
Shape capsule(zel::Vec2 a, zel::Vec2 b, float r);
Shape ring(zel::Vec2 c, float r, float width);
Shape join(Shape a, Shape b);
Shape cut(Shape a, Shape hole);
// The shape grown outwards by d pixels (shrunk for negative d).
Shape grow(Shape a, float d);
Shape moved(Shape a, zel::Vec2 by);

class Painter {
public:
    Painter(int w, int h);

    int width() const { return tex_->width(); }
    int height() const { return tex_->height(); }

    // Lays colour over what is painted, by the shape's cover.
    Painter& fill(const Shape& shape, zel::Color c);
    // paint gives each pixel centre its colour and cover.
    Painter& shade(const std::function<zel::Color(zel::Vec2, float&)>& paint);
    // Lays a whole picture over this one, placed with its bottom left corner at (x, y).
    Painter& stamp(const zel::Texture& picture, int x, int y);

    std::shared_ptr<zel::Sprite> sprite();

private:
    std::shared_ptr<zel::Texture> tex_;
};

}  // namespace shapes
