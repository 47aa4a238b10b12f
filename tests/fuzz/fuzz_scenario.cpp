// Scenario scripts (zelvrin --script FILE): any text parses to a scenario
// or to errors, never both; errors are few and in line order, and every
// command holds values the runner can take as they are.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Scenario.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace sc = app::scenario;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sc::ParseResult r = sc::parse(text);
    FUZZ_CHECK(r.scenario.has_value() == r.errors.empty());
    // At most the reported number with a line each, in line order, and then
    // perhaps one note for the whole file that more follow.
    size_t lined = r.errors.size();
    if (lined > 0 && r.errors.back().line == 0) --lined;
    FUZZ_CHECK(lined <= sc::kMaxReportedErrors);
    for (size_t i = 1; i < lined; ++i) FUZZ_CHECK(r.errors[i - 1].line <= r.errors[i].line);
    if (!r.scenario) return 0;
    FUZZ_CHECK(r.scenario->commands.size() <= sc::kMaxCommands);
    int last = 0;
    for (const sc::Command& c : r.scenario->commands) {
        FUZZ_CHECK(c.line > last);
        last = c.line;
        FUZZ_CHECK(std::isfinite(c.seconds) && c.seconds >= 0 && c.seconds <= sc::kMaxSeconds);
        FUZZ_CHECK(std::isfinite(c.x) && std::isfinite(c.y));
        FUZZ_CHECK(std::fabs(c.x) <= sc::kMaxPixel && std::fabs(c.y) <= sc::kMaxPixel);
        if (c.op == sc::Op::Shot) FUZZ_CHECK(sc::valid_shot_name(c.file));
        if (c.op == sc::Op::Key || c.op == sc::Op::Hold) FUZZ_CHECK(sc::key_from_name(sc::key_name(c.key)) == c.key);
    }
    return 0;
}
