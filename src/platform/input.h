#pragma once
// Pointer and key input. The host pushes events between frames; at the start
// of a frame they become this frame's events, which systems (the interface's
// hit tests, the touch area) read during the frame.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace zel {

enum class Key : uint8_t { Escape, Left, Right, Up, Down, A, D, W, S, Space, Enter, F11, F12, Count };

struct PointerEvent {
    enum class Type : uint8_t { Down, Move, Up } type;
    Vec2 position;  // screen pixels, origin at the bottom left
    int id = 0;     // finger or mouse button
};

class Input {
public:
    // Host side.
    void push_pointer(PointerEvent e) { queued_.push_back(e); }
    void push_key(Key k, bool down) { queued_keys_.push_back({k, down}); }
    void set_screen_size(Vec2 size) { screen_size_ = size; }
    // The steering axis of keys or a stick, in [-1, 1].
    void set_axis(float x) { axis_ = x; }

    // Frame side.
    void begin_frame();
    const std::vector<PointerEvent>& pointer_events() const { return events_; }
    // Any pointer held, as of this frame's events. A second finger lifted
    // while the first still holds leaves it true.
    bool pointer_down() const { return !held_pointers_.empty(); }
    // Where the steering pointer is: the one held longest (when it lifts,
    // the next oldest takes over from where it is). With none held, the
    // last event of any pointer, as a mouse that only hovers.
    Vec2 pointer_position() const { return pointer_position_; }
    bool key_held(Key k) const { return held_[static_cast<int>(k)]; }
    bool key_pressed(Key k) const { return pressed_[static_cast<int>(k)]; }
    float axis() const { return axis_; }
    Vec2 screen_size() const { return screen_size_; }

private:
    struct KeyEvent { Key key; bool down; };
    std::vector<PointerEvent> queued_, events_;
    std::vector<KeyEvent> queued_keys_;
    bool held_[static_cast<int>(Key::Count)] = {};
    bool pressed_[static_cast<int>(Key::Count)] = {};
    struct HeldPointer { int id; Vec2 position; };
    void apply_pointer(const PointerEvent& e);
    std::vector<HeldPointer> held_pointers_;  // in the order they went down
    Vec2 pointer_position_{0, 0};
    Vec2 screen_size_{1280, 720};
    float axis_ = 0;
};

}  // namespace zel
