#pragma once
// The command line of zelvrin, GNU style: --help and --version print and exit
// 0; unknown options and bad values print a message and exit 2.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class AdsMode { Offline, Instant, Local };

// The longest --seconds: a year of game time, far past any run, and few
// enough frames at any --fps to count.
inline constexpr double kMaxSeconds = 365.0 * 24 * 3600;

struct Options {
    bool headless = false;
    double seconds = 0;          // 0: until the window closes (headless: 10 s)
    bool seconds_given = false;
    int fps = 60;
    std::optional<std::string> data_dir;
    std::optional<uint64_t> seed;
    std::optional<AdsMode> ads;  // unset: instant headless, local in a window
    std::optional<int> play;     // 0 endless, 1..50 a level
    bool autoplay = false;
    bool validate_levels = false;
    int window_w = 1280, window_h = 720;
    bool fullscreen = false;
    std::optional<std::string> screenshot;
    std::optional<std::string> script;    // a scenario to run (Scenario.h)
    std::string shot_dir = ".";           // where the scenario's shots go
    std::optional<std::string> replay;    // a recorded run to play back (Replays.h)
    std::string font_dir;        // fonts to use before the system's (else $ZELVRIN_FONT_DIR)
    bool verbose = false;        // every log line on the terminal, not only warnings and errors
    // For the tests that drive a live window, never listed in --help: the
    // menu at once, without the loading screen's ten seconds (the boot has
    // tests of its own), and the window's title naming the frame count, the
    // game's clock and the scene, so a test waits on what the game did.
    bool test_start_at_menu = false;
    bool test_title_probe = false;
};

struct ParseResult {
    Options options;
    // Set when the program should exit at once with this code (after --help,
    // --version or a usage error, whose text has been printed).
    std::optional<int> exit_code;
};

ParseResult parse_options(int argc, const char* const* argv);
ParseResult parse_options(const std::vector<std::string>& args);  // args without the program name

AdsMode effective_ads_mode(const Options& o);

}  // namespace app
