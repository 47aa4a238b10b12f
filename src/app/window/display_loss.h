#pragma once
// A window whose display goes away (the X server ends, the connection is
// cut) cannot be shut down the usual way: every call into the display fails,
// and Xlib ends the process at the first one. Before it does, the game's
// last words run (saving what of the profile is not on disk yet), and the
// process ends with kExitDisplayLost.
//
// Under Wayland, SDL reports a lost display as a quit event instead, which
// the host's loop already takes as closing the window.
#include <functional>

namespace app::window {

inline constexpr int kExitDisplayLost = 1;

// Installs the last words for the X display SDL opened (nothing when SDL
// drives another kind of display, or the build has no Xlib). Clearing them
// (an empty function) puts Xlib's own handling back.
void on_display_lost(std::function<void()> last_words);

}  // namespace app::window
