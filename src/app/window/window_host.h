#pragma once
// zelvrin with a window: SDL2 + OpenGL 3.3, the game's frame loop at the
// display's pace, mouse, touch, keys and controllers, F11 fullscreen, F12
// screenshots, --screenshot runs, and the app's background and shutdown.
#include <string>

#include "app/Options.h"
#include "app/Scenario.h"
#include "run/replay/ReplayFile.h"

namespace app::window {

// Why a window cannot be opened here before SDL is even asked (no display
// server named in the environment), or empty. An explicit SDL_VIDEODRIVER
// is trusted, since it can name drivers that need neither variable.
std::string missing_display_reason(const char* display, const char* wayland_display, const char* video_driver);

// Whether SDL's video driver of that name puts a window in front of a
// person: the desktop's own (x11, wayland, cocoa, windows ...) and a console's
// display (kmsdrm). Drivers that draw where nobody looks (offscreen, dummy)
// are refused: with them the game would run on unseen until killed.
bool driver_shows_a_window(const char* driver);

// Runs the game in a window until it is closed, the game quits, --seconds
// have passed or the --screenshot is written. Returns the exit code: 0, or 1
// when no window can be opened (with a message naming --headless) or the
// screenshot cannot be written. With a script, the window runs its frames at
// fixed 1/fps steps, ignores the player's own pointer and keys, and exits with
// the script's code. With a replay, the window plays its frames at their own
// pace (Space or P pauses, 1, 2 and 4 set the speed, Escape closes); with
// --screenshot, the picture is of the replay at --seconds.
int run_window(const Options& options, const scenario::Scenario* script = nullptr,
               const replay::Replay* replay = nullptr);

}  // namespace app::window
