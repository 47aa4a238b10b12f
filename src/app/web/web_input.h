#pragma once
// How the page's events become zel::Input's, as the window's SDL events do:
// keys by their place on the keyboard (the DOM's KeyboardEvent.code, so WASD
// steer on any layout), pointers in CSS pixels with the origin at the bottom
// left, and fingers on small ids of their own.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace app::web {

std::optional<zel::Key> key_for_code(std::string_view code);

// A point in the canvas's CSS pixels (origin top left) to the pointer's
// screen point: origin bottom left, kept inside the screen.
zel::Vec2 page_to_screen(double x, double y, zel::Vec2 screen);

// A wheel event's turn in notches, +y away from the user, from the DOM's
// deltas in their delta mode (0 pixels, 1 lines, 2 pages).
zel::Vec2 wheel_notches(double dx, double dy, unsigned long mode);

// Pointer ids: the mouse is 0, fingers take the lowest free id from 1 up
// (the browser's touch identifiers are arbitrary).
inline constexpr int kMousePointerId = 0;
class TouchIds {
public:
    // The id for a finger that went down; the same id while it stays down.
    // Nullopt when every slot is held.
    std::optional<int> down(long touch);
    std::optional<int> find(long touch) const;
    // Frees the finger's id; nullopt when it was not down.
    std::optional<int> up(long touch);
    bool any() const;

private:
    static constexpr int kSlots = 10;
    long touches_[kSlots] = {};
    bool used_[kSlots] = {};
};

// The controllers the Gamepad API reports, read each frame: presses and
// releases of the buttons the game knows (the "standard" layout: A, B, X, Y,
// the shoulders, Back, Start and the d-pad) as key changes (zel::Key::PadA...),
// and the steering of the left stick.
class GamepadState {
public:
    static constexpr int kButtons = 17;
    struct Pad {
        bool standard = false;  // the browser knows its layout
        float stick_x = 0;      // the left stick, -1 left to 1 right
        std::array<bool, kButtons> buttons{};
    };
    struct Change {
        zel::Key key;
        bool down;
    };
    // The pads as they are now; the key changes since the last call.
    std::vector<Change> update(const std::vector<Pad>& pads);
    // -1 to 1: the strongest stick push past its dead zone.
    [[nodiscard]] float steer() const { return steer_; }

private:
    std::array<bool, kButtons> held_{};
    float steer_ = 0;
};

}  // namespace app::web
