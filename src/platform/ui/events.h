#pragma once
// Pointer events of the interface and the listener lists of widgets.
//
// A component receives pointer events by deriving from the handler
// interfaces it cares about (a Component and, say, PointerDownHandler). The
// UiSystem hit-tests every pointer event and calls, on the object under the
// pointer, or on the nearest ancestor with such a handler, every enabled
// component that implements it, as interface toolkits of game engines do.
#include <functional>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace zel {

class Graphic;

// Transient: valid during the handler call only; do not store the pointers.
struct PointerEventData {
    int pointer_id = 0;
    Vec2 position{0, 0};        // screen pixels, origin bottom left
    Vec2 delta{0, 0};           // since the pointer's previous event
    Vec2 press_position{0, 0};  // where the current press went down
    Vec2 scroll_delta{0, 0};    // a wheel event's turn, in notches (see WheelEvent)
    GameObject* pointer_enter = nullptr;  // the object under the pointer
    GameObject* pointer_press = nullptr;  // the object that took the press
    GameObject* pointer_drag = nullptr;   // the object being dragged
    Graphic* raycast = nullptr;           // the graphic hit by this event
    bool dragging = false;
    bool eligible_for_click = false;
};

// Each interface can decline its events for a while (accepts_*); a declining
// component is passed over as if it did not implement the interface, so an
// event goes on up to an ancestor that wants it.
struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void on_pointer_enter(const PointerEventData&) = 0;
    virtual bool accepts_pointer_enter() const { return true; }
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void on_pointer_exit(const PointerEventData&) = 0;
    virtual bool accepts_pointer_exit() const { return true; }
};
struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void on_pointer_down(const PointerEventData&) = 0;
    virtual bool accepts_pointer_down() const { return true; }
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void on_pointer_up(const PointerEventData&) = 0;
    virtual bool accepts_pointer_up() const { return true; }
};
// A click: released over the same object that took the press, with no drag
// of another object in between.
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void on_pointer_click(const PointerEventData&) = 0;
    virtual bool accepts_pointer_click() const { return true; }
};
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void on_begin_drag(const PointerEventData&) = 0;
    virtual bool accepts_begin_drag() const { return true; }
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void on_drag(const PointerEventData&) = 0;
    virtual bool accepts_drag() const { return true; }
    // False to start dragging on the first movement instead of after the
    // pointer has travelled the drag threshold.
    virtual bool uses_drag_threshold() const { return true; }
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void on_end_drag(const PointerEventData&) = 0;
    virtual bool accepts_end_drag() const { return true; }
};

// The mouse wheel over the object (or a descendant); it goes to the nearest
// handler up the hierarchy, as presses do.
struct ScrollHandler {
    virtual ~ScrollHandler() = default;
    virtual void on_scroll(const PointerEventData&) = 0;
    virtual bool accepts_scroll() const { return true; }
};

// A list of listeners, called in the order they were added. A listener
// added with an owner is dropped once the owner is destroyed, so a callback
// never reaches a dead component. Listeners may add or remove listeners
// while the event runs; the change applies from the next invoke.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for remove_listener.
    int add_listener(Listener fn, Object* owner = nullptr) {
        entries_.push_back({next_id_, std::move(fn), owner != nullptr, Ref<Object>(owner)});
        return next_id_++;
    }
    void remove_listener(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void remove_all_listeners() { entries_.clear(); }
    size_t listener_count() const {
        size_t n = 0;
        for (auto& e : entries_) n += !e.owned || e.owner;
        return n;
    }

    void invoke(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner; });
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (!e.owned || e.owner) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
        bool owned;
        Ref<Object> owner;
    };
    std::vector<Entry> entries_;
    int next_id_ = 1;
};

// Listeners for pointer events, for objects that want them without a
// component of their own (a full-screen touch area, a label that opens a
// page). Declines every kind of event that has no listener, so it never
// steals a drag from the scroll view it sits in.
class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
public:
    UiEvent<const PointerEventData&> pointer_enter, pointer_exit, pointer_down, pointer_up, pointer_click,
        begin_drag, drag, end_drag;

    void on_pointer_enter(const PointerEventData& e) override { pointer_enter.invoke(e); }
    void on_pointer_exit(const PointerEventData& e) override { pointer_exit.invoke(e); }
    void on_pointer_down(const PointerEventData& e) override { pointer_down.invoke(e); }
    void on_pointer_up(const PointerEventData& e) override { pointer_up.invoke(e); }
    void on_pointer_click(const PointerEventData& e) override { pointer_click.invoke(e); }
    void on_begin_drag(const PointerEventData& e) override { begin_drag.invoke(e); }
    void on_drag(const PointerEventData& e) override { drag.invoke(e); }
    void on_end_drag(const PointerEventData& e) override { end_drag.invoke(e); }

    bool accepts_pointer_enter() const override { return pointer_enter.listener_count() > 0; }
    bool accepts_pointer_exit() const override { return pointer_exit.listener_count() > 0; }
    bool accepts_pointer_down() const override { return pointer_down.listener_count() > 0; }
    bool accepts_pointer_up() const override { return pointer_up.listener_count() > 0; }
    bool accepts_pointer_click() const override { return pointer_click.listener_count() > 0; }
    bool accepts_begin_drag() const override { return begin_drag.listener_count() > 0; }
    bool accepts_drag() const override { return drag.listener_count() > 0 || begin_drag.listener_count() > 0; }
    bool accepts_end_drag() const override { return end_drag.listener_count() > 0; }
};

// A component that turns arrow keys into moves of its own (a paged view
// turns its pages with Left and Right): while it is active and enabled, the
// menus' focus (ui/navigation.h) offers it each arrow first and leaves alone
// the ones it takes.
class ArrowKeyHandler {
public:
    virtual ~ArrowKeyHandler() = default;
    // direction: (-1, 0) Left, (1, 0) Right, (0, 1) Up, (0, -1) Down. True
    // when taken.
    virtual bool on_arrow_key(Vec2 direction) = 0;
};

}  // namespace zel
