#pragma once
// Talks to the game's window the way a desktop would: finds it by the
// process id, sends it keys, clicks and the window manager's close request.
#include <string>
#include <vector>

struct _XDisplay;

class XDriver {
public:
    // The display named (":7"), or the one in DISPLAY.
    explicit XDriver(const char* display = nullptr);
    ~XDriver();
    XDriver(const XDriver&) = delete;
    XDriver& operator=(const XDriver&) = delete;

    bool ok() const { return display_ != nullptr; }
    // The mapped top-level window that process pid owns, waiting up to
    // timeout seconds for it; 0 when none showed.
    unsigned long find_window(int pid, double timeout_seconds);
    // A mapped top-level window that stands over parent (a dialog of it),
    // waiting up to timeout seconds; 0 when none showed.
    unsigned long find_dialog(unsigned long parent, double timeout_seconds);
    // A mapped top-level message box with this title that belongs to no
    // game window (a box shown before any window, with no process id on
    // it), waiting up to timeout seconds; 0 when none showed.
    unsigned long find_box(const std::string& title, double timeout_seconds);
    // A key by its X name ("F12", "Escape", "Left"): the window given the
    // keyboard, the key pressed, held for hold_ms (an ordinary press lasts
    // about 100 ms), then released. False when the window did not take the
    // keyboard or the key could not be sent.
    bool tap_key(unsigned long window, const std::string& key_name, int hold_ms = 100);
    // What the close button of the title bar sends.
    bool request_close(unsigned long window);
    // Gives the keyboard to the desktop, as choosing another window does.
    bool drop_focus(unsigned long window);
    bool size_of(unsigned long window, int& w, int& h);
    // The window's title (_NET_WM_NAME); empty when it has none.
    std::string title(unsigned long window);
    // A left click at (x, y), pixels from the window's top left corner.
    bool click(unsigned long window, int x, int y);
    // Turns the mouse wheel over (x, y): notches > 0 away from the user (up),
    // < 0 towards (down).
    bool wheel(unsigned long window, int x, int y, int notches);
    // The window's pixels as RGB, top row first; false when it cannot be
    // read. What covers the window is read in its place: the tests give
    // each game a display of its own.
    bool capture(unsigned long window, int& w, int& h, std::vector<unsigned char>& rgb);
    // Takes the window off the screen, as minimising does (the game is then
    // in the background).
    bool hide(unsigned long window);

private:
    bool send_key(unsigned long window, unsigned int keycode, bool down);
    // The X server's clock (ms) now, for stamping an event as the server
    // stamps a real one; later than the last stamp by a few ms at least.
    unsigned long server_time();
    _XDisplay* display_ = nullptr;
    unsigned long clock_window_ = 0;
    unsigned long last_time_ = 0;
};
