/*
 * Moves a keyboard focus among the controls a click could reach and presses the focused one.
 * step() runs the cycle: it reads the keys, offers an arrow to the ArrowKeyHandlers, builds the
 * candidates from the scene and the draw list, hands the focus on when its control has left that
 * list, and only then moves or activates. Moving and handing on both go through set_focus(), which
 * also scrolls the control into view. visible_ can be true while focused_ is null: that is the
 * wait for a new control, and visible() is false during it.
 */
#include "platform/ui/navigation.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace zel {
namespace {

// An object counts as under itself, so a hit on the control's own graphic passes as well as one on
// a child.
bool is_under(const GameObject* go, const GameObject* ancestor) {
    for (const GameObject* g = go; g; g = g->parent_object())
        if (g == ancestor) return true;
    return false;
}

// The topmost raycast target under p in an already built draw list.
Graphic* hit_in(const std::vector<UiDrawItem>& list, Vec2 p) {
    // Later items are drawn over earlier ones, so the search runs from the back and the first hit
    // is the topmost.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->graphic && it->graphic->raycast_target && it->graphic->hit(p)) return it->graphic;
    return nullptr;
}

// The scroll view whose content holds go, if any.
ScrollView* scroll_view_of(const GameObject* go) {
    // The walk starts at the parent, so a scroll view is not its own item. The content check
    // passes over a view that holds go outside its content, such as a button fixed beside the
    // list.
    for (const GameObject* g = go->parent_object(); g; g = g->parent_object())
        if (auto* sv = g->get_component<ScrollView>(); sv && sv->is_active_and_enabled() && sv->content &&
                                                        is_under(go, sv->content->game_object()))
            return sv;
    return nullptr;
}

// An inactive or destroyed object ends the walk there, and its children are left out with it.
void collect(GameObject* go, std::vector<Selectable*>& out) {
    if (!go->active_in_hierarchy() || go->destroyed()) return;
    for (auto* s : go->get_components<Selectable>())
        if (s->is_active_and_enabled() && s->interactable() && s->navigable) out.push_back(s);
    for (size_t i = 0; i < go->children().size(); ++i) collect(go->children()[i].get(), out);
}

// Screen y grows upwards, so the larger y comes first. Centres at y 300 and 301.5 share a row and
// are ordered by x.
bool reading_order(Vec2 a, Vec2 b) {
    // Rows within a pixel or two of each other read as one row.
    if (std::fabs(a.y - b.y) > 2) return a.y > b.y;
    return a.x < b.x;
}

}  // namespace

std::vector<Navigation::Candidate> Navigation::candidates(World& w) {
    std::vector<Selectable*> all;
    for (GameObject* root : w.roots()) collect(root, all);
    const std::vector<UiDrawItem> list = UiSystem::draw_list(w);
    const Vec2 screen = w.input().screen_size();
    std::vector<Candidate> out;
    for (Selectable* s : all) {
        auto* rt = s->game_object()->get_component<RectTransform>();
        if (!rt) continue;
        const Rect box = rt->screen_rect();
        // A box under one pixel either way, such as a control scaled to nothing, cannot take the
        // focus.
        if (box.width < 1 || box.height < 1) continue;
        const Vec2 centre = box.center();
        Vec2 probe = centre;
        bool in_view = true;
        ScrollView* sv = scroll_view_of(s->game_object());
        const GameObject* must_hit = s->game_object();
        if (sv) {
            auto* view_rt = (sv->viewport ? sv->viewport.get() : sv->game_object()->get_component<RectTransform>());
            const Rect view = view_rt->screen_rect();
            // The probe is the centre pulled one pixel inside the viewport. With a view from x 0
            // to 200 and an item centred at 350, it lands at 199, while centre keeps 350 for
            // sorting and moving.
            probe = glm::clamp(centre, view.min() + Vec2(1), view.max() - Vec2(1));
            in_view = view.contains(centre);
            // At the pulled-in point another item or the background may lie on top, so a hit on
            // anything under the scroll view is enough.
            must_hit = sv->game_object();
        }
        if (probe.x < 0 || probe.y < 0 || probe.x > screen.x || probe.y > screen.y) continue;
        Graphic* hit = hit_in(list, probe);
        // A mask or page drawn above gives a hit outside must_hit, which drops the control.
        if (!hit || !is_under(hit->game_object(), must_hit)) continue;
        out.push_back({s, centre, in_view});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Candidate& a, const Candidate& b) { return reading_order(a.centre, b.centre); });
    return out;
}

std::vector<Selectable*> Navigation::reachable(World& w) {
    std::vector<Selectable*> out;
    for (const Candidate& c : candidates(w)) out.push_back(c.selectable);
    return out;
}

// A control in a scroll view is revealed even when the focus is set without showing. The 4 is the
// margin in view units.
void Navigation::set_focus(Selectable* s, bool visible) {
    focused_ = s;
    visible_ = visible && s;
    if (!s) return;
    if (ScrollView* sv = scroll_view_of(s->game_object()))
        sv->reveal(s->game_object()->get_component<RectTransform>(), 4);
}

bool Navigation::offer_arrow(World& w, Vec2 dir) {
    // Walks a copy of the root list depth first, taking the last root and the last child first. An
    // inactive object cuts off its subtree, and the first handler that takes the arrow ends the
    // walk.
    std::vector<GameObject*> stack = w.roots();
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->active_in_hierarchy()) continue;
        for (auto& c : g->components())
            if (auto* h = dynamic_cast<ArrowKeyHandler*>(c.get());
                h && !c->destroyed() && c->is_active_and_enabled() && h->on_arrow_key(dir))
                return true;
        for (auto& child : g->children()) stack.push_back(child.get());
    }
    return false;
}

std::optional<Rect> Navigation::highlight() const {
    if (!visible()) return std::nullopt;
    RectTransform* frame = focused_->focus_frame.get();
    // A hidden frame element falls back to the control's own rectangle.
    if (frame && !frame->game_object()->active_in_hierarchy()) frame = nullptr;
    auto* rt = frame ? frame : focused_->game_object()->get_component<RectTransform>();
    if (!rt) return std::nullopt;
    Rect r = rt->screen_rect();
    // A label as the frame is framed round its words, not its whole box.
    if (const Text* label = frame ? frame->game_object()->get_component<Text>() : nullptr;
        label && label->alignment == TextAnchor::MiddleCenter && rt->size().x > 0 && rt->size().y > 0) {
        // Pixels per label unit, so that the text's measure can be compared with the screen box. A
        // label 100 units wide shown 200 pixels wide gives 2; the size checks above keep the
        // divisor from being zero.
        const Vec2 per_unit{r.width / rt->size().x, r.height / rt->size().y};
        // Half a letter to spare each side: bold letters and a rim run wider
        // than the measure.
        const float spare = label->screen_font_size() * 0.5f;
        // Never wider than the box. With 2 pixels per unit, a preferred width of 30 and a font of
        // 20 pixels, this is 60 + 2 * 10 = 80.
        const float wide = std::min(r.width, label->preferred_width() * per_unit.x + 2 * spare);
        const float high = std::min(r.height, label->preferred_height() * per_unit.y + spare);
        const Vec2 c = r.center();
        r = {c.x - wide / 2, c.y - high / 2, wide, high};
    }
    const float o = kHighlightOutset;
    return Rect(r.x - o, r.y - o, r.width + 2 * o, r.height + 2 * o);
}

// The control must have a RectTransform, since its centre is read unchecked. step() keeps to this
// by activating only a control found among the candidates, which all have one.
void Navigation::activate(Selectable* s) {
    GameObject* go = s->game_object();
    PointerEventData d;
    d.pointer_id = -1;
    d.position = d.press_position = s->game_object()->get_component<RectTransform>()->screen_center();
    d.pointer_enter = d.pointer_press = go;
    d.eligible_for_click = true;
    // Every handler on the control's object, as the pointer would reach them.
    auto each = [&](auto call) {
        // The components are gathered before any is called, so a handler that adds or removes one
        // does not disturb the loop over the object's list. Each phase gathers anew: a component
        // disabled by the pointer down gets no up or click.
        std::vector<Component*> comps;
        for (auto& c : go->components())
            if (!c->destroyed() && c->is_active_and_enabled()) comps.push_back(c.get());
        for (Component* c : comps) call(c);
    };
    each([&](Component* c) {
        if (auto* h = dynamic_cast<PointerDownHandler*>(c); h && h->accepts_pointer_down()) h->on_pointer_down(d);
    });
    each([&](Component* c) {
        if (auto* h = dynamic_cast<PointerUpHandler*>(c); h && h->accepts_pointer_up()) h->on_pointer_up(d);
    });
    each([&](Component* c) {
        if (auto* h = dynamic_cast<PointerClickHandler*>(c); h && h->accepts_pointer_click()) h->on_pointer_click(d);
    });
}

void Navigation::move(World&, Vec2 dir, const std::vector<Candidate>& all) {
    const Candidate* from = nullptr;
    for (const Candidate& c : all)
        if (c.selectable == focused_.get()) from = &c;
    // Without a starting centre there is no direction to measure from, so the focus stays.
    if (!from) return;
    const Candidate* best = nullptr;
    float best_score = 0;
    for (const Candidate& c : all) {
        if (&c == from) continue;
        const Vec2 d = c.centre - from->centre;
        const float along = glm::dot(d, dir);
        if (along <= 1) continue;
        // The size of the cross product, which is the sideways distance because dir has length
        // one.
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Going right, a control 100 straight ahead scores 100, and one 40 ahead and 40 aside
        // scores 40 + 80 = 120, so the straight one wins. On a tie the earlier in reading order
        // stays.
        const float score = along + 2 * across;
        if (!best || score < best_score) {
            best = &c;
            best_score = score;
        }
    }
    if (best) set_focus(best->selectable, true);
}

void Navigation::step(World& w, bool editing) {
    const Input& in = w.input();
    // Stands before the editing check so that a pointer event hides the focus during text entry
    // too.
    if (!in.pointer_events().empty()) visible_ = false;
    if (editing) return;

    Vec2 dir{0, 0};
    // One direction a frame: with several held, the order of the tests below decides, up first.
    auto arrow = [&in](Key key, Key pad) { return in.key_repeated(key) || in.key_repeated(pad); };
    if (arrow(Key::Up, Key::PadUp)) dir = {0, 1};
    else if (arrow(Key::Down, Key::PadDown)) dir = {0, -1};
    else if (arrow(Key::Left, Key::PadLeft)) dir = {-1, 0};
    else if (arrow(Key::Right, Key::PadRight)) dir = {1, 0};
    // A taken arrow is only cleared, so a focus that is showing can still be handed on or
    // activated this frame.
    if (dir != Vec2(0) && offer_arrow(w, dir)) dir = {0, 0};
    const bool submit = in.key_pressed(Key::Enter) || in.key_pressed(Key::Space) || in.key_pressed(Key::PadA);
    // visible_ rather than visible(): a focused control that was destroyed
    // (its page rebuilt, the scene switched) hands the focus on too.
    if (dir == Vec2(0) && !visible_) return;

    // Walks the scene and fetches a draw list, so it waits until an arrow or a showing focus needs
    // it.
    const std::vector<Candidate> all = candidates(w);
    auto in_reach = [&](const Selectable* s) {
        return s && std::any_of(all.begin(), all.end(), [&](const Candidate& c) { return c.selectable == s; });
    };
    // Falls back to a control scrolled out of sight when none is in view; set_focus() then scrolls
    // it in.
    auto first = [&]() -> Selectable* {
        for (const Candidate& c : all)
            if (c.in_view) return c.selectable;
        return all.empty() ? nullptr : all.front().selectable;
    };

    // A control that left reach hands the focus on; a press meant for it
    // must not fall on the new one.
    bool handed_on = false;
    if (visible_ && !in_reach(focused_.get())) {
        handed_on = true;
        // Back to the control a closed page was opened from, when it is in
        // reach again; else onwards, remembering where it came from.
        Selectable* back = nullptr;
        // Destroyed controls leave empty references, which could not be returned to.
        std::erase_if(back_stack_, [](const Ref<Selectable>& r) { return !r; });
        for (size_t i = back_stack_.size(); i-- > 0 && !back;) {
            if (!in_reach(back_stack_[i].get())) continue;
            back = back_stack_[i].get();
            // Drops the entry returned to and the newer ones above it. With A, B, C stacked and C
            // out of reach, B gets the focus and only A remains.
            back_stack_.resize(i);
        }
        // A destroyed control is not remembered. During the wait focused_ is null, so repeated
        // frames do not stack the same control again.
        if (!back && focused_) {
            // A full stack gives up its oldest entry.
            if (back_stack_.size() >= kBackStackDepth) back_stack_.erase(back_stack_.begin());
            back_stack_.emplace_back(focused_.get());
        }
        if (Selectable* next = back ? back : first()) {
            set_focus(next, true);
            waiting_since_ = -1;
        } else {
            // A page popping in shows its controls a few frames after its
            // mask covers the ones below: wait for them a little.
            focused_ = nullptr;
            const double now = w.clock().unscaled_time;
            // Negative means no wait is running, so the start time is taken once. A wait begun at
            // 10.0 ends at the first step later than 11.0.
            if (waiting_since_ < 0) waiting_since_ = now;
            if (now - waiting_since_ > kHandOnWait) {
                visible_ = false;
                waiting_since_ = -1;
            }
        }
    }
    if (dir != Vec2(0)) {
        if (!visible()) {
            // The arrow that brings the focus up is spent on showing it. With nothing in reach, at
            // is null and the focus stays hidden.
            Selectable* at = in_reach(focused_.get()) ? focused_.get() : first();
            set_focus(at, at != nullptr);
        } else {
            move(w, dir, all);
        }
        // An arrow wins over a submit key pressed in the same frame.
        return;
    }
    if (submit && visible() && !handed_on) activate(focused_.get());
}

}  // namespace zel
