#pragma once
// An image: a sprite (or a plain colour when it has none) stretched over its
// rectangle, tinted by its colour, whole or partly filled. geometry() gives
// the backend the triangles to draw, in screen pixels with texture
// coordinates, so the fill is decided here and not in the shader.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace zel {

enum class ImageType : uint8_t { Simple, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Where a fill starts, by method:
//   Horizontal: 0 left, 1 right.            Vertical: 0 bottom, 1 top.
//   Radial90 (about a corner): 0 bottom left, 1 top left, 2 top right, 3 bottom right.
//   Radial180 (about an edge's middle): 0 bottom, 1 left, 2 top, 3 right.
//   Radial360 (about the centre, from the direction of): 0 bottom, 1 right, 2 top, 3 left.
namespace fill_origin {
constexpr int kLeft = 0, kRight = 1, kBottom = 0, kTop = 1;
}

struct UiVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;
};

struct UiGeometry {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle; draw without face culling
};

class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void set_sprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    // The sprite at a resource path; false, with the sprite unchanged, when
    // there is none there.
    bool load_sprite(const std::string& path);

    ImageType type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Radial360;
    int fill_origin = 0;
    bool fill_clockwise = true;

    // From 0 (nothing shown) to 1 (all); only a filled image uses it.
    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float amount);

    // Sizes the rectangle to the sprite's pixels (the anchors meet at their
    // minimum, as a fixed-size element). Nothing happens without a sprite.
    void set_native_size();

    // Marks an opaque band drawn over every camera along the window's
    // bottom edge (the ad strip): the cameras leave out the rows under it,
    // which they would shade for nothing. It counts only while the image is
    // untextured, whole, unturned, fully opaque, spans the window's width
    // from its bottom edge and belongs to an overlay canvas; otherwise the
    // world is drawn under it as usual.
    bool hides_world() const { return hides_world_; }
    void set_hides_world(bool on);
    // The window rows, from the bottom, that such bands of the world cover
    // in a framebuffer of fb_w x fb_h pixels (whole rows only).
    static int world_rows_hidden(const World& w, int fb_w, int fb_h);
    void on_enable() override;
    void on_disable() override;

    // The triangles that show, in screen pixels; empty when fill is 0.
    UiGeometry geometry() const;
    // The same in the fraction space of the rectangle: (0, 0) its bottom left
    // corner, (1, 1) its top right.
    std::vector<Vec2> visible_polygon() const;

private:
    std::shared_ptr<Sprite> sprite_;
    float fill_amount_ = 1;
    bool hides_world_ = false;
    bool listed_ = false;
};

}  // namespace zel
