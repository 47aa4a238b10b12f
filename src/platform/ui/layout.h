#pragma once
// Layout of interface elements: a grid that places its children in cells,
// and a scroll view that moves its content under a viewport.
#include "platform/ui/events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace zel {

enum class Corner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridConstraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children that have a RectTransform (objects on their
// way to destruction are left out) in cells of cell_size, filling rows (or
// columns, when start_axis is Vertical) from start_corner. The block of
// cells sits in the padded rectangle by child_alignment. The UiSystem lays
// grids out before it hit-tests and again after the frame's updates;
// rebuild() does it at once.
class GridLayout : public Component {
public:
    Vec2 cell_size{100, 100};
    Vec2 spacing{0, 0};
    Padding padding;
    Corner start_corner = Corner::UpperLeft;
    Axis start_axis = Axis::Horizontal;
    TextAnchor child_alignment = TextAnchor::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraint_count = 2;
    // Resize this element to the cells it needs along the axis (the content
    // of a scroll view grows with its items).
    bool fit_width = false;
    bool fit_height = false;

    void rebuild();
    // What the children need with padding, at the current width.
    Vec2 preferred_size() const;
    // Columns and rows of cells in use now.
    int columns() const;
    int rows() const;

    void awake() override { ensure_rect_transform(game_object()); }
    // Live grids are listed with the interface system, which rebuilds them
    // without walking the whole scene every frame.
    void on_enable() override;
    void on_disable() override;

private:
    std::vector<RectTransform*> children() const;
    void counts(size_t n, int& cols, int& rows, int& per_main) const;
};

enum class ScrollMovement : uint8_t { Unrestricted, Clamped };

// Drags move the content (a child of the viewport) along the enabled axes;
// when clamped it never shows past its edges, and content smaller than the
// viewport stays at its pivot's side. After a release it glides on and
// slows down when inertia is on. The viewport is this element unless one is
// given; put a RectMask on it to clip the content.
class ScrollView : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movement = ScrollMovement::Clamped;
    bool inertia = true;
    float deceleration_rate = 0.135f;  // share of the speed left after one second
    UiEvent<Vec2> on_value_changed;    // the normalized position

    bool dragging() const { return dragging_; }
    Vec2 velocity() const { return velocity_; }
    void stop_movement() { velocity_ = {0, 0}; }

    // The content's anchored position.
    Vec2 content_position() const;
    void set_content_position(Vec2 p);
    // 0 shows the content's left (bottom) edge, 1 its right (top) edge;
    // 0 on an axis where the content fits in the viewport.
    Vec2 normalized_position() const;
    void set_normalized_position(Vec2 n);
    // Pulls the content back inside its limits now.
    void clamp_now();

    void on_begin_drag(const PointerEventData&) override;
    void on_drag(const PointerEventData&) override;
    void on_end_drag(const PointerEventData&) override;

    void awake() override { ensure_rect_transform(game_object()); }
    void late_update() override;
    void on_disable() override;

private:
    RectTransform* view() const;
    // Content and view bounds in the view's own units.
    bool bounds(Rect& content_bounds, Rect& view_bounds) const;
    // How far the content must move to sit inside its limits, had it moved by delta.
    Vec2 offset_for(Vec2 delta) const;
    void move_content_to(Vec2 p);

    bool dragging_ = false;
    Vec2 pointer_start_{0, 0};
    Vec2 content_start_{0, 0};
    Vec2 velocity_{0, 0};
    Vec2 previous_position_{0, 0};
    bool has_previous_ = false;
};

}  // namespace zel
