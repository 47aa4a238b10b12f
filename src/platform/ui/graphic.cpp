/*
 * Answers what a widget looks like and where it can be touched: its final colour, whether it is
 * drawn, its clip and its hit test. Canvas state and masks are found by walking up the parents on
 * every call, with no result kept here. The hit test uses the same clip that callers get for
 * drawing.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/canvas.h"

namespace zel {

void Graphic::awake() { ensure_rect_transform(game_object()); }

Color Graphic::draw_color() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

Canvas* Graphic::canvas() const { return rect_transform()->canvas(); }

bool Graphic::is_drawn() const {
    if (!is_active_and_enabled()) return false;
    // Looks past the nearest canvas, so a disabled outer canvas also hides the graphics of an
    // enabled nested one.
    for (GameObject* g = game_object(); g; g = g->parent_object())
        if (auto* c = g->get_component<Canvas>(); c && !c->enabled()) return false;
    return canvas() != nullptr;
}

std::optional<Rect> Graphic::clip_rect() const { return clip_rect_of(game_object()); }

std::optional<Rect> clip_rect_of(const GameObject* go) {
    std::optional<Rect> clip;
    for (const GameObject* g = go; g; g = g->parent_object()) {
        auto* mask = g->get_component<RectMask>();
        if (!mask || !mask->enabled()) continue;
        auto* rt = g->get_component<RectTransform>();
        if (!rt) continue;
        Rect r = rt->screen_rect();
        // The first mask sets the clip and later ones can only narrow it.
        clip = clip ? clip->intersect(r) : r;
    }
    return clip;
}

bool Graphic::hit(Vec2 screen) const {
    if (!rect_transform()->contains_screen_point(screen)) return false;
    auto clip = clip_rect();
    if (clip && !clip->contains(screen)) return false;
    for (const auto& c : game_object()->components()) {
        auto* filter = dynamic_cast<const RaycastFilter*>(c.get());
        if (filter && component_alive(c.get()) && c->enabled() && !filter->is_raycast_location_valid(screen))
            return false;
    }
    return true;
}

}  // namespace zel
