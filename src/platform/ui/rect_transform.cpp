/*
 * Works out where an element lies on screen from its anchors, pivot and transform, and maps points
 * between the two. frame() does the main work: it climbs to the root canvas or the screen, then
 * composes one affine map per level on the way down, together with the element's rectangle in its
 * own units. The screen queries are built on that pair. rect() computes the same rectangle without
 * the maps, so the two must use the same size formula. Nothing is cached, so a changed field or
 * transform shows in the next call.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/world.h"

namespace zel {

std::optional<Affine2> Affine2::inverse() const {
    float det = x_axis.x * y_axis.y - y_axis.x * x_axis.y;
    // A determinant this near zero means an axis has collapsed, and dividing by it would give huge
    // or infinite values.
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    Affine2 inv;
    inv.x_axis = Vec2(y_axis.y, -x_axis.y) / det;
    inv.y_axis = Vec2(-y_axis.x, x_axis.x) / det;
    // Needs both inverse axes set first, since apply_vector() reads them. For scale 2 and origin
    // (10, 0) the axes become 0.5 and the origin (-5, 0), which takes 10 back to 0.
    inv.origin = -inv.apply_vector(origin);
    return inv;
}

RectTransform* ensure_rect_transform(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->get_component<RectTransform>()) return rt;
    return go->add_component<RectTransform>();
}

Vec2 RectTransform::anchored_position() const {
    const Vec3& p = transform().local_position();
    return {p.x, p.y};
}

void RectTransform::set_anchored_position(Vec2 p) {
    // The depth is carried over, because only x and y belong to the layout.
    Vec3 local = transform().local_position();
    transform().set_local_position({p.x, p.y, local.z});
}

void RectTransform::stretch_to_parent() {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    size_delta = {0, 0};
    set_anchored_position({0, 0});
}

RectTransform* RectTransform::parent_rect() const {
    // Ancestors with neither component are passed over, so plain grouping objects do not affect
    // the layout.
    for (GameObject* p = game_object()->parent_object(); p; p = p->parent_object()) {
        if (auto* rt = p->get_component<RectTransform>()) return rt;
        // A canvas not yet awake (on a hidden object) still lays out its elements.
        if (p->get_component<Canvas>()) return ensure_rect_transform(p);
    }
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    for (GameObject* g = game_object(); g; g = g->parent_object())
        if (auto* c = g->get_component<Canvas>()) return c;
    return nullptr;
}

Canvas* RectTransform::root_canvas() const {
    Canvas* c = canvas();
    return c ? c->root() : nullptr;
}

// Recurses through parent_rect(), so the cost grows with the depth of nesting.
RectTransform::Frame RectTransform::frame() const {
    if (auto* c = game_object()->get_component<Canvas>(); c && c->is_root()) {
        Vec2 size = c->size();
        float s = c->scale_factor();
        // The inset band lies below the laid-out area.
        const Vec2 bottom{0, c->inset_bottom * s};
        // A root canvas ignores its own anchors and position. With a 1000 by 600 screen, an inset
        // of 30 at scale 2 and a centred pivot, bottom is 60 and the pivot lands at (500, 60 + 0.5
        // * 540) = (500, 330).
        Affine2 m{{s, 0}, {0, s}, bottom + pivot * (c->screen_size() - bottom)};
        return {m, Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y)};
    }
    Frame parent;
    if (RectTransform* p = parent_rect())
        parent = p->frame();
    else
        parent = {Affine2{}, Rect(0, 0, world().input().screen_size().x, world().input().screen_size().y)};

    const Rect& pr = parent.rect;
    // A parent 400 wide with anchors 0.25 to 0.75 and a size_delta of 20 gives 200 + 20 = 220.
    Vec2 size = pr.size() * (anchor_max - anchor_min) + size_delta;
    // The point in the anchored span that the pivot is measured from. For that same span and a
    // pivot of 0.5 it is 200 from the parent's left edge.
    Vec2 anchor_ref = pr.min() + pr.size() * (anchor_min + (anchor_max - anchor_min) * pivot);
    const Transform& t = transform();
    float turn = glm::radians(t.local_euler_angles().z);
    Vec2 scale = Vec2{t.local_scale().x, t.local_scale().y} * fit_scale;
    // Scales, then turns, then shifts. The shift is in the parent's units, so the element's own
    // scale and turn leave its position alone.
    Affine2 local{Vec2(std::cos(turn), std::sin(turn)) * scale.x, Vec2(-std::sin(turn), std::cos(turn)) * scale.y,
                  anchor_ref + anchored_position()};
    // The rectangle stays unscaled, as the scale is in the map; applying it to the size too would
    // count it twice.
    return {parent.to_screen * local, Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y)};
}

Vec2 RectTransform::parent_size() const {
    if (RectTransform* p = parent_rect()) return p->size();
    return world().input().screen_size();
}

Rect RectTransform::rect() const {
    if (auto* c = game_object()->get_component<Canvas>(); c && c->is_root()) {
        Vec2 size = c->size();
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    Vec2 size = parent_size() * (anchor_max - anchor_min) + size_delta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::set_size_with_current_anchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    // Takes off what the anchors already span: for 300 in a parent 400 wide with anchors 0 to 1,
    // size_delta becomes -100. A stretched element still changes size when its parent does later.
    size_delta[i] = size - parent_size()[i] * (anchor_max[i] - anchor_min[i]);
}

Affine2 RectTransform::local_to_screen() const { return frame().to_screen; }

std::optional<Vec2> RectTransform::screen_to_local(Vec2 screen) const {
    auto inv = frame().to_screen.inverse();
    if (!inv) return std::nullopt;
    return inv->apply(screen);
}

std::array<Vec2, 4> RectTransform::screen_corners() const {
    Frame f = frame();
    const Rect& r = f.rect;
    return {f.to_screen.apply(r.min()), f.to_screen.apply({r.x, r.y + r.height}),
            f.to_screen.apply(r.max()), f.to_screen.apply({r.x + r.width, r.y})};
}

Rect RectTransform::screen_rect() const {
    auto c = screen_corners();
    // Grows a box over the corners, so a turned element gets a larger one: a 100 pixel square
    // turned 45 degrees gives about 141 each way.
    Vec2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::from_min_max(lo, hi);
}

Vec2 RectTransform::screen_center() const {
    Frame f = frame();
    // The middle of the rectangle, which differs from the pivot unless the pivot is (0.5, 0.5).
    return f.to_screen.apply(f.rect.center());
}

float RectTransform::screen_rotation() const {
    // Read from the x axis alone, so a negative horizontal scale shows as a half turn.
    Vec2 x = local_to_screen().x_axis;
    return glm::degrees(std::atan2(x.y, x.x));
}

// Tests in the element's own units, so a turned element is matched by its real shape and not by
// its screen box. One flattened to nothing contains no point.
bool RectTransform::contains_screen_point(Vec2 screen) const {
    Frame f = frame();
    auto inv = f.to_screen.inverse();
    return inv && f.rect.contains(inv->apply(screen));
}

}  // namespace zel
