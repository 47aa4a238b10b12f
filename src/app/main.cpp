/*
 * Turns the command line into a headless run or an early exit code.
 */
#include <iostream>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    auto parsed = app::parse_options(argc, argv);
    // Tests presence, not value: a code of 0 also ends here.
    if (parsed.exit_code) return *parsed.exit_code;
    const app::Options& o = parsed.options;
    if (o.headless || o.validate_levels) return app::run_headless(o);
    std::cerr << "zelvrin: this build has no window yet; run it with --headless\n";
    return 2;
}
