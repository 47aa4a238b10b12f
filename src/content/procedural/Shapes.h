#pragma once
// Flat pictures painted by code: shapes as signed distances in pixels
// (negative inside) and a painter that covers each pixel by how far its
// centre sits inside a shape, which smooths every edge by one pixel. The
// interface's sprites (panels, buttons, icons, help pictures) are drawn
// with these, so they share one look.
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
// A piece of a ring of radius r and width from angle a0 to a1 (degrees,
// counter-clockwise from +x), with round ends.
Shape arc(zel::Vec2 c, float r, float width, float a0, float a1);
Shape join(Shape a, Shape b);
Shape cut(Shape a, Shape hole);
// The shape grown by d pixels (shrunk for negative d).
Shape grow(Shape a, float d);

class Painter {
public:
    Painter(int w, int h);

    int width() const { return tex_->width(); }
    int height() const { return tex_->height(); }

    Painter& fill(const Shape& shape, zel::Color c);
    // paint gives each pixel centre its colour and cover.
    Painter& shade(const std::function<zel::Color(zel::Vec2, float&)>& paint);

    std::shared_ptr<zel::Sprite> sprite();

private:
    std::shared_ptr<zel::Texture> tex_;
};

// Registers a picture under path, painted by make the first time it is
// asked for, and named for its path (the name the views look for).
void add_sprite(const char* path, std::function<std::shared_ptr<zel::Sprite>()> make);

}  // namespace shapes
