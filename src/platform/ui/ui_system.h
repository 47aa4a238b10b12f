#pragma once
// The interface's frame work: lays out grids, then hit-tests every pointer
// event of the frame (Input::pointer_events(), in order) and sends the
// pointer handlers their events, as game-engine interface toolkits do:
//
// - The target is the topmost raycast-target graphic under the pointer:
//   higher canvas sorting order first (at the same order overlay canvases
//   over camera-space ones), then later in the hierarchy. Drawing follows
//   the same order, back to front.
// - Down goes to the first object from the target up its ancestors that
//   handles it (else the press goes to the first that handles clicks); Up
//   goes to the object that took the press; Click follows only when the
//   pointer is released over that same object's click handler and no drag
//   of another object took the press away.
// - Enter and Exit follow the pointer across objects and their ancestors.
// - Drag starts on the nearest object that handles drags once the pointer
//   has travelled kDragThreshold pixels from the press (at once for a
//   handler that asks so): begin, drag with the delta, end at the release.
// - A wheel turn (Input::wheel_events()) goes to the nearest scroll handler
//   from the target under it up its ancestors.
//
// - Then the arrows, Enter and Space move and use the menus' focus
//   (navigation.h).
//
// Each pointer id (finger, mouse button) is followed on its own. Call
// install() once per world before the first frame.
#include <map>
#include <vector>

#include "platform/input.h"
#include "platform/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/navigation.h"

namespace zel {

class MeshRenderer;

// One thing the interface draws: a graphic, or a 3D model under a canvas
// that renders in camera space (see canvas.h), then graphic is null.
struct UiDrawItem {
    Graphic* graphic;
    const Canvas* canvas;  // the root canvas (render mode, camera)
    int sorting_order;     // the order it sorts by (its canvas's, or a nested override)
    MeshRenderer* model = nullptr;
};

class GridLayout;

class UiSystem : public System {
public:
    static constexpr float kDragThreshold = 10;  // pixels

    // The world's UiSystem, added when missing; null (and an error logged)
    // when asked during a frame, since systems cannot be added mid-frame.
    static UiSystem* install(World& w);

    void before_frame(World& w) override;
    void after_update(World& w) override;

    // Transient lists: the pointers hold until objects are next destroyed.
    // Every drawn graphic (and model of a camera-space canvas), back to front.
    static std::vector<UiDrawItem> draw_list(const World& w);
    // The topmost raycast target under a screen point, or null.
    static Graphic* raycast(const World& w, Vec2 screen);
    // Lays out every active grid, parents before children.
    static void rebuild_layouts(const World& w);

    // As of the pointer's last event: the object under it, and the object
    // holding its press (null when none).
    GameObject* hovered(int pointer_id) const;
    GameObject* pressed(int pointer_id) const;
    bool is_pointer_over_ui(int pointer_id) const { return hovered(pointer_id) != nullptr; }

    // Keyboard and controller focus of the menus (navigation.h); the
    // renderer draws the highlight.
    Navigation& navigation() { return nav_; }
    const Navigation& navigation() const { return nav_; }
    // Off: arrows, Enter and Space are left alone and no focus shows.
    bool navigation_enabled = true;

    // The text field taking the keyboard now, or null; kept by InputField.
    GameObject* editing() const { return editing_.get(); }
    void set_editing(GameObject* field) { editing_ = field; }

    // Grids that are live, kept by GridLayout itself.
    void add_grid(GridLayout* grid);
    void remove_grid(GridLayout* grid);

private:
    friend struct CanvasRoots;
    // The outermost objects holding a canvas, in the order a walk from the
    // roots meets them, as of GameObject::shape_revision(): the interface's
    // walks start there instead of crossing the whole 3D scene each event.
    std::vector<Ref<GameObject>> canvas_roots_;
    uint64_t canvas_roots_revision_ = ~uint64_t{0};
    // Every object below those roots in walk order, with its canvas and its
    // graphics, as of the same revision: a hit test walks this instead of
    // asking each object for its components. Flags (shown, enabled, raycast
    // target, sorting) are read at each test.
    friend struct KeptTargets;
    struct TargetNode {
        GameObject* go;
        const Canvas* canvas;
        uint32_t end;  // one past the last node of its subtree
        uint32_t first_graphic, graphic_end;
        bool opened;  // false: hidden when kept, its subtree not kept
    };
    std::vector<TargetNode> target_nodes_;
    std::vector<Graphic*> target_graphics_;
    uint64_t targets_revision_ = ~uint64_t{0};

    std::vector<Ref<GridLayout>> grids_;
    Ref<GameObject> editing_;
    Navigation nav_;
    struct PointerState {
        Vec2 position{0, 0};
        bool has_position = false;
        bool down = false;
        Vec2 press_position{0, 0};
        Ref<GameObject> enter;
        std::vector<Ref<GameObject>> hovered;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        bool dragging = false;
        bool eligible_for_click = false;
        bool drag_threshold = true;
    };

    void dispatch(const World& w, const PointerEvent& e);
    void dispatch_wheel(const World& w, const WheelEvent& e);
    void update_hover(PointerState& s, GameObject* target, PointerEventData& d);
    void press(PointerState& s, GameObject* over, PointerEventData& d);
    void drag_step(PointerState& s, PointerEventData& d);
    void release(PointerState& s, GameObject* over, PointerEventData& d);

    std::map<int, PointerState> pointers_;
};

}  // namespace zel
