/*
 * Turns the command line into an Options record, with an exit code set when the run must end at
 * once. The argc/argv overload drops the program name and hands the rest to the vector overload,
 * which declares the options, lets CLI11 parse them, then checks what the library's own rules do
 * not cover. Plain values go straight into the record; the ads, play and window texts wait in
 * locals until they are converted. The first failed check prints its reason and returns, so fields
 * settled further down keep their starting values. effective_ads_mode is for afterwards, because
 * the default ad mode depends on other options.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>

#include "app/version.h"

namespace app {
namespace {

// Gives 0 for endless and 1 to 50 for a level, so a typed "0" has to be refused or it would start
// the endless game. stoi stops at the first character it cannot use: "12x" leaves used at 2 of 3
// and is turned down. Text without digits, or a number too big for int, throws and ends up as
// nullopt.
std::optional<int> parse_play(const std::string& v) {
    if (v == "endless") return 0;
    try {
        size_t used = 0;
        int n = std::stoi(v, &used);
        if (used == v.size() && n >= 1 && n <= 50) return n;
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

ParseResult parse_options(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse_options(args);
}

ParseResult parse_options(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    CLI::App cli{"Zelvrin: ride the ball through the tube, turn past the traps."};
    // The parser is never given argv[0], so the name for the help text is set by hand.
    cli.name("zelvrin");
    cli.set_version_flag("--version", std::string("zelvrin ") + kVersion);

    // CLI11 keeps references to these and fills them during parse, so they must live until then.
    std::string ads, play, window;
    cli.add_flag("--headless", o.headless, "Run without a window, as fast as the machine allows");
    // A count of frames is made of it: "nan" and "inf" would run for ever.
    cli.add_option("--seconds", o.seconds, "Game seconds to run before exiting")
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
                double s = 0;
                // NaN compares false with both bounds, so only the isfinite test catches it. A
                // validator accepts by returning an empty string.
                if (!CLI::detail::lexical_cast(v, s) || !std::isfinite(s) || s <= 0 || s > kMaxSeconds)
                    return "a number of seconds above 0 and at most " + std::to_string(static_cast<long>(kMaxSeconds)) +
                           " is needed, not '" + v + "'";
                return {};
            },
            "SECONDS"));
    cli.add_option("--fps", o.fps, "Frames per game second (default 60)")->check(CLI::Range(1, 1000));
    cli.add_option("--data-dir", o.data_dir, "Folder of the saves (default: $XDG_DATA_HOME/zelvrin)");
    cli.add_option("--seed", o.seed, "Seed of the random source");
    cli.add_option("--ads", ads, "Ad stand-ins: offline, instant or local")
        ->check(CLI::IsMember({"offline", "instant", "local"}));
    cli.add_option("--play", play, "Start a game at once: endless, or a level 1 to 50");
    cli.add_flag("--autoplay", o.autoplay, "Let the bot play: the --play game, or run after run from the menu");
    cli.add_flag("--validate-levels", o.validate_levels, "Play all 50 levels with the bot and report each");
    cli.add_option("--window", window, "Window size WxH (default 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in desktop fullscreen");
    auto* shot = cli.add_option("--screenshot", o.screenshot, "Write a PNG of the frame at --seconds and exit");
    auto* script = cli.add_option("--script", o.script, "Run the scenario in FILE, then exit (see the README)");
    cli.add_option("--shot-dir", o.shot_dir, "Folder for the scenario's shots (default: the current one)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--replay", o.replay,
                   "Play back a recorded run (replays/last.zrp or best.zrp in the data folder), then exit");
    script->excludes(shot);
    // get_option throws for a name not yet registered, so these exclusions must follow the
    // declarations they look up.
    script->excludes(cli.get_option("--seconds"));
    script->excludes(cli.get_option("--validate-levels"));
    cli.add_option("--font-dir", o.font_dir,
                   "Folder of font files to draw the texts with, before the system's fonts (or $ZELVRIN_FONT_DIR)");
    cli.add_flag("--verbose", o.verbose, "Show every log line here, not only warnings and errors (all go to zelvrin.log)");
    // The test switches (Options.h) stay out of the help: no player needs them.
    auto* at_menu = cli.add_flag("--test-start-at-menu", o.test_start_at_menu)->group("");
    cli.add_flag("--test-title-probe", o.test_title_probe)->group("");
    at_menu->excludes(cli.get_option("--play"));

    // CLI11 takes a vector of arguments last first and pops them off the back: --fps 30 has to
    // arrive as 30, --fps.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        r.exit_code = 0;
        return r;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        r.exit_code = 0;
        return r;
    } catch (const CLI::ParseError& e) {
        // The help and version requests derive from ParseError as well, so this handler must stay
        // last, or --help would end with code 2.
        std::cerr << "zelvrin: " << e.what() << "\nTry 'zelvrin --help' for more information.\n";
        r.exit_code = 2;
        return r;
    }
    // Counts appearances on the command line, so it holds even when the typed number equals the
    // starting value.
    o.seconds_given = cli.count("--seconds") > 0;
    // A replay brings its own game, seed, ads and hand.
    if (o.replay) {
        for (const char* other : {"--script", "--play", "--autoplay", "--seed", "--validate-levels", "--ads"}) {
            // Conflicts are named in the list's order, one per run: --seed 5 --play 3 beside
            // --replay reports --play.
            if (cli.count(other) == 0) continue;
            std::cerr << "zelvrin: --replay cannot be combined with " << other
                      << "\nTry 'zelvrin --help' for more information.\n";
            r.exit_code = 2;
            return r;
        }
    }
    // Shots are drawn by the window; a headless run has none to write.
    if (o.screenshot && (o.headless || o.validate_levels)) {
        std::cerr << "zelvrin: --screenshot needs the window; it cannot be combined with --headless\n";
        r.exit_code = 1;
        return r;
    }
    // IsMember has already refused other words, so the last arm can only be "local".
    if (!ads.empty()) o.ads = ads == "offline" ? AdsMode::Offline : ads == "instant" ? AdsMode::Instant : AdsMode::Local;
    if (!play.empty()) {
        o.play = parse_play(play);
        // Tests whether a value is present, not its size: endless, stored as 0, passes.
        if (!o.play) {
            std::cerr << "zelvrin: --play: '" << play << "' is neither 'endless' nor a level from 1 to 50\n"
                      << "Try 'zelvrin --help' for more information.\n";
            r.exit_code = 2;
            return r;
        }
    }
    if (!window.empty()) {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        // The fourth conversion succeeds only if something follows the height: "1280x720" gives 3,
        // "1280x720p" gives 4 and "1280" gives 1.
        if (std::sscanf(window.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 160 ||
            h < 120 || w > 16384 || h > 16384) {
            std::cerr << "zelvrin: --window: '" << window << "' is not a size like 1280x720\n"
                      << "Try 'zelvrin --help' for more information.\n";
            r.exit_code = 2;
            return r;
        }
        o.window_w = w;
        o.window_h = h;
    }
    return r;
}

AdsMode effective_ads_mode(const Options& o) {
    // An explicit --ads wins, even in a run without a window.
    if (o.ads) return *o.ads;
    return (o.headless || o.validate_levels) ? AdsMode::Instant : AdsMode::Local;
}

}  // namespace app
