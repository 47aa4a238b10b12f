#include "x11_driver.h"

#if ZELVRIN_TEST_X11

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace {

// Reads the process id a window publishes about itself, or -1 when the property is absent, empty
// or of another shape. The atom is looked up without being created, so None means that no client
// has ever named it on this server.
long pid_of(Display* d, Window w) {
    const Atom net_wm_pid = XInternAtom(d, "_NET_WM_PID", True);
    if (net_wm_pid == None) return -1;
    Atom type;
    int format;
    unsigned long items, left;
    unsigned char* data = nullptr;
    long pid = -1;
    // Xlib hands back format 32 items as an array of longs, even where a long has 64 bits, hence
    // the cast to unsigned long. The length of 1 asks for a single item.
    if (XGetWindowProperty(d, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left, &data) ==
            Success &&
        data && items == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

// Other programs' windows come and go between a query and the next look
// at them; Xlib's default handler would end the test over that.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// A key, button or motion event at w, filled as the X server would fill one.
// The time matters: SDL, like most X clients, takes a key's release followed
// by a press of the same key less than 2 ms later for the keyboard's
// auto-repeat and drops the release. Events all stamped CurrentTime (0) look
// simultaneous, so a second tap sent while the game was still busy with the
// first one's release arrived as a repeat of a key still held.
template <class Event>
Event input_event(Display* d, Window w, int type, Time time) {
    Event e{};
    e.type = type;
    e.display = d;
    e.window = w;
    e.root = DefaultRootWindow(d);
    e.time = time;
    e.same_screen = True;
    return e;
}

// Sends e to w and its parents, flushed at once.
template <class Event>
bool send_now(Display* d, Window w, long mask, Event& e) {
    // A nonzero status only says that the event could be encoded and queued, not that a program
    // received or acted on it.
    const bool sent = XSendEvent(d, w, True, mask, reinterpret_cast<XEvent*>(&e)) != 0;
    XFlush(d);
    return sent;
}

Window focused(Display* d) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus;
}

}  // namespace

XDriver::XDriver(const char* display) : display_(XOpenDisplay(display)) {
    if (!display_) return;
    XSetErrorHandler(ignore_x_errors);
    // Never mapped: it only hears its own property changes, whose events
    // carry the server's clock.
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    clock_window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                                  CopyFromParent, CWEventMask, &a);
}

XDriver::~XDriver() {
    if (!display_) return;
    if (clock_window_) XDestroyWindow(display_, clock_window_);
    XCloseDisplay(display_);
}

unsigned long XDriver::server_time() {
    // An empty append changes nothing but still reports the change, with
    // the server's time, to the window's listeners.
    const Atom stamp = XInternAtom(display_, "ZELVRIN_TEST_CLOCK", False);
    auto ask = [&] {
        XChangeProperty(display_, clock_window_, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent e;
        XWindowEvent(display_, clock_window_, PropertyChangeMask, &e);
        return e.xproperty.time;
    };
    Time now = ask();
    // Two events of ours are never closer than a real hand makes them.
    while (last_time_ && now - last_time_ < 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        now = ask();
    }
    last_time_ = now;
    return now;
}

namespace {

// Polls the top-level windows until one is viewable and passes the test, or
// the time runs out (0).
template <class Test>
unsigned long wait_for_top_level(Display* d, double timeout_seconds, Test test) {
    if (!d) return 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_seconds);
    // The body runs before the clock is checked, so a timeout of 0 still makes one full pass.
    do {
        Window root_ret, parent;
        Window* children = nullptr;
        unsigned int n = 0;
        Window found = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &children, &n)) {
            for (unsigned int i = 0; i < n && !found; ++i) {
                XWindowAttributes a;
                // The window may vanish between the test and this query; the query then fails and
                // the window is passed over.
                if (test(children[i]) && XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
                    found = children[i];
            }
            if (children) XFree(children);
        }
        if (found) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return 0;
}

}  // namespace

unsigned long XDriver::find_window(int pid, double timeout_seconds) {
    return wait_for_top_level(display_, timeout_seconds, [&](Window w) { return pid_of(display_, w) == pid; });
}

unsigned long XDriver::find_dialog(unsigned long parent, double timeout_seconds) {
    return wait_for_top_level(display_, timeout_seconds, [&](Window w) {
        Window over = 0;
        return XGetTransientForHint(display_, w, &over) && over == parent;
    });
}

unsigned long XDriver::find_box(const std::string& title, double timeout_seconds) {
    return wait_for_top_level(display_, timeout_seconds, [&](Window w) {
        if (pid_of(display_, w) != -1) return false;
        // SDL names its boxes in UTF-8, which XFetchName does not return.
        Atom type;
        int format;
        unsigned long items, left;
        unsigned char* data = nullptr;
        bool same = false;
        if (XGetWindowProperty(display_, w, XA_WM_NAME, 0, 256, False, AnyPropertyType, &type, &format, &items, &left,
                               &data) == Success &&
            data && format == 8)
            same = std::string(reinterpret_cast<char*>(data), items) == title;
        if (data) XFree(data);
        return same;
    });
}

bool XDriver::send_key(unsigned long window, unsigned int keycode, bool down) {
    auto e = input_event<XKeyEvent>(display_, window, down ? KeyPress : KeyRelease, server_time());
    e.keycode = keycode;
    return send_now(display_, window, down ? KeyPressMask : KeyReleaseMask, e);
}

bool XDriver::tap_key(unsigned long window, const std::string& key_name, int hold_ms) {
    if (!display_) return false;
    const KeySym sym = XStringToKeysym(key_name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
    if (!code) return false;
    // Focus first, as a desktop gives the keyboard to the window it types
    // into; a window that cannot have it gets no key.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
    if (focused(display_) != window) return false;
    const bool down = send_key(window, code, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
    return send_key(window, code, false) && down;
}

std::string XDriver::title(unsigned long window) {
    if (!display_) return {};
    const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long items, left;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(display_, window, name, 0, 1024, False, utf8, &type, &format, &items, &left, &data) ==
            Success &&
        data && format == 8)
        out.assign(reinterpret_cast<const char*>(data), items);
    if (data) XFree(data);
    return out;
}

bool XDriver::drop_focus(unsigned long window) {
    if (!display_) return false;
    XSetInputFocus(display_, DefaultRootWindow(display_), RevertToNone, CurrentTime);
    XSync(display_, False);
    return focused(display_) != window;
}

bool XDriver::request_close(unsigned long window) {
    if (!display_) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty mask and no propagation, the event goes to the client that created the window,
    // whatever events it selected.
    const bool sent = XSendEvent(display_, window, False, NoEventMask, &e) != 0;
    XFlush(display_);
    return sent;
}

bool XDriver::hide(unsigned long window) {
    if (!display_) return false;
    XUnmapWindow(display_, window);
    XFlush(display_);
    // True means the request was sent; the unmapping itself is not confirmed.
    return true;
}

// On failure w and h keep their old values.
bool XDriver::size_of(unsigned long window, int& w, int& h) {
    XWindowAttributes a;
    if (!display_ || !XGetWindowAttributes(display_, window, &a)) return false;
    w = a.width;
    h = a.height;
    return true;
}

namespace {

bool send_button(Display* d, Window w, Time t, int x, int y, bool down, unsigned int button = Button1) {
    auto e = input_event<XButtonEvent>(d, w, down ? ButtonPress : ButtonRelease, t);
    e.subwindow = None;
    e.x = x;
    e.y = y;
    e.button = button;
    e.state = down || button != Button1 ? 0 : Button1Mask;
    return send_now(d, w, down ? ButtonPressMask : ButtonReleaseMask, e);
}

void send_motion(Display* d, Window w, Time t, int x, int y) {
    auto m = input_event<XMotionEvent>(d, w, MotionNotify, t);
    m.x = x;
    m.y = y;
    send_now(d, w, PointerMotionMask, m);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace

bool XDriver::click(unsigned long window, int x, int y) {
    if (!display_) return false;
    send_motion(display_, window, server_time(), x, y);
    const bool down = send_button(display_, window, server_time(), x, y, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    return send_button(display_, window, server_time(), x, y, false) && down;
}

bool XDriver::wheel(unsigned long window, int x, int y, int notches) {
    if (!display_) return false;
    // The wheel turns where the pointer is, so it goes there first.
    send_motion(display_, window, server_time(), x, y);
    // X reports a wheel as presses of buttons 4 (up) and 5 (down).
    const unsigned int button = notches > 0 ? Button4 : Button5;
    bool sent = true;
    for (int i = 0; i < std::abs(notches); ++i) {
        sent = send_button(display_, window, server_time(), x, y, true, button) && sent;
        sent = send_button(display_, window, server_time(), x, y, false, button) && sent;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return sent;
}

bool XDriver::capture(unsigned long window, int& w, int& h, std::vector<unsigned char>& rgb) {
    if (!size_of(window, w, h)) return false;
    XImage* img = XGetImage(display_, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                            ZPixmap);
    if (!img) return false;
    rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            unsigned char* out = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
            out[0] = static_cast<unsigned char>((p & img->red_mask) >> __builtin_ctzl(img->red_mask));
            out[1] = static_cast<unsigned char>((p & img->green_mask) >> __builtin_ctzl(img->green_mask));
            out[2] = static_cast<unsigned char>((p & img->blue_mask) >> __builtin_ctzl(img->blue_mask));
        }
    XDestroyImage(img);
    return true;
}

#endif  // ZELVRIN_TEST_X11
