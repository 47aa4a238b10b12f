#include "app/window/display_loss.h"

#include <unistd.h>

#include <cstring>
#include <utility>

#include <SDL.h>

#include "platform/log.h"

#if ZELVRIN_HAS_X11
#include <X11/Xlib.h>
#endif

namespace app::window {

#if ZELVRIN_HAS_X11
namespace {

std::function<void()>& last_words() {
    static std::function<void()> words;
    return words;
}

XIOErrorHandler g_xlib_handler = nullptr;
bool g_installed = false;

// Xlib ends the process when this returns, and no call into the display may
// be made again: the game's own words, then out, without the shutdown that
// would talk to the display.
int on_x_io_error(Display*) {
    zel::log::error("window: the display went away; saving and closing");
    if (auto words = std::exchange(last_words(), nullptr)) words();
    _exit(kExitDisplayLost);
}

}  // namespace

void on_display_lost(std::function<void()> words) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    if (!words) {
        if (g_installed) XSetIOErrorHandler(g_xlib_handler);
        g_installed = false;
        last_words() = nullptr;
        return;
    }
    last_words() = std::move(words);
    if (!g_installed) g_xlib_handler = XSetIOErrorHandler(on_x_io_error);
    g_installed = true;
}

#else

void on_display_lost(std::function<void()>) {}

#endif

}  // namespace app::window
