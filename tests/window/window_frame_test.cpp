// A --window far larger than the screen, on a desktop with a window manager:
// the window keeps its shape and, with its title bar and edges, stays whole
// inside the desktop's usable area. The test brings its own virtual display
// and window manager, so no other window test shares them.
#include <gtest/gtest.h>

#if ZELVRIN_TEST_X11

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "window_process.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

// posix_spawn does not search PATH, so a full path is needed; nullopt makes the test skip.
std::optional<std::string> find_program(const std::string& name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (fs::exists(fs::path(dir) / name)) return (fs::path(dir) / name).string();
    return std::nullopt;
}

// A program started with DISPLAY set to display; killed when this goes.
class Spawned {
public:
    Spawned(const std::string& program, std::vector<std::string> args, const std::string& display) {
        std::vector<std::string> env;
        // The inherited DISPLAY is left out so that the one added below is the only entry the
        // child can find.
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
        env.push_back("DISPLAY=" + display);
        args.insert(args.begin(), program);
        // These pointers lead into the strings of args and env, so neither vector may change
        // between here and the spawn.
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
        posix_spawn_file_actions_destroy(&quiet);
    }
    // Waiting after SIGTERM reaps the child and holds the test until it is really gone, so the
    // next local to be destroyed can rely on that.
    ~Spawned() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    bool ok() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

struct Rect {
    long x = 0, y = 0, w = 0, h = 0;
};

// Reads up to count values of a CARDINAL property. A property that is absent or of another type
// gives an empty list, so callers check the size before indexing.
std::vector<long> cardinals(Display* d, Window w, const char* name, long count) {
    const Atom atom = XInternAtom(d, name, False);
    Atom type;
    int format;
    unsigned long items, left;
    unsigned char* data = nullptr;
    std::vector<long> out;
    // Xlib hands over format 32 data as an array of C longs, even where a long has 64 bits, hence
    // the cast to long*.
    if (XGetWindowProperty(d, w, atom, 0, count, False, XA_CARDINAL, &type, &format, &items, &left, &data) ==
            Success &&
        data && format == 32)
        for (unsigned long i = 0; i < items; ++i) out.push_back(reinterpret_cast<long*>(data)[i]);
    if (data) XFree(data);
    return out;
}

// The window anywhere in the tree (a window manager puts it in its frame)
// whose _NET_WM_PID is pid.
Window window_of(Display* d, Window at, long pid) {
    // The window itself is tested before its children, depth first, and the first match ends the
    // search; 0 means no window matched.
    const auto p = cardinals(d, at, "_NET_WM_PID", 1);
    if (!p.empty() && p[0] == pid) return at;
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, at, &root, &parent, &children, &n))
        for (unsigned i = 0; i < n && !found; ++i) found = window_of(d, children[i], pid);
    if (children) XFree(children);
    return found;
}

// Windows can vanish between being listed and being asked about. Xlib's default handler would end
// the whole test program on such an error; with this one the failed call just returns and the
// caller tries again.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

TEST(WindowFrame, AHugeWindowKeepsItsShapeAndItsFrameInsideTheUsableArea) {
    const auto wm = find_program("jwm");
    if (!wm) GTEST_SKIP() << "needs the jwm window manager (scripts/install-deps)";
    VirtualDisplay server;
    if (!server.ok()) GTEST_SKIP() << server.problem();
    const std::string& display = server.name();
    Display* d = XOpenDisplay(display.c_str());
    ASSERT_NE(d, nullptr) << "the virtual display did not come up";
    XSetErrorHandler(ignore_errors);
    Spawned manager(*wm, {}, display);
    ASSERT_TRUE(manager.ok());
    const Window root = DefaultRootWindow(d);
    // Bounds for a manager or a game that stopped answering, not timings:
    // a loaded machine starts both slowly.
    const auto up_by = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (cardinals(d, root, "_NET_WORKAREA", 4).size() < 4 && std::chrono::steady_clock::now() < up_by)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto area = cardinals(d, root, "_NET_WORKAREA", 4);
    ASSERT_EQ(area.size(), 4u) << "the window manager names no usable area";
    const Rect usable{area[0], area[1], area[2], area[3]};

    TempDir dir;
    GameProcess game({"--window", "5000x5000", "--seconds", "60", "--data-dir", dir.str()}, display);

    // The fit comes once the window manager has framed the window.
    Rect client, frame;
    bool fits = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fits && game.running() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Window w = window_of(d, root, game.pid());
        const auto ext = w ? cardinals(d, w, "_NET_FRAME_EXTENTS", 4) : std::vector<long>{};
        XWindowAttributes a;
        if (!w || ext.size() < 4 || !XGetWindowAttributes(d, w, &a)) continue;
        int rx = 0, ry = 0;
        Window child;
        XTranslateCoordinates(d, w, root, 0, 0, &rx, &ry, &child);
        client = {rx, ry, a.width, a.height};
        frame = {rx - ext[0], ry - ext[2], a.width + ext[0] + ext[1], a.height + ext[2] + ext[3]};
        fits = ext[2] > 0 && client.w == client.h && frame.x >= usable.x && frame.y >= usable.y &&
               frame.x + frame.w <= usable.x + usable.w && frame.y + frame.h <= usable.y + usable.h;
    }
    XCloseDisplay(d);
    EXPECT_TRUE(fits) << "client " << client.w << "x" << client.h << " at " << client.x << "," << client.y
                      << "; frame " << frame.w << "x" << frame.h << " at " << frame.x << "," << frame.y
                      << "; usable " << usable.w << "x" << usable.h << " at " << usable.x << "," << usable.y << "\n"
                      << game.output();
    // The largest square that fits with the frame: no room is wasted either.
    EXPECT_GE(frame.h, usable.h - 1);
}

#endif
