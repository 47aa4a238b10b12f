#pragma once
// Rectangle layout of interface elements.
//
// An element's rectangle is placed inside its parent's: the anchors are
// fractions of the parent rectangle (min = max pins a point, min < max
// stretches), size_delta is what the element adds to the anchored span, and
// the pivot (a fraction of the element) is the point that sits at the anchor
// reference plus the anchored position. The anchored position IS the
// transform's local x and y, so moving, scaling or turning the transform
// (a tween, a press animation, a spinning wheel) moves the element, and the
// pivot is the centre of its scale and turn.
//
// The parent is the nearest ancestor with a RectTransform; an element with
// none is laid out in the whole screen. A root canvas fills the screen.
// Screen coordinates are pixels with the origin at the bottom left.
#include <array>
#include <optional>

#include "platform/object.h"
#include "platform/rect.h"

namespace zel {

class Canvas;

// A 2D affine map: p -> origin + x_axis * p.x + y_axis * p.y.
struct Affine2 {
    Vec2 x_axis{1, 0};
    Vec2 y_axis{0, 1};
    Vec2 origin{0, 0};

    Vec2 apply(Vec2 p) const { return origin + x_axis * p.x + y_axis * p.y; }
    Vec2 apply_vector(Vec2 v) const { return x_axis * v.x + y_axis * v.y; }
    Affine2 operator*(const Affine2& o) const {
        return {apply_vector(o.x_axis), apply_vector(o.y_axis), apply(o.origin)};
    }
    // Empty when the map flattens the plane (a zero scale).
    std::optional<Affine2> inverse() const;
};

enum class Axis : uint8_t { Horizontal, Vertical };

class RectTransform : public Component {
public:
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size_delta{100, 100};
    // A scale the layout applies on top of the transform's own, so a panel
    // can be shrunk to fit its window while tweens animate local_scale.
    float fit_scale = 1;

    Vec2 anchored_position() const;
    void set_anchored_position(Vec2 p);
    void set_anchors(Vec2 min, Vec2 max) {
        anchor_min = min;
        anchor_max = max;
    }
    // Anchors 0..1 on both axes with no offsets: the parent's whole rectangle.
    void stretch_to_parent();

    // The element's own rectangle, relative to its pivot, in its own units.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Sets size_delta so that the size along the axis becomes size with the
    // anchors as they are.
    void set_size_with_current_anchors(Axis axis, float size);

    // From the element's own units (relative to its pivot) to screen pixels.
    Affine2 local_to_screen() const;
    Vec2 local_to_screen(Vec2 local) const { return local_to_screen().apply(local); }
    // Empty when the element is scaled to nothing.
    std::optional<Vec2> screen_to_local(Vec2 screen) const;
    // Bottom left, top left, top right, bottom right, in screen pixels.
    std::array<Vec2, 4> screen_corners() const;
    // The screen box that holds the corners (the element itself when it is
    // not turned).
    Rect screen_rect() const;
    Vec2 screen_center() const;
    // The turn on screen, degrees counter-clockwise.
    float screen_rotation() const;
    bool contains_screen_point(Vec2 screen) const;

    RectTransform* parent_rect() const;
    // The nearest canvas up the hierarchy, this object's included.
    Canvas* canvas() const;
    // The canvas that lays out the screen for this element.
    Canvas* root_canvas() const;

private:
    struct Frame {
        Affine2 to_screen;
        Rect rect;
    };
    Frame frame() const;
    Vec2 parent_size() const;
};

// The element's RectTransform, added when missing.
RectTransform* ensure_rect_transform(GameObject* go);

}  // namespace zel
