#include <iostream>
#include <string>

#include "app/App.h"
#include "app/Options.h"
#include "app/Replays.h"
#if ZELVRIN_HAS_WINDOW
#include "app/window/icon.h"
#include "app/window/window_host.h"
#endif

namespace {

// `zelvrin --write-icon FILE [SIZE]`: the build's way of making the installed
// icons (SIZE pixels square, 256 when not given). Kept out of the player's
// command line, so --help does not list it.
int write_icon(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "zelvrin: --write-icon takes a file name and a size in pixels\n";
        return 2;
    }
    int size = 256;
    if (argc == 4) {
        size_t used = 0;
        try {
            size = std::stoi(argv[3], &used);
        } catch (...) {
            used = 0;
        }
        if (used == 0 || argv[3][used] != '\0' || size < 16 || size > 1024) {
            std::cerr << "zelvrin: --write-icon: '" << argv[3] << "' is not a size from 16 to 1024\n";
            return 2;
        }
    }
#if ZELVRIN_HAS_WINDOW
    if (!app::window::write_icon(argv[2], size)) {
        std::cerr << "zelvrin: cannot write the icon to " << argv[2] << "\n";
        return 1;
    }
    return 0;
#else
    std::cerr << "zelvrin: this build has no window, and no icon\n";
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--write-icon") return write_icon(argc, argv);
    auto parsed = app::parse_options(argc, argv);
    if (parsed.exit_code) return *parsed.exit_code;
    const app::Options& o = parsed.options;
    // A script is read whole before anything starts: one with a fault does nothing.
    const auto script = app::load_script(o);
    if (o.script && !script) return 2;
    // So is a replay: one that cannot be played is refused before anything opens.
    const auto replay = app::load_replay(o);
    if (o.replay && !replay) return 2;
    if (replay && o.headless) return app::run_replay_headless(o, *replay);
    if (o.headless || o.validate_levels) return app::run_headless(o, script ? &*script : nullptr);
#if ZELVRIN_HAS_WINDOW
    return app::window::run_window(o, script ? &*script : nullptr, replay ? &*replay : nullptr);
#else
    std::cerr << "zelvrin: this build has no window (SDL2 or OpenGL was missing when it was built); "
                 "run it with --headless\n";
    return 2;
#endif
}
