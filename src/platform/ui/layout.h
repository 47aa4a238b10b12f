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

enum class ScrollMovement : uint8_t {
    Unrestricted,  // the content goes wherever it is dragged
    Elastic,       // it can be pulled past its edges, resisting more the further, and springs back on release
    Clamped,       // it never shows past its edges
};

// A viewport that shows part of its content (a child of the viewport) and
// moves it along the enabled axes:
//
// - Drag: a press on the content (its items included) that travels
//   UiSystem::kDragThreshold pixels starts a drag and takes the press away
//   from the button under it, which is then never clicked; below the
//   threshold the button gets its click and nothing scrolls.
// - Fling: after a release the content glides on at the speed it was
//   dragged (when inertia is on) and loses all but deceleration_rate of it
//   per second, stopping below one unit per second.
// - Wheel: each notch moves the content scroll_sensitivity view units
//   (up shows the top, down the end; a horizontal-only view turns the
//   vertical wheel into sideways travel), never past the edges unless the
//   movement is Unrestricted. It stops a fling.
// - Edges: content smaller than the viewport stays at the side its pivot
//   names (a list pinned at its top stays at the top).
//
// Clipping is the viewport's RectMask: add one (make_scroll_grid does) so
// items scrolled out of view are neither drawn nor hit, and a click on the
// part of an item that sticks out of the view goes nowhere.
//
// Positions: the content's anchored position, in its parent's units.
// normalized_position() is 0..1 per axis: 0 shows the left (bottom) edge, 1
// the right (top) edge; 0 on an axis where the content fits the viewport.
// A vertical list pinned at its top therefore starts at y = 1.
class ScrollView : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this element when unset
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movement = ScrollMovement::Clamped;
    float elasticity = 0.1f;  // seconds the spring takes to bring elastic content back
    bool inertia = true;
    float deceleration_rate = 0.135f;  // share of the speed left after one second
    float scroll_sensitivity = 60;     // view units per wheel notch
    UiEvent<Vec2> on_value_changed;    // the normalized position, after any frame it moved in

    bool dragging() const { return dragging_; }
    Vec2 velocity() const { return velocity_; }
    void stop_movement() { velocity_ = {0, 0}; }

    Vec2 content_position() const;
    // Moves the content as it is told, limits or not (clamp_now() follows up).
    void set_content_position(Vec2 p);
    Vec2 normalized_position() const;
    // Clamped to 0..1; a NaN leaves that axis as it is.
    void set_normalized_position(Vec2 n);
    // Pulls the content back inside its limits now.
    void clamp_now();
    // Scrolls the least that brings the element (a descendant of the
    // content) wholly into view with margin view units to spare, or, when it
    // is larger than the view, its top-left corner; within the limits, at
    // once, and stopping any fling. False when it is not under the content.
    bool reveal(const RectTransform* element, float margin = 0);

    void on_begin_drag(const PointerEventData&) override;
    void on_drag(const PointerEventData&) override;
    void on_end_drag(const PointerEventData&) override;
    void on_scroll(const PointerEventData&) override;

    void awake() override { ensure_rect_transform(game_object()); }
    void late_update() override;
    void on_disable() override;

private:
    RectTransform* view() const;
    // Content and view bounds in the view's own units.
    bool bounds(Rect& content_bounds, Rect& view_bounds) const;
    // How far the content must move to sit inside its limits, had it moved
    // by delta; zero for unrestricted content.
    Vec2 offset_for(Vec2 delta) const;
    // From the view's units into the content parent's (linear part).
    Affine2 to_parent() const;
    void move_content_to(Vec2 p);
    // Moves by a delta in view units, kept inside the limits unless unrestricted.
    void move_within_limits(Vec2 view_delta);

    bool dragging_ = false;
    Vec2 pointer_start_{0, 0};
    Vec2 content_start_{0, 0};
    Vec2 velocity_{0, 0};
    Vec2 previous_position_{0, 0};
    bool has_previous_ = false;
};

// A scroll view over a grid, built in one call: the viewport (the scroll
// view with a RectMask and a raycast-target image, clear unless coloured, so
// a drag between items still scrolls), and the content that carries the
// grid and grows with its items along the scrolling axis. Put items under
// `grid`'s object; the grid places them from the next layout on.
struct ScrollGridDef {
    Vec2 cell_size{100, 100};
    Vec2 spacing{10, 10};
    Padding padding;
    Corner start_corner = Corner::UpperLeft;
    // Columns for a vertical list, rows for a horizontal one; 0 fits as
    // many as the viewport's width (height) takes.
    int count = 0;
    bool vertical = true;  // else it scrolls sideways
    ScrollMovement movement = ScrollMovement::Elastic;
    Color background = Color(0, 0, 0, 0);
};
struct ScrollGrid {
    ScrollView* scroll;
    GridLayout* grid;
    RectTransform* content() const { return grid->game_object()->get_component<RectTransform>(); }
};
// The viewport is a new child of parent named name, stretched over it; place
// it with its RectTransform afterwards.
ScrollGrid make_scroll_grid(const std::string& name, Transform* parent, const ScrollGridDef& def = {});

}  // namespace zel
