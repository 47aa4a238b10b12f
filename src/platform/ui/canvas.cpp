#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/world.h"

namespace zel {

void Canvas::awake() { ensure_rect_transform(game_object()); }

Vec2 Canvas::screen_size() const {
    Vec2 s = world().input().screen_size();
    return {std::max(1.0f, s.x), std::max(1.0f, s.y)};
}

float Canvas::scale_factor() const {
    const Canvas* r = root();
    if (r != this) return r->scale_factor();
    if (scale_mode == ScaleMode::ConstantPixelSize)
        return constant_scale_factor > 0 ? constant_scale_factor : 1.0f;
    if (reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1.0f;
    // Blending in log space keeps a screen twice as wide and half as high at
    // a factor of one when the match is halfway.
    Vec2 screen = screen_size();
    float log_w = std::log2(screen.x / reference_resolution.x);
    float log_h = std::log2(screen.y / reference_resolution.y);
    float m = clamp01(match_width_or_height);
    return std::exp2(log_w + (log_h - log_w) * m);
}

Canvas* Canvas::root() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (GameObject* g = game_object()->parent_object(); g; g = g->parent_object())
        if (auto* c = g->get_component<Canvas>()) top = c;
    return top;
}

const Canvas* Canvas::sorting_canvas() const {
    for (GameObject* g = game_object(); g; g = g->parent_object())
        if (auto* c = g->get_component<Canvas>(); c && (c->override_sorting || c->is_root())) return c;
    return this;
}

}  // namespace zel
