/*
 * Plays pointer input by queuing events in the world's Input and running frames to have them
 * handled. The widget helpers look up the centre first and return before touching the input when
 * there is none. Press and release are separate calls, so the caller must pass the same id to
 * both.
 */
#include "platform/ui/pointer_driver.h"

#include "platform/ui/rect_transform.h"

namespace zel {

std::optional<Vec2> widget_center(const GameObject* widget) {
    if (!widget) return std::nullopt;
    auto* rt = widget->get_component<RectTransform>();
    if (!rt) return std::nullopt;
    return rt->screen_center();
}

void push_pointer_down(Input& in, Vec2 p, int id) { in.push_pointer({PointerEvent::Type::Down, p, id}); }
void push_pointer_move(Input& in, Vec2 p, int id) { in.push_pointer({PointerEvent::Type::Move, p, id}); }
void push_pointer_up(Input& in, Vec2 p, int id) { in.push_pointer({PointerEvent::Type::Up, p, id}); }

bool tap_widget(World& w, const GameObject* widget, int id, float dt) {
    auto c = widget_center(widget);
    if (!c) return false;
    push_pointer_down(w.input(), *c, id);
    push_pointer_up(w.input(), *c, id);
    w.frame(dt);
    return true;
}

bool press_widget(World& w, const GameObject* widget, int id, float dt) {
    auto c = widget_center(widget);
    if (!c) return false;
    push_pointer_down(w.input(), *c, id);
    w.frame(dt);
    return true;
}

bool release_widget(World& w, const GameObject* widget, int id, float dt) {
    // The centre is read again, so if the widget moved since the press, the up lands at its new
    // place.
    auto c = widget_center(widget);
    if (!c) return false;
    push_pointer_up(w.input(), *c, id);
    w.frame(dt);
    return true;
}

void drag_pointer(World& w, Vec2 from, Vec2 to, int steps, int id, float dt) {
    // At least one step, which also keeps the division below from being by zero.
    steps = std::max(1, steps);
    push_pointer_down(w.input(), from, id);
    w.frame(dt);
    for (int i = 1; i <= steps; ++i) {
        // From x 0 to x 100 in 5 steps the moves land on 20, 40, 60, 80 and 100; with the down and
        // the up that takes 7 frames.
        push_pointer_move(w.input(), from + (to - from) * (static_cast<float>(i) / steps), id);
        w.frame(dt);
    }
    push_pointer_up(w.input(), to, id);
    w.frame(dt);
}

}  // namespace zel
