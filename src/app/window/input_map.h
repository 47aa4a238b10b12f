#pragma once
// How SDL's events become zel::Input's: keys by their place on the keyboard
// (so WASD steer on any layout), pointers in the window's logical pixels with
// the origin at the bottom left, and the steering axis from keys and sticks.
#include <SDL.h>

#include <optional>

#include "platform/input.h"
#include "platform/math.h"

namespace app::window {

struct Size {
    int w = 0, h = 0;
};

std::optional<zel::Key> key_for_scancode(SDL_Scancode code);

// A controller's buttons as keys of their own (zel::Key::PadA...): the menus
// move by the d-pad and press with A, B and Back go back, and the player's
// bindings say which steer and which pause.
std::optional<zel::Key> key_for_controller_button(int button);

// How a key event reaches the game. Escape is the back key, and a phone's
// back button reaches the game for one frame per press: the game may test
// it in every frame it is held (the menu closes the page on top while it
// is), so a desktop press, held for a few frames, must not close a page
// and then ask to quit. It arrives as a one-frame pulse per press; its
// auto-repeats and its release are dropped. Other keys arrive as they are.
enum class KeyDelivery : uint8_t { Ignore, Down, Up, Repeat, Pulse };
KeyDelivery key_delivery(zel::Key key, bool down, bool repeat);
// Hands the event to the input as key_delivery() says.
void deliver_key(zel::Input& in, zel::Key key, bool down, bool repeat);

// A mouse position (SDL's window coordinates, origin top left) to the
// pointer's screen point: the pixel's centre, origin bottom left.
zel::Vec2 mouse_to_screen(int x, int y, Size screen);

// A finger's normalised window position (0..1 from the top left; SDL may
// report slightly outside while a drag leaves the window) to a screen point
// kept inside the screen.
zel::Vec2 finger_to_screen(float nx, float ny, Size screen);

// A wheel event's turn in notches, +y away from the user and +x to the
// right, whatever the system's "natural scrolling" setting flips.
zel::Vec2 wheel_delta(float precise_x, float precise_y, bool flipped);

// Pointer ids: the mouse is 0, fingers take the lowest free id from 1 up
// (SDL's finger ids are large and arbitrary).
inline constexpr int kMousePointerId = 0;

class FingerIds {
public:
    // The id for a finger that went down; the same id while it stays down.
    int down(SDL_FingerID finger);
    // The finger's id, or nullopt when it never went down (a touch that
    // began before the window had focus).
    std::optional<int> find(SDL_FingerID finger) const;
    // Frees the finger's id; nullopt when it was not down.
    std::optional<int> up(SDL_FingerID finger);

private:
    static constexpr int kSlots = 10;
    SDL_FingerID fingers_[kSlots] = {};
    bool used_[kSlots] = {};
};

// A stick's raw x (-32768..32767) to [-1, 1] with a dead zone around the
// centre, so a worn stick at rest does not turn the ball.
float stick_axis(int16_t raw);

// The steering axis: held keys count as a full push, the stick and the pad
// add to them, and the sum stays within [-1, 1].
float steer_axis(bool left_held, bool right_held, float stick, bool pad_left, bool pad_right);

}  // namespace app::window
