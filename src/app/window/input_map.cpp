/*
 * Turns SDL's raw keys, buttons, pointer positions, wheel turns and stick readings into the values
 * zel::Input takes. The window host calls in here for each event as it polls, and once a frame for
 * the steering axis. A key is first looked up, and one with no match goes no further; deliver_key
 * then pushes it the way key_delivery decides. Only FingerIds keeps state between calls, so a
 * finger's down must come before its moves and its up.
 */
#include "app/window/input_map.h"

#include <cmath>

namespace app::window {

std::optional<zel::Key> key_for_scancode(SDL_Scancode code) {
    using zel::Key;
    switch (code) {
        // The system's back button and Escape become one key, so both follow the back-key rule in
        // key_delivery.
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_P: return Key::P;
        case SDL_SCANCODE_PAUSE: return Key::Pause;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_F12: return Key::F12;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_TAB: return Key::Tab;
        default: return std::nullopt;
    }
}

std::optional<zel::Key> key_for_controller_button(int button) {
    using zel::Key;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
        case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
        case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadLB;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRB;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
        default: return std::nullopt;
    }
}

KeyDelivery key_delivery(zel::Key key, bool down, bool repeat) {
    // The back key: one pulse per press, as a phone's back button gives,
    // and none for the auto-repeat of a held key (each would be one more
    // step back: a held Escape opened and shut the quit question over and
    // over).
    if (zel::is_back_key(key)) return down && !repeat ? KeyDelivery::Pulse : KeyDelivery::Ignore;
    // Tested before the plain case, so a held key's auto-repeat is not taken for a second press.
    if (repeat) return down ? KeyDelivery::Repeat : KeyDelivery::Ignore;
    return down ? KeyDelivery::Down : KeyDelivery::Up;
}

void deliver_key(zel::Input& in, zel::Key key, bool down, bool repeat) {
    switch (key_delivery(key, down, repeat)) {
        case KeyDelivery::Ignore: break;
        case KeyDelivery::Down: in.push_key(key, true); break;
        case KeyDelivery::Up: in.push_key(key, false); break;
        case KeyDelivery::Repeat: in.push_key_repeat(key); break;
        // repeat is false whenever this is reached, as key_delivery gives Pulse only for a first
        // press.
        case KeyDelivery::Pulse: in.push_key_pulse(key, repeat); break;
    }
}

zel::Vec2 mouse_to_screen(int x, int y, Size screen) {
    // Half a pixel reaches the centre, and y is flipped: with a height of 720, row 0 becomes 719.5
    // and row 719 becomes 0.5.
    return {static_cast<float>(x) + 0.5f, static_cast<float>(screen.h) - (static_cast<float>(y) + 0.5f)};
}

zel::Vec2 finger_to_screen(float nx, float ny, Size screen) {
    const float w = static_cast<float>(screen.w), h = static_cast<float>(screen.h);
    // Replaced before the clamp, since a NaN fails every comparison and could pass through it. A
    // bad x lands on the left edge, a bad y on the top one.
    if (!std::isfinite(nx)) nx = 0;
    if (!std::isfinite(ny)) ny = 0;
    return {zel::clampf(nx * w, 0, w), zel::clampf((1.0f - ny) * h, 0, h)};
}

zel::Vec2 wheel_delta(float precise_x, float precise_y, bool flipped) {
    if (!std::isfinite(precise_x)) precise_x = 0;
    if (!std::isfinite(precise_y)) precise_y = 0;
    const float sign = flipped ? -1.0f : 1.0f;
    return {precise_x * sign, precise_y * sign};
}

int FingerIds::down(SDL_FingerID finger) {
    // A repeated down for a finger already held keeps its id instead of using up a second slot.
    if (auto id = find(finger)) return *id;
    for (int i = 0; i < kSlots; ++i) {
        if (used_[i]) continue;
        used_[i] = true;
        fingers_[i] = finger;
        // Slot i gives id i + 1, because 0 is the mouse.
        return i + 1;
    }
    // More fingers than slots: the extra ones share the last id, which the
    // interface treats as one pointer moving about.
    return kSlots;
}

std::optional<int> FingerIds::find(SDL_FingerID finger) const {
    for (int i = 0; i < kSlots; ++i)
        if (used_[i] && fingers_[i] == finger) return i + 1;
    return std::nullopt;
}

std::optional<int> FingerIds::up(SDL_FingerID finger) {
    auto id = find(finger);
    if (id) used_[*id - 1] = false;
    return id;
}

float stick_axis(int16_t raw) {
    constexpr float kDeadZone = 8000;
    constexpr float kFull = 32767;
    const float v = static_cast<float>(raw);
    const float mag = std::fabs(v);
    if (mag <= kDeadZone) return 0;
    // Rescaled so the push starts from 0 at the dead zone's edge.
    const float t = zel::clamp01((mag - kDeadZone) / (kFull - kDeadZone));
    return v < 0 ? -t : t;
}

// A key and the pad on the same side count once, and opposite sides cancel. Left held with the
// stick at 0.5 gives -0.5.
float steer_axis(bool left_held, bool right_held, float stick, bool pad_left, bool pad_right) {
    float axis = 0;
    if (left_held || pad_left) axis -= 1;
    if (right_held || pad_right) axis += 1;
    // A stick value that is not finite is left out, so the keys and pad still steer.
    if (std::isfinite(stick)) axis += stick;
    return zel::clampf(axis, -1, 1);
}

}  // namespace app::window
