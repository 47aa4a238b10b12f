#include "x11_driver.h"

#if ZELVRIN_TEST_X11

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace {

long pid_of(Display* d, Window w) {
    const Atom net_wm_pid = XInternAtom(d, "_NET_WM_PID", True);
    if (net_wm_pid == None) return -1;
    Atom type;
    int format;
    unsigned long items, left;
    unsigned char* data = nullptr;
    long pid = -1;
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

}  // namespace

XDriver::XDriver() : display_(XOpenDisplay(nullptr)) {
    if (display_) XSetErrorHandler(ignore_x_errors);
}

XDriver::~XDriver() {
    if (display_) XCloseDisplay(display_);
}

namespace {

// Polls the top-level windows until one is viewable and passes the test, or
// the time runs out (0).
template <class Test>
unsigned long wait_for_top_level(Display* d, double timeout_seconds, Test test) {
    if (!d) return 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_seconds);
    do {
        Window root_ret, parent;
        Window* children = nullptr;
        unsigned int n = 0;
        Window found = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &children, &n)) {
            for (unsigned int i = 0; i < n && !found; ++i) {
                XWindowAttributes a;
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

bool XDriver::send_key(unsigned long window, unsigned int keycode, bool down) {
    XKeyEvent e{};
    e.type = down ? KeyPress : KeyRelease;
    e.display = display_;
    e.window = window;
    e.root = DefaultRootWindow(display_);
    e.time = CurrentTime;
    e.keycode = keycode;
    e.same_screen = True;
    const long mask = down ? KeyPressMask : KeyReleaseMask;
    const bool sent = XSendEvent(display_, window, True, mask, reinterpret_cast<XEvent*>(&e)) != 0;
    XFlush(display_);
    return sent;
}

bool XDriver::tap_key(unsigned long window, const std::string& key_name) {
    if (!display_) return false;
    const KeySym sym = XStringToKeysym(key_name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
    if (!code) return false;
    // Focus first: a game draws keys from the window that has the keyboard.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
    const bool down = send_key(window, code, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return send_key(window, code, false) && down;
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
    const bool sent = XSendEvent(display_, window, False, NoEventMask, &e) != 0;
    XFlush(display_);
    return sent;
}

bool XDriver::hide(unsigned long window) {
    if (!display_) return false;
    XUnmapWindow(display_, window);
    XFlush(display_);
    return true;
}

bool XDriver::size_of(unsigned long window, int& w, int& h) {
    XWindowAttributes a;
    if (!display_ || !XGetWindowAttributes(display_, window, &a)) return false;
    w = a.width;
    h = a.height;
    return true;
}

#endif  // ZELVRIN_TEST_X11
