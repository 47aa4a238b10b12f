// Replay files (zelvrin --replay FILE, and the best run read at launch): any
// bytes are either refused with a reason or read whole into a replay that
// holds only what a run can hold, and that reads back the same once written.
//
// The first byte of an input chooses how it is fed: odd, the rest gets its
// checksum appended, so the fuzzer reaches the reader past the checksum;
// even, the rest is read as it is.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "run/replay/ReplayFile.h"

namespace {
constexpr const char* kVersion = "0.1.0";
// The seeds carry this in place of a build's digest, which moves with every
// change to the rules' sources.
constexpr const char* kRules = "0123456789abcdef";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        const uint32_t c = replay::checksum(bytes);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(c >> (8 * i)));
    }
    const replay::ReadResult r = replay::read(bytes, kVersion, kRules);
    FUZZ_CHECK(r.replay.has_value() == r.error.empty());
    if (!r.replay) return 0;
    const replay::Replay& got = *r.replay;
    FUZZ_CHECK(got.version == kVersion);
    FUZZ_CHECK(got.rules == kRules || got.rules.empty());  // empty: a format 1 file
    FUZZ_CHECK(got.start.game_tp >= 0 && got.start.game_tp <= 50);
    FUZZ_CHECK(got.start.ball >= 1 && got.start.ball <= 51 && got.start.tube >= 1 && got.start.tube <= 20);
    for (const replay::FrameInput& f : got.frames)
        FUZZ_CHECK(std::isfinite(f.dt) && f.dt >= 0 && std::isfinite(f.drag) && std::isfinite(f.keys));
    for (size_t i = 0; i < got.notes.size(); ++i) {
        const replay::Note& n = got.notes[i];
        FUZZ_CHECK(n.frame < got.frames.size());
        FUZZ_CHECK(static_cast<uint8_t>(n.stage) <= 2);
        if (i > 0) FUZZ_CHECK(got.notes[i - 1].frame <= n.frame);
    }
    FUZZ_CHECK(got.outcome.crash_frame < static_cast<int64_t>(got.frames.size()));
    // Written again (always in the newest format), it reads back the same.
    replay::Replay copy = got;
    copy.rules = kRules;
    const replay::ReadResult again = replay::read(replay::write(copy), kVersion, kRules);
    FUZZ_CHECK(again.replay.has_value());
    FUZZ_CHECK(again.replay->start == got.start && again.replay->frames == got.frames &&
               again.replay->notes == got.notes && again.replay->line == got.line &&
               again.replay->outcome == got.outcome);
    return 0;
}
