#pragma once
// A slider: a value between min and max, shown by a fill rectangle that
// covers the share of its container that the value has reached (and a
// handle placed at that point). A press or drag on it sets the value from
// the pointer while it is interactable; a progress bar is a slider that is
// not interactable.
#include "platform/ui/selectable.h"

namespace zel {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
public:
    Slider() { navigable = false; }
    UiEvent<float> on_value_changed;

    float min_value() const { return min_; }
    float max_value() const { return max_; }
    // The value is clamped again (and listeners told if it moves).
    void set_min_value(float v);
    void set_max_value(float v);
    bool whole_numbers() const { return whole_; }
    void set_whole_numbers(bool on);

    float value() const { return value_; }
    // Clamped to the range and rounded to a whole number when asked; the
    // listeners hear of it only when the value changes. NaN is ignored.
    void set_value(float v);
    void set_value_without_notify(float v);
    // 0 at min, 1 at max; 0 when the range is empty.
    float normalized_value() const;
    void set_normalized_value(float t);

    SliderDirection direction() const { return direction_; }
    void set_direction(SliderDirection d);
    // The fill's anchors and the handle's are driven by the value; the
    // parent of the fill (else of the handle, else the slider) is the track
    // that the pointer is measured against.
    RectTransform* fill_rect() const { return fill_.get(); }
    void set_fill_rect(RectTransform* r);
    RectTransform* handle_rect() const { return handle_.get(); }
    void set_handle_rect(RectTransform* r);

    void on_pointer_down(const PointerEventData&) override;
    void on_drag(const PointerEventData&) override;
    bool uses_drag_threshold() const override { return false; }

private:
    float clamped(float v) const;
    void set(float v, bool notify);
    void update_visuals();
    void set_from_pointer(Vec2 screen);

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fill_, handle_;
};

}  // namespace zel
