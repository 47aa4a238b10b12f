// The command line: any arguments (the input split at NUL bytes) parse to
// options or to an exit code of 0 (help, version), 2 (a usage error) or 1
// (a --screenshot that a headless run cannot write), never to anything
// else, and the options parsed are in their ranges: a --seconds given is a
// finite number of seconds, so the frame count made of it is too.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    if (size > 0) args.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += static_cast<char>(data[i]);
    }
    const app::ParseResult r = app::parse_options(args);
    if (r.exit_code) {
        FUZZ_CHECK(*r.exit_code == 0 || *r.exit_code == 2 || *r.exit_code == 1);
        return 0;
    }
    const app::Options& o = r.options;
    FUZZ_CHECK(o.fps >= 1 && o.fps <= 1000);
    FUZZ_CHECK(!o.seconds_given || (std::isfinite(o.seconds) && o.seconds > 0 && o.seconds <= app::kMaxSeconds));
    FUZZ_CHECK(!(o.screenshot && (o.headless || o.validate_levels)));
    if (o.play) FUZZ_CHECK(*o.play >= 0 && *o.play <= 50);
    FUZZ_CHECK(o.window_w > 0 && o.window_h > 0);
    return 0;
}
