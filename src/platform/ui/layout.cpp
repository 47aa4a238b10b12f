/*
 * Places grid children in cells and scrolls content under a viewport. A grid first resizes itself
 * if asked to, then counts its columns and rows from the resulting rectangle and positions each
 * child by its index. The scroll view measures content and view in the view's own units, works out
 * there how far a move would overrun the edges, and converts the result to the content parent's
 * units before applying it. Drag events set the position directly, while late_update() runs the
 * spring and the fling, samples the drag speed and reports movement. make_scroll_grid() joins the
 * two, with the grid as the scrolled content.
 */
#include "platform/ui/layout.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

#include <climits>
#include <cmath>

#include "platform/time.h"

namespace zel {

// ---- GridLayout ---------------------------------------------------------------

std::vector<RectTransform*> GridLayout::children() const {
    // The order of this list decides the cells: rebuild() uses an item's index as its place, so a
    // child that is switched off closes the gap it leaves.
    std::vector<RectTransform*> out;
    for (auto& child : game_object()->children()) {
        if (!child->active_self() || child->destroy_pending() || child->destroyed()) continue;
        if (auto* rt = child->get_component<RectTransform>()) out.push_back(rt);
    }
    return out;
}

namespace {
// Rounds up, so a part-filled row counts as a row: 7 items by 3 give (7 + 2) / 3 = 3.
int ceil_div(size_t n, int d) { return d <= 0 ? 0 : static_cast<int>((n + d - 1) / d); }

int cells_that_fit(float space, float cell, float gap) {
    if (cell + gap <= 0) return INT_MAX;
    // A row of k cells has k - 1 gaps, so one gap is added to the space before dividing: 320 units
    // with cells of 100 and gaps of 10 give 330 / 110 = 3. The small addition keeps float rounding
    // from losing a cell that fits exactly, and at least one cell is reported however narrow the
    // space.
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
}
}  // namespace

// per_main is how many cells are filled before wrapping, while cols and rows are the block used
// for alignment. They differ when items are few: with room for 5 columns and 3 items filling rows,
// per_main is 5 but cols is 3, so the three are centred as a block of three.
void GridLayout::counts(size_t n, int& cols, int& rows, int& per_main) const {
    Rect r = ensure_rect_transform(game_object())->rect();
    int cx = 1, cy = 1;
    // Keeps a count of zero or less from becoming a zero divisor further on, where an item's index
    // is divided by per_main.
    const int cc = std::max(1, constraint_count);
    if (constraint == GridConstraint::FixedColumnCount) {
        cx = cc;
        cy = std::max(1, ceil_div(n, cx));
    } else if (constraint == GridConstraint::FixedRowCount) {
        cy = cc;
        cx = std::max(1, ceil_div(n, cy));
    } else {
        cx = cells_that_fit(r.width - padding.left - padding.right, cell_size.x, spacing.x);
        cy = cells_that_fit(r.height - padding.top - padding.bottom, cell_size.y, spacing.y);
    }
    const int count = static_cast<int>(std::max<size_t>(1, n));
    if (start_axis == Axis::Horizontal) {
        per_main = cx;
        cols = std::clamp(cx, 1, count);
        rows = std::clamp(cy, 1, std::max(1, ceil_div(n, per_main)));
    } else {
        per_main = cy;
        rows = std::clamp(cy, 1, count);
        cols = std::clamp(cx, 1, std::max(1, ceil_div(n, per_main)));
    }
}

int GridLayout::columns() const {
    int c, r, m;
    counts(children().size(), c, r, m);
    return c;
}

int GridLayout::rows() const {
    int c, r, m;
    counts(children().size(), c, r, m);
    return r;
}

Vec2 GridLayout::preferred_size() const {
    const size_t n = children().size();
    const int cc = std::max(1, constraint_count);
    int cols = 0, rows_needed = 0;
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = cc;
        rows_needed = ceil_div(n, cc);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows_needed = cc;
        cols = ceil_div(n, cc);
    } else {
        // A flexible grid asks for the width of a nearly square block, 3 columns for 7 items, but
        // counts its rows from the width it has now.
        cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        Rect r = ensure_rect_transform(game_object())->rect();
        rows_needed = ceil_div(n, cells_that_fit(r.width - padding.left - padding.right, cell_size.x, spacing.x));
    }
    // Three cells of 100 with gaps of 10 span 320; no cells span 0 rather than a negative gap.
    auto span = [](int k, float cell, float gap) { return k > 0 ? k * cell + (k - 1) * gap : 0.0f; };
    return {padding.left + padding.right + span(cols, cell_size.x, spacing.x),
            padding.top + padding.bottom + span(rows_needed, cell_size.y, spacing.y)};
}

void GridLayout::rebuild() {
    RectTransform* self = ensure_rect_transform(game_object());
    // Width goes first, and the size is asked for again afterwards, because the rows of a flexible
    // grid depend on the new width.
    if (fit_width) self->set_size_with_current_anchors(Axis::Horizontal, preferred_size().x);
    if (fit_height) self->set_size_with_current_anchors(Axis::Vertical, preferred_size().y);

    std::vector<RectTransform*> items = children();
    if (items.empty()) return;
    int cols, rows_used, per_main;
    counts(items.size(), cols, rows_used, per_main);
    // Read after the resizing above, so that alignment sees the final size.
    const Rect r = self->rect();
    const Vec2 required{cols * cell_size.x + (cols - 1) * spacing.x, rows_used * cell_size.y + (rows_used - 1) * spacing.y};
    const int a = static_cast<int>(child_alignment);
    // What is left over once cells and padding are placed; alignment puts none, half or all of it
    // before the block. It turns negative when the cells need more than the rectangle has, and a
    // centred block then sticks out on both sides.
    const float surplus_x = r.width - (required.x + padding.left + padding.right);
    const float surplus_y = r.height - (required.y + padding.top + padding.bottom);
    // Offsets from the left and from the top edge.
    const Vec2 start{padding.left + surplus_x * (a % 3) * 0.5f, padding.top + surplus_y * (a / 3) * 0.5f};
    const bool flip_x = start_corner == Corner::UpperRight || start_corner == Corner::LowerRight;
    const bool flip_y = start_corner == Corner::LowerLeft || start_corner == Corner::LowerRight;

    for (size_t i = 0; i < items.size(); ++i) {
        int k = static_cast<int>(i);
        // With 3 cells to a row, item 4 lands in column 1 of row 1; filling columns swaps the two
        // results.
        int px = start_axis == Axis::Horizontal ? k % per_main : k / per_main;
        int py = start_axis == Axis::Horizontal ? k / per_main : k % per_main;
        // Mirrors the cell inside the used block: with 3 columns, the first item moves from column
        // 0 to column 2.
        if (flip_x) px = cols - 1 - px;
        if (flip_y) py = rows_used - 1 - py;
        RectTransform* item = items[i];
        float x = start.x + (cell_size.x + spacing.x) * px;
        float y = start.y + (cell_size.y + spacing.y) * py;
        // Both anchors sit on the parent's top left corner, which makes size_delta the full size
        // and the y position negative going down. The pivot is added in because the anchored
        // position places the pivot: a 100-unit cell at the origin with a centred pivot goes to
        // (50, -50).
        item->anchor_min = item->anchor_max = {0, 1};
        item->size_delta = cell_size;
        item->set_anchored_position({x + cell_size.x * item->pivot.x, -y - cell_size.y * (1 - item->pivot.y)});
    }
}

// ---- ScrollView ---------------------------------------------------------------

RectTransform* ScrollView::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return game_object()->get_component<RectTransform>();
}

Affine2 ScrollView::to_parent() const {
    RectTransform* v = view();
    RectTransform* c = content.get();
    if (!v || !c) return {};
    Affine2 parent_to_screen;
    if (RectTransform* p = c->parent_rect()) parent_to_screen = p->local_to_screen();
    auto inv = parent_to_screen.inverse();
    if (!inv) return {};
    // Goes from view to screen and back into the parent. When the content sits directly under the
    // view the two steps cancel out, and deltas pass unchanged.
    Affine2 m = *inv * v->local_to_screen();
    // Distances are converted here, not points, so the translation is dropped.
    m.origin = {0, 0};
    return m;
}

namespace {
// How far elastic content shows when pulled overshoot units past its edge:
// a little less every unit, never a whole view's length.
float rubber(float overshoot, float view_size) {
    if (view_size <= 0) return 0;
    // The result approaches view_size without reaching it: in a view of 100, an overshoot of 100
    // shows as (1 - 1 / 1.55) * 100, about 35.
    return (1 - 1 / (std::fabs(overshoot) * 0.55f / view_size + 1)) * view_size * (overshoot < 0 ? -1.0f : 1.0f);
}
}  // namespace

bool ScrollView::bounds(Rect& cb, Rect& vb) const {
    RectTransform* v = view();
    RectTransform* c = content.get();
    if (!v || !c) return false;
    auto inv = v->local_to_screen().inverse();
    if (!inv) return false;
    vb = v->rect();
    Affine2 m = *inv * c->local_to_screen();
    Rect cr = c->rect();
    // All four corners are mapped, since content turned relative to the view may have its extremes
    // at any of them.
    Vec2 lo = m.apply(cr.min()), hi = lo;
    for (Vec2 p : {Vec2(cr.x, cr.y + cr.height), cr.max(), Vec2(cr.x + cr.width, cr.y)}) {
        lo = glm::min(lo, m.apply(p));
        hi = glm::max(hi, m.apply(p));
    }
    Vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
    // Content smaller than the view is treated as view-sized, kept at the
    // side its pivot names (a list pinned at its top stays at the top).
    for (int i = 0; i < 2; ++i) {
        float excess = vb.size()[i] - size[i];
        if (excess > 0) {
            // For a view 300 high and content 100 high with its pivot at the top, the excess is
            // 200 and the centre drops by 100, so the enlarged box keeps the same top edge.
            centre[i] -= excess * (c->pivot[i] - 0.5f);
            size[i] = vb.size()[i];
        }
    }
    cb = Rect::from_min_max(centre - size * 0.5f, centre + size * 0.5f);
    return true;
}

Vec2 ScrollView::offset_for(Vec2 delta) const {
    Rect cb, vb;
    Vec2 off{0, 0};
    if (movement == ScrollMovement::Unrestricted || !bounds(cb, vb)) return off;
    const bool axis_on[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axis_on[i]) continue;
        // A negative value means the content's low edge would lie inside the view, leaving a gap
        // there; a positive max_off means the same at the high edge. For a view of 0 to 300 and
        // content of -200 to 300, a delta of -50 leaves the top at 250, so the answer is 50.
        // bounds() makes the content at least view-sized, so both gaps cannot open at once.
        float min_off = vb.min()[i] - (cb.min()[i] + delta[i]);
        float max_off = vb.max()[i] - (cb.max()[i] + delta[i]);
        if (min_off < -0.001f)
            off[i] = min_off;
        else if (max_off > 0.001f)
            off[i] = max_off;
    }
    return off;
}

Vec2 ScrollView::content_position() const {
    RectTransform* c = content.get();
    return c ? c->anchored_position() : Vec2(0);
}

void ScrollView::set_content_position(Vec2 p) { move_content_to(p); }

void ScrollView::move_content_to(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 now = c->anchored_position();
    // Drags, the wheel, flings and direct calls all move the content through here, so an axis that
    // is switched off keeps its position without each caller checking.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    c->set_anchored_position(p);
}

void ScrollView::clamp_now() {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return;
    Vec2 off = offset_for({0, 0});
    if (off == Vec2(0)) return;
    move_content_to(c->anchored_position() + to_parent().apply_vector(off));
}

void ScrollView::move_within_limits(Vec2 view_delta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) view_delta.x = 0;
    if (!vertical) view_delta.y = 0;
    // The correction is for the position after the move, so both are applied together: a move of
    // 60 with 20 left to the edge gets a fix of -40 and travels 20.
    Vec2 fix = offset_for(view_delta);
    move_content_to(c->anchored_position() + to_parent().apply_vector(view_delta + fix));
}

bool ScrollView::reveal(const RectTransform* element, float margin) {
    RectTransform* v = view();
    RectTransform* c = content.get();
    if (!v || !c || !element) return false;
    bool under = false;
    // Walks up from the element; the content object itself also counts as under the content.
    for (GameObject* g = element->game_object(); g && !under; g = g->parent_object())
        under = g == c->game_object();
    if (!under) return false;
    auto inv = v->local_to_screen().inverse();
    if (!inv) return false;
    Vec2 lo{0, 0}, hi{0, 0};
    bool first = true;
    for (Vec2 p : element->screen_corners()) {
        Vec2 q = inv->apply(p);
        lo = first ? q : glm::min(lo, q);
        hi = first ? q : glm::max(hi, q);
        first = false;
    }
    const Rect vb = v->rect();
    Vec2 delta{0, 0};
    for (int i = 0; i < 2; ++i) {
        // The margin narrows the view on both sides. With a view of 0 to 300 and a margin of 10,
        // an element from -30 to 20 has to move by 40. An element already inside gives a delta of
        // 0.
        const float vmin = vb.min()[i] + margin, vmax = vb.max()[i] - margin;
        // Too big to fit: show its start, the left edge or the top.
        if (hi[i] - lo[i] > vmax - vmin)
            delta[i] = i == 0 ? vmin - lo[i] : vmax - hi[i];
        else if (lo[i] < vmin)
            delta[i] = vmin - lo[i];
        else if (hi[i] > vmax)
            delta[i] = vmax - hi[i];
    }
    // Otherwise a running fling would carry the element away again in the next late_update().
    velocity_ = {0, 0};
    move_within_limits(delta);
    return true;
}

void ScrollView::on_scroll(const PointerEventData& e) {
    // During a drag the pointer owns the position: on_drag() computes it from the start of the
    // drag, so a wheel step would be overwritten.
    if (!is_active_and_enabled() || !content || dragging_) return;
    Vec2 d = e.scroll_delta;
    // A view with a single axis borrows the other wheel direction when its own is zero; the sign
    // flip makes wheel up lead towards the left edge.
    if (horizontal && !vertical && d.x == 0) d.x = -d.y;
    if (vertical && !horizontal && d.y == 0) d.y = -d.x;
    // Turning the wheel up shows what is above: the content goes down.
    Vec2 delta{-d.x, -d.y};
    velocity_ = {0, 0};
    move_within_limits(delta * scroll_sensitivity);
}

Vec2 ScrollView::normalized_position() const {
    Rect cb, vb;
    Vec2 n{0, 0};
    if (!bounds(cb, vb)) return n;
    for (int i = 0; i < 2; ++i) {
        float room = cb.size()[i] - vb.size()[i];
        // With a view 300 high over content 500 high, room is 200; a content bottom 200 below the
        // view's gives 1, the top of the list.
        if (room > 0.001f) n[i] = (vb.min()[i] - cb.min()[i]) / room;
    }
    return n;
}

void ScrollView::set_normalized_position(Vec2 target) {
    Rect cb, vb;
    RectTransform* c = content.get();
    if (!c || !bounds(cb, vb)) return;
    Vec2 delta{0, 0};
    for (int i = 0; i < 2; ++i) {
        float room = cb.size()[i] - vb.size()[i];
        if (room <= 0.001f || std::isnan(target[i])) continue;
        // Reverses the formula of normalized_position(): a target of 0.25 with 200 units of room
        // puts the content's low edge 50 below the view's. The velocity is left alone, so a
        // running fling goes on from the new place unless stop_movement() is called.
        float want_min = vb.min()[i] - clamp01(target[i]) * room;
        delta[i] = want_min - cb.min()[i];
    }
    move_content_to(c->anchored_position() + to_parent().apply_vector(delta));
}

void ScrollView::on_begin_drag(const PointerEventData& e) {
    RectTransform* v = view();
    if (!is_active_and_enabled() || !v || !content) return;
    // From where the finger went down, so the content stays under it.
    auto local = v->screen_to_local(e.press_position);
    if (!local) return;
    pointer_start_ = *local;
    // on_drag() adds the pointer's whole travel to this position rather than summing steps, so
    // corrections at an edge do not build up, and the content meets the finger again when it comes
    // back.
    content_start_ = content_position();
    velocity_ = {0, 0};
    dragging_ = true;
}

void ScrollView::on_drag(const PointerEventData& e) {
    RectTransform* v = view();
    RectTransform* c = content.get();
    if (!dragging_ || !is_active_and_enabled() || !v || !c) return;
    auto local = v->screen_to_local(e.position);
    if (!local) return;
    Affine2 m = to_parent();
    Vec2 target = content_start_ + m.apply_vector(*local - pointer_start_);
    if (!horizontal) target.x = content_position().x;
    if (!vertical) target.y = content_position().y;
    if (movement != ScrollMovement::Unrestricted) {
        auto back = m.inverse();
        // offset_for() expects a move from where the content is now, in view units, so the target
        // is first turned into one.
        Vec2 moved = back ? back->apply_vector(target - content_position()) : Vec2(0);
        Vec2 fix = offset_for(moved);
        if (movement == ScrollMovement::Elastic) {
            // Shown past the edge by a share of how far the finger pulled.
            Rect cb, vb;
            // Subtracting the rubber share from the correction leaves that share visible: pulled
            // 100 past the edge of a 100-unit view, the fix shrinks from -100 to about -65, and
            // about 35 stays on show.
            Vec2 view_size = bounds(cb, vb) ? vb.size() : Vec2(0);
            for (int i = 0; i < 2; ++i)
                if (fix[i] != 0) fix[i] -= rubber(fix[i], view_size[i]);
        }
        target += m.apply_vector(fix);
    }
    move_content_to(target);
}

// The velocity sampled during the drag is kept, and late_update() continues from it as the fling.
void ScrollView::on_end_drag(const PointerEventData&) { dragging_ = false; }

void ScrollView::on_disable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollView::late_update() {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return;
    const float dt = zel::time().unscaled_delta_time;
    const Vec2 before = content_position();
    // Nothing moves on a frame without elapsed time, which also protects the division by dt below.
    // Changes made elsewhere are still reported at the end.
    if (dt > 0) {
        const Affine2 m = to_parent();
        const Vec2 off = m.apply_vector(offset_for({0, 0}));
        if (!dragging_ && (off != Vec2(0) || velocity_ != Vec2(0))) {
            Vec2 pos = before;
            for (int i = 0; i < 2; ++i) {
                // Tested before inertia, so content pulled past its edge springs back even with
                // inertia off. Each axis chooses for itself: one can spring while the other
                // glides.
                if (movement == ScrollMovement::Elastic && off[i] != 0) {
                    // Past an edge: spring back, whatever the fling.
                    float speed = velocity_[i];
                    pos[i] = smooth_damp(pos[i], pos[i] + off[i], speed, elasticity, dt);
                    // The last hundredth of a unit is closed in one step, which lets the spring
                    // come to rest exactly on the edge.
                    velocity_[i] = std::fabs(pos[i] - (before[i] + off[i])) < 0.01f ? 0.0f : speed;
                    if (velocity_[i] == 0) pos[i] = before[i] + off[i];
                } else if (inertia) {
                    // Raising the rate to the frame time makes the slowdown the same at any frame
                    // rate: at 0.135, a speed of 1000 falls to about 367 after half a second.
                    velocity_[i] *= std::pow(deceleration_rate, dt);
                    if (std::fabs(velocity_[i]) < 1) velocity_[i] = 0;
                    pos[i] += velocity_[i] * dt;
                } else {
                    velocity_[i] = 0;
                }
            }
            // The glide may have run over an edge, or the content may have shrunk since the last
            // frame. The position is brought back, and the speed is dropped on the axis that hit,
            // so it does not keep pushing against the edge.
            if (movement == ScrollMovement::Clamped) {
                auto back = m.inverse();
                Vec2 moved = back ? back->apply_vector(pos - before) : Vec2(0);
                Vec2 fix = offset_for(moved);
                for (int i = 0; i < 2; ++i)
                    if (fix[i] != 0) velocity_[i] = 0;
                pos += m.apply_vector(fix);
            }
            move_content_to(pos);
        }
        if (dragging_ && inertia && has_previous_) {
            Vec2 now_v = (before - previous_position_) / dt;
            // Moves the stored speed part of the way to the measured one, about a sixth at 60
            // frames per second, so one uneven frame does not decide the fling. A finger held
            // still lets the speed die away before release.
            velocity_ = velocity_ + (now_v - velocity_) * std::min(1.0f, dt * 10);
        }
    }
    Vec2 after = content_position();
    // Compares with the end of the last frame, so drags, wheel steps and direct calls in between
    // give a single event. The first frame has nothing to compare with and stays silent.
    if (has_previous_ && after != previous_position_) on_value_changed.invoke(normalized_position());
    previous_position_ = after;
    has_previous_ = true;
}

ScrollGrid make_scroll_grid(const std::string& name, Transform* parent, const ScrollGridDef& def) {
    GameObject* view_go = GameObject::create(name, parent);
    auto* back = view_go->add_component<Image>();
    back->set_color(def.background);
    back->rect_transform()->stretch_to_parent();
    view_go->add_component<RectMask>();
    auto* scroll = view_go->add_component<ScrollView>();
    scroll->horizontal = !def.vertical;
    scroll->vertical = def.vertical;
    scroll->movement = def.movement;

    GameObject* content_go = GameObject::create("Content", &view_go->transform());
    auto* content = ensure_rect_transform(content_go);
    auto* grid = content_go->add_component<GridLayout>();
    grid->cell_size = def.cell_size;
    grid->spacing = def.spacing;
    grid->padding = def.padding;
    grid->start_corner = def.start_corner;
    const bool top = def.start_corner == Corner::UpperLeft || def.start_corner == Corner::UpperRight;
    const bool left = def.start_corner == Corner::UpperLeft || def.start_corner == Corner::LowerLeft;
    if (def.vertical) {
        // Across the whole view, growing down (or up) from the start corner.
        content->anchor_min = {0, top ? 1.0f : 0.0f};
        // Anchors and pivot share the start edge, so resizing grows the content away from it, and
        // bounds() keeps a short list at that edge.
        content->anchor_max = {1, top ? 1.0f : 0.0f};
        content->pivot = {0.5f, top ? 1.0f : 0.0f};
        grid->start_axis = Axis::Horizontal;
        grid->constraint = def.count > 0 ? GridConstraint::FixedColumnCount : GridConstraint::Flexible;
        // Lets the grid set the content's length along the scrolling axis, which is what gives the
        // view something to scroll.
        grid->fit_height = true;
    } else {
        content->anchor_min = {left ? 0.0f : 1.0f, 0};
        content->anchor_max = {left ? 0.0f : 1.0f, 1};
        content->pivot = {left ? 0.0f : 1.0f, 0.5f};
        grid->start_axis = Axis::Vertical;
        grid->constraint = def.count > 0 ? GridConstraint::FixedRowCount : GridConstraint::Flexible;
        grid->fit_width = true;
    }
    grid->constraint_count = std::max(1, def.count);
    grid->child_alignment = top ? (left ? TextAnchor::UpperLeft : TextAnchor::UpperRight)
                                : (left ? TextAnchor::LowerLeft : TextAnchor::LowerRight);
    // Across the scrolling axis the anchors are stretched, so zero means exactly as wide as the
    // view; along it, the length stays zero until the grid is first rebuilt.
    content->size_delta = {0, 0};
    content->set_anchored_position({0, 0});
    scroll->content = content;
    return {scroll, grid};
}

void GridLayout::on_enable() {
    if (auto* ui = world().system<UiSystem>()) ui->add_grid(this);
}

void GridLayout::on_disable() {
    // Takes back the pointer handed over in on_enable(), so a grid that is switched off is no
    // longer rebuilt by the interface system.
    if (auto* ui = world().system<UiSystem>()) ui->remove_grid(this);
}

}  // namespace zel
