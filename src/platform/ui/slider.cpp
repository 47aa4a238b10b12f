/*
 * Keeps a number within a range and turns it into anchors for a fill and a handle, and turns
 * pointer positions back into that number. Every change of value or range ends in set(), which
 * clamps, stores, redraws and then notifies. Pointer input takes the same road: a screen point
 * becomes a fraction of the track, then a value.
 */
#include "platform/ui/slider.h"

#include <cmath>

namespace zel {

float Slider::clamped(float v) const {
    // The ends may be given in either order, so they are sorted for the clamp. normalized_value()
    // copes with a reversed range by its signs: min 10, max 0 and value 2.5 give -7.5 / -10 =
    // 0.75.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = clampf(v, lo, hi);
    // Ties go to even, as game engines round.
    if (whole_) v = std::nearbyint(v);
    return v;
}

void Slider::set(float v, bool notify) {
    // NaN differs from itself, so once stored it would count as a change on every later call.
    if (std::isnan(v)) return;
    float next = clamped(v);
    bool changed = next != value_;
    value_ = next;
    // Runs even when the value stays put, because the range may have moved: value 5 with max
    // raised from 10 to 20 drops the fill from 0.5 to 0.25, and no listener is told.
    update_visuals();
    if (changed && notify) on_value_changed.invoke(value_);
}

void Slider::set_value(float v) { set(v, true); }
void Slider::set_value_without_notify(float v) { set(v, false); }

void Slider::set_min_value(float v) {
    if (std::isnan(v)) return;
    min_ = v;
    set(value_, true);
}

void Slider::set_max_value(float v) {
    if (std::isnan(v)) return;
    max_ = v;
    set(value_, true);
}

void Slider::set_whole_numbers(bool on) {
    whole_ = on;
    set(value_, true);
}

float Slider::normalized_value() const {
    if (min_ == max_) return 0;
    return clamp01((value_ - min_) / (max_ - min_));
}

void Slider::set_normalized_value(float t) {
    if (std::isnan(t)) return;
    set(min_ + (max_ - min_) * clamp01(t), true);
}

void Slider::set_direction(SliderDirection d) {
    direction_ = d;
    update_visuals();
}

void Slider::set_fill_rect(RectTransform* r) {
    fill_ = r;
    update_visuals();
}

void Slider::set_handle_rect(RectTransform* r) {
    handle_ = r;
    update_visuals();
}

void Slider::update_visuals() {
    const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
    const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float t = normalized_value();
    if (RectTransform* fill = fill_.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Reversed directions grow from the far end: at t = 0.25 the fill spans 0.75 to 1 and the
        // handle sits at 0.75.
        if (reversed)
            lo[axis] = 1 - t;
        else
            hi[axis] = t;
        fill->set_anchors(lo, hi);
    }
    if (RectTransform* handle = handle_.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        lo[axis] = hi[axis] = reversed ? 1 - t : t;
        handle->set_anchors(lo, hi);
    }
}

void Slider::set_from_pointer(Vec2 screen) {
    // The fill's parent is measured, not the fill itself, whose size changes with the value.
    RectTransform* track = nullptr;
    if (RectTransform* f = fill_.get()) track = f->parent_rect();
    if (!track)
        if (RectTransform* h = handle_.get()) track = h->parent_rect();
    if (!track) track = game_object()->get_component<RectTransform>();
    if (!track) return;
    auto local = track->screen_to_local(screen);
    if (!local) return;
    Rect r = track->rect();
    const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
    const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    float len = r.size()[axis];
    if (len <= 0) return;
    // A track starting at -100 with length 200 maps a local -50 to 0.25, or to 0.75 when the
    // direction is reversed.
    float t = clamp01(((*local)[axis] - r.min()[axis]) / len);
    set_normalized_value(reversed ? 1 - t : t);
}

void Slider::on_pointer_down(const PointerEventData& e) {
    // The base class runs first and in any case, so the press is tracked even while the slider
    // ignores it.
    Selectable::on_pointer_down(e);
    if (is_active_and_enabled() && interactable()) set_from_pointer(e.position);
}

void Slider::on_drag(const PointerEventData& e) {
    if (is_active_and_enabled() && interactable()) set_from_pointer(e.position);
}

}  // namespace zel
