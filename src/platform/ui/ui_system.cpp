/*
 * Works out what the interface draws and what lies under a pointer, and turns raw pointer and
 * wheel input into handler calls. Canvases are gathered into batches sorted back to front; drawing
 * reads them forwards and raycasts backwards, so both agree on what is on top. In a frame, layouts
 * are rebuilt first, then pointer events update the hover, press and drag state kept per pointer
 * id, then the wheel and menu navigation follow. Root canvases and raycast targets are kept
 * between frames and built anew when GameObject::shape_revision() moves.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cstdint>

#include "platform/log.h"
#include "platform/scene/renderer.h"
#include "platform/ui/layout.h"

namespace zel {
namespace {

// One trait per kind of event: the interface, whether it wants the event
// now, and the call.
#define ZEL_POINTER_TRAIT(Name, Iface, accepts_fn, call_fn)                              \
    struct Name {                                                                        \
        using H = Iface;                                                                 \
        static bool accepts(const H& h) { return h.accepts_fn(); }                       \
        static void call(H& h, const PointerEventData& e) { h.call_fn(e); }              \
    };
ZEL_POINTER_TRAIT(EnterEv, PointerEnterHandler, accepts_pointer_enter, on_pointer_enter)
ZEL_POINTER_TRAIT(ExitEv, PointerExitHandler, accepts_pointer_exit, on_pointer_exit)
ZEL_POINTER_TRAIT(DownEv, PointerDownHandler, accepts_pointer_down, on_pointer_down)
ZEL_POINTER_TRAIT(UpEv, PointerUpHandler, accepts_pointer_up, on_pointer_up)
ZEL_POINTER_TRAIT(ClickEv, PointerClickHandler, accepts_pointer_click, on_pointer_click)
ZEL_POINTER_TRAIT(BeginDragEv, BeginDragHandler, accepts_begin_drag, on_begin_drag)
ZEL_POINTER_TRAIT(DragEv, DragHandler, accepts_drag, on_drag)
ZEL_POINTER_TRAIT(EndDragEv, EndDragHandler, accepts_end_drag, on_end_drag)
ZEL_POINTER_TRAIT(ScrollEv, ScrollHandler, accepts_scroll, on_scroll)
#undef ZEL_POINTER_TRAIT

template <class Ev>
std::vector<typename Ev::H*> handlers_on(GameObject* go) {
    // The list is complete before execute() makes its first call, so a handler that adds
    // components to the object does not disturb the loop over them.
    std::vector<typename Ev::H*> out;
    if (!go || go->destroyed() || !go->active_in_hierarchy()) return out;
    for (auto& c : go->components()) {
        if (c->destroyed() || !c->is_active_and_enabled()) continue;
        if (auto* h = component_cast<typename Ev::H>(c.get()); h && Ev::accepts(*h)) out.push_back(h);
    }
    return out;
}

// Every handler on the object itself; false when it has none.
template <class Ev>
bool execute(GameObject* go, const PointerEventData& d) {
    auto hs = handlers_on<Ev>(go);
    for (auto* h : hs) Ev::call(*h, d);
    return !hs.empty();
}

// The first object from go up its ancestors that handles the event.
template <class Ev>
GameObject* handler_object(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent_object())
        if (!handlers_on<Ev>(g).empty()) return g;
    return nullptr;
}

// The event goes to the nearest object that has a handler and climbs no further. That object is
// returned so press() can remember who took the press.
template <class Ev>
GameObject* execute_hierarchy(GameObject* go, const PointerEventData& d) {
    GameObject* target = handler_object<Ev>(go);
    if (target) execute<Ev>(target, d);
    return target;
}

// A run of things drawn together under one sorting order. An item holds either a graphic or a
// mesh, with the other pointer null. root stays the outermost canvas even for a nested one that
// sorts on its own, and first_seen is the batch's place in the walk, used to break ties.
struct Batch {
    const Canvas* root;
    int sorting_order;
    bool overlay;
    size_t first_seen;
    std::vector<std::pair<Graphic*, MeshRenderer*>> items;
};

// The batch a canvas puts what it holds in: one of its own when it is the
// outermost or sorts on its own, else the one it is in. False when it is
// switched off, which hides all it holds.
bool enter_canvas(const Canvas& canvas, int& batch, std::vector<Batch>& batches) {
    if (!canvas.enabled()) return false;
    // A negative batch means that no canvas has been met above this one.
    if (batch < 0) {
        batches.push_back({&canvas, canvas.sorting_order, !canvas.renders_in_camera_space(), batches.size(), {}});
        batch = static_cast<int>(batches.size() - 1);
    } else if (canvas.override_sorting) {
        // outer points into batches, and the push_back below may move that storage. Its fields are
        // copied into the new Batch before that happens; do not read outer after it.
        const Batch& outer = batches[batch];
        batches.push_back({outer.root, canvas.sorting_order, outer.overlay, batches.size(), {}});
        batch = static_cast<int>(batches.size() - 1);
    }
    return true;
}

// targets_only: what a pointer can hit, the raycast targets alone; the
// draw order is the same, so the topmost hit is the same.
void collect(GameObject* go, int batch, std::vector<Batch>& batches, bool targets_only) {
    if (!go->active_in_hierarchy() || go->destroyed()) return;
    if (auto* canvas = go->get_component<Canvas>())
        if (!enter_canvas(*canvas, batch, batches)) return;
    // Outside a canvas the object's own components are passed over, but its children are still
    // walked, since a canvas may sit further down.
    if (batch >= 0)
        for (auto& c : go->components()) {
            if (c->destroyed()) continue;
            if (auto* g = component_cast<Graphic>(c.get()); g && g->is_active_and_enabled()) {
                // Graphics come before the children's, so a child draws over its parent. Meshes
                // join for drawing alone and in camera-space batches alone, which is why raycasts
                // may take the first pointer of an item without a check.
                if (!targets_only || g->raycast_target) batches[batch].items.push_back({g, nullptr});
            } else if (targets_only) {
                continue;
            } else if (auto* m = component_cast<MeshRenderer>(c.get());
                       m && !batches[batch].overlay && m->mesh && m->is_drawn()) {
                batches[batch].items.push_back({nullptr, m});
            }
        }
    // batch is passed by value: a child canvas that opens its own batch does not change the one
    // its siblings go into.
    for (size_t i = 0; i < go->children().size(); ++i)
        collect(go->children()[i].get(), batch, batches, targets_only);
}

// The objects a walk from the roots would stop at first, in the order it
// would meet them (it stops at an object holding a canvas, and at a
// destroyed one), worked out from the canvases themselves rather than a walk
// of the whole 3D scene: an object holding a canvas, with no canvas above
// it and nothing destroyed on its way up.
std::vector<GameObject*> roots_among_canvases(const World& w) {
    // Each entry pairs an object with its path of indices from the root, so that sorting the paths
    // gives the order of a depth-first walk.
    std::vector<std::pair<std::vector<size_t>, GameObject*>> found;
    const std::vector<GameObject*> roots = w.roots();
    for (const Canvas* canvas : Canvas::all()) {
        GameObject* go = canvas->game_object();
        if (!go || &go->world() != &w || canvas->destroyed()) continue;
        bool outermost = true;
        // Climbing stops at the first destroyed object or at a canvas above go. go itself is let
        // through, as it holds the canvas being examined.
        for (GameObject* g = go; g && outermost; g = g->parent_object())
            outermost = !g->destroyed() && (g == go || !g->get_component<Canvas>());
        // An object with two canvases comes up twice in Canvas::all(), but a walk would meet it
        // once.
        if (!outermost || std::any_of(found.begin(), found.end(), [&](const auto& f) { return f.second == go; }))
            continue;
        // Where the walk meets it: the index of each object on the way down.
        std::vector<size_t> at;
        GameObject* top = go;
        for (GameObject* g = go; g->parent_object(); g = g->parent_object()) {
            const auto& siblings = g->parent_object()->children();
            const auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == g; });
            at.push_back(static_cast<size_t>(it - siblings.begin()));
            top = g->parent_object();
        }
        const auto root_at = std::find(roots.begin(), roots.end(), top);
        if (root_at == roots.end()) continue;  // not in the scene's trees
        at.push_back(static_cast<size_t>(root_at - roots.begin()));
        // The indices were gathered from the object upwards; root first is what makes them
        // comparable. Child 2 of root 0 is {0, 2} and comes before child 0 of root 1, {1, 0}.
        std::reverse(at.begin(), at.end());
        found.emplace_back(std::move(at), go);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GameObject*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

}  // namespace

struct CanvasRoots {
    // Where the walks of the interface begin: the outermost canvases when
    // the world has its UiSystem, else every root.
    static std::vector<GameObject*> of(const World& w) {
        UiSystem* ui = w.system<UiSystem>();
        if (!ui) return w.roots();
        // The kept list holds for as long as the shape revision stays the same. The revision is
        // stored after the list is filled, and the refs let objects destroyed in between drop out
        // below.
        if (ui->canvas_roots_revision_ != GameObject::shape_revision()) {
            ui->canvas_roots_.clear();
            for (GameObject* go : roots_among_canvases(w)) ui->canvas_roots_.emplace_back(go);
            ui->canvas_roots_revision_ = GameObject::shape_revision();
        }
        std::vector<GameObject*> out;
        out.reserve(ui->canvas_roots_.size());
        for (const auto& r : ui->canvas_roots_)
            if (GameObject* g = r.get()) out.push_back(g);
        return out;
    }
};

// The walk of collect(..., targets_only) over the kept nodes: the same
// checks in the same order, without looking up components.
struct KeptTargets {
    // The nodes are a tree laid flat, parents before children, where end is the index just past a
    // node's subtree. A root with two leaf children takes 0, 1 and 2, with ends 3, 2 and 3, so
    // stepping from i to its end goes to the next sibling or root.
    static void collect(const World& w, std::vector<Batch>& batches) {
        UiSystem* ui = w.system<UiSystem>();
        if (ui->targets_revision_ != GameObject::shape_revision()) build(w, *ui);
        const auto& nodes = ui->target_nodes_;
        for (uint32_t i = 0; i < nodes.size(); i = nodes[i].end) walk(*ui, i, -1, batches);
    }

private:
    static void build(const World& w, UiSystem& ui) {
        const std::vector<GameObject*> roots = CanvasRoots::of(w);
        ui.target_nodes_.clear();
        ui.target_graphics_.clear();
        for (GameObject* root : roots) add(ui, root);
        ui.targets_revision_ = GameObject::shape_revision();
    }
    // A hidden object is kept unopened, as hidden panels are many and large:
    // shown again before the next change of shape, it is walked as before.
    static void add(UiSystem& ui, GameObject* go) {
        // Both positions are taken before anything is added: at is where this node will land, and
        // first is where its run of graphics starts.
        const auto at = static_cast<uint32_t>(ui.target_nodes_.size());
        const auto first = static_cast<uint32_t>(ui.target_graphics_.size());
        if (!go->active_in_hierarchy() || go->destroyed()) {
            // An unopened node covers just itself and no graphics; walk() hands its object to the
            // full collect() instead.
            ui.target_nodes_.push_back({go, nullptr, at + 1, first, first, false});
            return;
        }
        for (auto& c : go->components())
            if (auto* g = component_cast<Graphic>(c.get())) ui.target_graphics_.push_back(g);
        // All graphics are kept, including disabled ones and those that are not targets, because
        // walk() tests these flags afresh. end is 0 until the subtree is complete.
        ui.target_nodes_.push_back(
            {go, go->get_component<Canvas>(), 0, first, static_cast<uint32_t>(ui.target_graphics_.size()), true});
        for (size_t i = 0; i < go->children().size(); ++i) add(ui, go->children()[i].get());
        // The node is reached again by index, since adding the children may have moved the
        // vector's storage.
        ui.target_nodes_[at].end = static_cast<uint32_t>(ui.target_nodes_.size());
    }
    static void walk(const UiSystem& ui, uint32_t i, int batch, std::vector<Batch>& batches) {
        const UiSystem::TargetNode& n = ui.target_nodes_[i];
        GameObject* go = n.go;
        if (!n.opened) {
            // The qualified name is needed: plain collect would find this struct's own member,
            // which takes other arguments.
            zel::collect(go, batch, batches, true);
            return;
        }
        // Activity, canvas switches and target flags are read on each walk rather than kept, so
        // they may change without a rebuild of the nodes.
        if (!go->active_in_hierarchy() || go->destroyed()) return;
        if (n.canvas && !enter_canvas(*n.canvas, batch, batches)) return;
        if (batch >= 0)
            for (uint32_t k = n.first_graphic; k < n.graphic_end; ++k) {
                Graphic* g = ui.target_graphics_[k];
                if (!g->destroyed() && g->is_active_and_enabled() && g->raycast_target)
                    batches[batch].items.push_back({g, nullptr});
            }
        // Children start right after their parent, and jumping to end passes over a child's whole
        // subtree, which the recursive call has covered.
        for (uint32_t c = i + 1; c < n.end; c = ui.target_nodes_[c].end) walk(ui, c, batch, batches);
    }
};

namespace {

std::vector<Batch> sorted_batches(const World& w, bool targets_only) {
    std::vector<Batch> batches;
    if (targets_only && w.system<UiSystem>())
        KeptTargets::collect(w, batches);
    else
        for (GameObject* root : CanvasRoots::of(w)) collect(root, -1, batches, targets_only);
    // Lower orders are drawn first. At equal order camera-space batches come before overlays, so
    // overlays end up on top, and after that the walk order counts. A camera canvas at 0, an
    // overlay at 0 and a camera canvas at 5 are drawn in that order.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        if (a.sorting_order != b.sorting_order) return a.sorting_order < b.sorting_order;
        if (a.overlay != b.overlay) return b.overlay;
        return a.first_seen < b.first_seen;
    });
    return batches;
}

// The raycast targets under a screen point, topmost first, up to `limit`.
std::vector<Graphic*> hits_at(const World& w, Vec2 screen, size_t limit) {
    std::vector<Graphic*> hits;
    const std::vector<Batch> batches = sorted_batches(w, true);
    // Batches and items are both read backwards, as the last drawn is the topmost.
    for (auto b = batches.rbegin(); b != batches.rend(); ++b)
        for (auto it = b->items.rbegin(); it != b->items.rend(); ++it)
            if (it->first->hit(screen)) {
                hits.push_back(it->first);
                if (hits.size() == limit) return hits;
            }
    return hits;
}

void rebuild_in(GameObject* go) {
    if (!go->active_in_hierarchy() || go->destroyed()) return;
    for (auto* grid : go->get_components<GridLayout>())
        if (grid->is_active_and_enabled()) grid->rebuild();
    for (size_t i = 0; i < go->children().size(); ++i) rebuild_in(go->children()[i].get());
}

bool is_ancestor_or_self(GameObject* ancestor, GameObject* of) {
    for (GameObject* g = of; g; g = g->parent_object())
        if (g == ancestor) return true;
    return false;
}

}  // namespace

UiSystem* UiSystem::install(World& w) {
    // An existing system is returned even during a frame; the error below concerns adding a new
    // one, so callers must be ready for null.
    if (auto* s = w.system<UiSystem>()) return s;
    if (w.in_frame()) {
        log::error("UiSystem::install during a frame: systems are added between frames");
        return nullptr;
    }
    UiSystem* ui = w.add_system<UiSystem>();
    // Grids that came alive before the system did.
    std::vector<GameObject*> stack = w.roots();
    // Inactive objects are walked too, and the test is made on the grid itself. add_grid() ignores
    // a grid it already has, so meeting one twice does no harm.
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (auto* grid : g->get_components<GridLayout>())
            if (grid->is_active_and_enabled()) ui->add_grid(grid);
        for (auto& c : g->children()) stack.push_back(c.get());
    }
    return ui;
}

std::vector<UiDrawItem> UiSystem::draw_list(const World& w) {
    std::vector<UiDrawItem> out;
    for (auto& b : sorted_batches(w, false))
        for (auto [g, m] : b.items) out.push_back({g, b.root, b.sorting_order, m});
    return out;
}

// Stopping at one hit saves testing everything below the topmost target.
Graphic* UiSystem::raycast(const World& w, Vec2 screen) {
    const auto hits = hits_at(w, screen, 1);
    return hits.empty() ? nullptr : hits.front();
}

void UiSystem::rebuild_layouts(const World& w) {
    UiSystem* ui = w.system<UiSystem>();
    // Without a system there is no list of grids, so the whole scene is walked, parents before
    // children.
    if (!ui) {
        for (GameObject* root : w.roots()) rebuild_in(root);
        return;
    }
    // Parents first, as a walk from the roots would do; a rebuild may add or
    // drop grids, so work on a copy.
    std::vector<GridLayout*> live;
    for (auto& g : ui->grids_)
        if (GridLayout* grid = g.get(); grid && grid->is_active_and_enabled()) live.push_back(grid);
    std::erase_if(ui->grids_, [](const Ref<GridLayout>& g) { return !g; });
    // Depth counts the objects from the grid's own up to the root, so a grid on a root has depth
    // 1. The stable sort keeps the listed order among equals.
    auto depth = [](const GridLayout* g) {
        int d = 0;
        for (GameObject* p = g->game_object(); p; p = p->parent_object()) ++d;
        return d;
    };
    std::stable_sort(live.begin(), live.end(), [&](auto* a, auto* b) { return depth(a) < depth(b); });
    // The second test is needed because a rebuild earlier in this loop may have switched a later
    // grid off.
    for (GridLayout* grid : live)
        if (grid->is_active_and_enabled()) grid->rebuild();
}

void UiSystem::add_grid(GridLayout* grid) {
    for (auto& g : grids_)
        if (g.get() == grid) return;
    grids_.emplace_back(grid);
}

void UiSystem::remove_grid(GridLayout* grid) {
    std::erase_if(grids_, [&](const Ref<GridLayout>& g) { return !g || g.get() == grid; });
}

// Layouts come first so that raycasts meet elements where they now stand. Pointer events are
// handled before the wheel, and navigation comes last, after the handlers have had their say; it
// is told whether editing() returns something.
void UiSystem::before_frame(World& w) {
    rebuild_layouts(w);
    for (const PointerEvent& e : w.input().pointer_events()) dispatch(w, e);
    for (const WheelEvent& e : w.input().wheel_events()) dispatch_wheel(w, e);
    if (navigation_enabled)
        nav_.step(w, editing() != nullptr);
    else
        nav_.hide();
}

void UiSystem::dispatch_wheel(const World& w, const WheelEvent& e) {
    Graphic* hit = raycast(w, e.position);
    if (!hit) return;
    PointerEventData d;
    // The wheel belongs to no pointer, so it gets the id -1 and leaves the pointer states
    // untouched.
    d.pointer_id = -1;
    d.position = e.position;
    d.scroll_delta = e.delta;
    d.raycast = hit;
    d.pointer_enter = hit->game_object();
    execute_hierarchy<ScrollEv>(hit->game_object(), d);
}

void UiSystem::after_update(World& w) { rebuild_layouts(w); }

GameObject* UiSystem::hovered(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : it->second.enter.get();
}

GameObject* UiSystem::pressed(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : it->second.press.get();
}

// Handles one raw event for one pointer: it fills the event data, closes a press left open,
// updates the hover and then acts by type. The hover must come before the press, so that a control
// knows the pointer is inside when its down arrives; a Selectable shows Pressed on that condition.
void UiSystem::dispatch(const World& w, const PointerEvent& e) {
    PointerState& s = pointers_[e.id];
    Graphic* hit = raycast(w, e.position);
    GameObject* over = hit ? hit->game_object() : nullptr;

    PointerEventData d;
    d.pointer_id = e.id;
    d.position = e.position;
    // A pointer seen for the first time has no earlier position, so its delta is zero. Going from
    // (10, 10) to (13, 14) gives (3, 4).
    d.delta = s.has_position ? e.position - s.position : Vec2(0);
    d.raycast = hit;
    d.pointer_enter = over;

    // A press whose release never came ends where it was, without a click.
    if (e.type == PointerEvent::Type::Down && s.down) release(s, nullptr, d);

    update_hover(s, over, d);
    switch (e.type) {
        case PointerEvent::Type::Down: press(s, over, d); break;
        case PointerEvent::Type::Move: drag_step(s, d); break;
        case PointerEvent::Type::Up:
            // A release that also moved makes one last drag step, so the drag reaches the point of
            // release before it ends.
            if (d.delta != Vec2(0)) drag_step(s, d);
            release(s, over, d);
            break;
    }
    // Stored last, because the delta above needs the previous position.
    s.position = e.position;
    s.has_position = true;
}

// Keeps s.hovered equal to the target and its ancestors, sending exits and then enters for the
// difference alone. Moving from button A to button B in one panel finds the panel as the common
// ancestor: A gets an exit, B an enter, and the panel and everything above it hear nothing.
void UiSystem::update_hover(PointerState& s, GameObject* target, PointerEventData& d) {
    std::erase_if(s.hovered, [](const Ref<GameObject>& r) { return !r; });
    // A null target equals s.enter also when the entered object was destroyed. Its live ancestors
    // are then still in s.hovered and are owed an exit, so the return waits until that list is
    // empty.
    if (target == s.enter.get() && (target || s.hovered.empty())) return;
    GameObject* common = nullptr;
    for (GameObject* g = target; g && !common; g = g->parent_object())
        for (auto& h : s.hovered)
            if (h.get() == g) common = g;
    auto leaving = s.hovered;
    s.hovered.clear();
    for (auto& h : leaving) {
        GameObject* g = h.get();
        if (!g) continue;
        if (common && is_ancestor_or_self(g, common))
            s.hovered.push_back(h);
        else
            execute<ExitEv>(g, d);
    }
    std::vector<GameObject*> entering;
    // The chain is gathered before the first enter is sent, so a handler that moves objects about
    // does not change who is told.
    for (GameObject* g = target; g && g != common; g = g->parent_object()) entering.push_back(g);
    for (GameObject* g : entering) {
        execute<EnterEv>(g, d);
        s.hovered.emplace_back(g);
    }
    s.enter = target;
}

// Starts a press and settles who will receive the rest of it. The press target and the drag target
// are looked up separately and may differ, as with a button inside a scroll view.
void UiSystem::press(PointerState& s, GameObject* over, PointerEventData& d) {
    s.down = true;
    s.press_position = d.position;
    s.eligible_for_click = true;
    s.dragging = false;
    d.press_position = d.position;
    d.delta = {0, 0};
    d.eligible_for_click = true;

    GameObject* taken = execute_hierarchy<DownEv>(over, d);
    // With no down handler anywhere above, the nearest click handler is remembered instead, so an
    // object that listens for clicks alone can still be clicked.
    if (!taken) taken = handler_object<ClickEv>(over);
    s.press = taken;
    s.drag = handler_object<DragEv>(over);
    s.drag_threshold = true;
    // One drag handler that refuses the threshold is enough to drop it for the object; a Slider
    // does so and follows from the first move.
    for (auto* h : handlers_on<DragEv>(s.drag.get()))
        if (!h->uses_drag_threshold()) s.drag_threshold = false;
}

void UiSystem::drag_step(PointerState& s, PointerEventData& d) {
    GameObject* dragged = s.drag.get();
    if (!s.down || !dragged) return;
    d.press_position = s.press_position;
    d.pointer_press = s.press.get();
    d.pointer_drag = dragged;
    d.eligible_for_click = s.eligible_for_click;
    if (!s.dragging) {
        // The distance is measured from where the press began, not from the last event, so a slow
        // movement still adds up to a drag.
        if (s.drag_threshold && glm::distance(d.position, s.press_position) < kDragThreshold) return;
        s.dragging = d.dragging = true;
        execute<BeginDragEv>(dragged, d);
    }
    d.dragging = true;
    // When the dragged object is also the pressed one, the press stays with it, and letting go
    // over it can still count as a click.
    if (GameObject* pressed_obj = s.press.get(); pressed_obj != dragged) {
        // Dragging something else (the scroll view under a button) takes the
        // press away from the pressed object: it is released and never clicked.
        if (pressed_obj) execute<UpEv>(pressed_obj, d);
        s.eligible_for_click = d.eligible_for_click = false;
        // Forgetting the press here keeps release() from sending a second up to the same object.
        s.press = nullptr;
        d.pointer_press = nullptr;
    }
    execute<DragEv>(dragged, d);
}

// Ends the press with an up, then perhaps a click, then the end of a drag. The up goes to the
// pressed object wherever the pointer is now, so a control held and left does not stay down.
void UiSystem::release(PointerState& s, GameObject* over, PointerEventData& d) {
    GameObject* pressed_obj = s.press.get();
    d.press_position = s.press_position;
    d.pointer_press = pressed_obj;
    d.pointer_drag = s.drag.get();
    d.dragging = s.dragging;
    d.eligible_for_click = s.eligible_for_click;
    if (pressed_obj) execute<UpEv>(pressed_obj, d);
    // The click needs the nearest click handler under the pointer to be the pressed object itself.
    // Pressing a button's label and letting go on its icon still clicks the button, while letting
    // go on another button clicks neither.
    if (pressed_obj && s.eligible_for_click && handler_object<ClickEv>(over) == pressed_obj)
        execute<ClickEv>(pressed_obj, d);
    // The drag target is read through its ref again, as the handlers called above may have
    // destroyed it.
    if (s.dragging)
        if (GameObject* dragged = s.drag.get()) execute<EndDragEv>(dragged, d);
    // Cleared after the calls, so nothing of this press leaks into the next; the hover is left
    // alone, as the pointer may still be inside.
    s.down = false;
    s.dragging = false;
    s.eligible_for_click = false;
    s.press = nullptr;
    s.drag = nullptr;
}

}  // namespace zel
