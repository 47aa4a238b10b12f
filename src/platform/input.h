#pragma once
// Pointer and key input. The host pushes events between frames; at the start
// of a frame they become this frame's events, which systems (the interface's
// hit tests, the touch area) read during the frame.
//
// Keys: key_held() is the state after the frame's events, key_pressed() is
// true in the frame a key went down, key_repeated() also in each frame the
// host's auto-repeat reached it (held arrows step through a menu, a held
// backspace eats a word). A pulse is a press that holds for exactly one
// frame, however long the finger stays on the key: a phone's back button
// reaches the game that way, and the desktop host sends Escape like it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace zel {

enum class Key : uint8_t {
    Escape, Left, Right, Up, Down, A, D, W, S, Space, Enter, F11, F12,
    Backspace, Delete, Home, End, Tab,
    P,
    Pause,  // the keyboard's Pause key
    // A controller's buttons (SDL's and the standard Gamepad layout's names):
    // keys of their own, so that the player can bind them apart from the
    // keyboard. The menus move by the d-pad and press with A as they do by
    // the arrows and Enter; B and Back are back keys, as Escape is.
    PadA, PadB, PadX, PadY, PadBack, PadStart, PadLB, PadRB,
    PadUp, PadDown, PadLeft, PadRight,
    Count
};

struct PointerEvent {
    enum class Type : uint8_t { Down, Move, Up } type;
    Vec2 position;  // screen pixels, origin at the bottom left
    int id = 0;     // finger or mouse button
};

// A turn of the mouse wheel (or a two-finger swipe on a touchpad) with the
// pointer at position. delta is in notches, fractions for smooth devices:
// +y turned away from the user (up), +x to the right.
struct WheelEvent {
    Vec2 position;
    Vec2 delta;
};

// The controller's buttons.
[[nodiscard]] constexpr bool is_pad_button(Key k) { return k >= Key::PadA && k < Key::Count; }
// A back key (one press, one step back): Escape, the controller's B and Back.
[[nodiscard]] constexpr bool is_back_key(Key k) { return k == Key::Escape || k == Key::PadB || k == Key::PadBack; }

class Input {
public:
    // Host side.
    void push_pointer(PointerEvent e) { queued_.push_back(e); }
    void push_key(Key k, bool down) { queued_keys_.push_back({k, down, false, false}); }
    // The host's auto-repeat of a held key.
    void push_key_repeat(Key k) { queued_keys_.push_back({k, true, true, false}); }
    // Held in the next frame only and let go before the one after; each
    // pulse is a fresh press (key_pressed() again), even one frame apart.
    // A pulse the host made of its auto-repeat (from_repeat) is a press for
    // key_pressed() but not for key_pressed_anew().
    void push_key_pulse(Key k, bool from_repeat = false) {
        queued_keys_.push_back({k, true, false, true, from_repeat});
    }
    void push_wheel(WheelEvent e) { queued_wheel_.push_back(e); }
    // Typed text, UTF-8, as the keyboard layout and input method made it.
    void push_text(std::string_view utf8) { queued_text_ += utf8; }
    void set_screen_size(Vec2 size) { screen_size_ = size; }
    // The window gained or lost the keyboard (the player went to another one).
    void push_focus(bool focused) { queued_focus_.push_back(focused); }
    // The steering axis of keys or a stick, in [-1, 1].
    void set_axis(float x) { axis_ = x; }

    // Frame side.
    void begin_frame();
    const std::vector<PointerEvent>& pointer_events() const { return events_; }
    const std::vector<WheelEvent>& wheel_events() const { return wheel_; }
    // What was typed since the last frame.
    const std::string& text_input() const { return text_; }
    // Any pointer held, as of this frame's events. A second finger lifted
    // while the first still holds leaves it true.
    bool pointer_down() const { return !held_pointers_.empty(); }
    // Where the steering pointer is: the one held longest (when it lifts,
    // the next oldest takes over from where it is). With none held, the
    // last event of any pointer, as a mouse that only hovers.
    Vec2 pointer_position() const { return pointer_position_; }
    bool key_held(Key k) const { return held_[static_cast<int>(k)]; }
    bool key_pressed(Key k) const { return pressed_[static_cast<int>(k)]; }
    bool key_repeated(Key k) const { return repeated_[static_cast<int>(k)]; }
    // Pressed this frame by a finger going down, not by the auto-repeat of a
    // held key: what a toggle (pause and resume) must answer to.
    bool key_pressed_anew(Key k) const { return anew_[static_cast<int>(k)]; }
    float axis() const { return axis_; }
    // Whether the window has the keyboard, and whether it lost it since the
    // last frame (also when it came back before this frame began).
    bool focused() const { return focused_; }
    bool focus_lost() const { return focus_lost_; }

    // A control that acted on a key takes it: for the rest of this frame
    // nobody after it sees the key pressed, repeated or held (an Escape that
    // closed an ad must not also ask to quit the menu below it).
    void take_key(Key k);
    Vec2 screen_size() const { return screen_size_; }

private:
    struct KeyEvent { Key key; bool down; bool repeat; bool pulse; bool pulse_repeat = false; };
    std::vector<PointerEvent> queued_, events_;
    std::vector<KeyEvent> queued_keys_;
    std::vector<bool> queued_focus_;
    bool focused_ = true;
    bool focus_lost_ = false;
    std::vector<WheelEvent> queued_wheel_, wheel_;
    std::string queued_text_, text_;
    bool held_[static_cast<int>(Key::Count)] = {};
    bool pressed_[static_cast<int>(Key::Count)] = {};
    bool repeated_[static_cast<int>(Key::Count)] = {};
    bool pulse_held_[static_cast<int>(Key::Count)] = {};
    bool anew_[static_cast<int>(Key::Count)] = {};
    struct HeldPointer { int id; Vec2 position; };
    void apply_pointer(const PointerEvent& e);
    std::vector<HeldPointer> held_pointers_;  // in the order they went down
    Vec2 pointer_position_{0, 0};
    Vec2 screen_size_{1280, 720};
    float axis_ = 0;
};

}  // namespace zel
