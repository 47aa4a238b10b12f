// Level scripts: any text parses without harm, every token's trap motion is
// one of the eight, and a damaged script's log stays bounded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "run/LevelScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    size_t logged = 0, lines = 0;
    auto previous = zel::log::set_sink([&](zel::log::Level, std::string_view text) {
        logged += text.size();
        ++lines;
    });
    const auto tokens = LevelScript::parse(script);
    zel::log::set_sink(std::move(previous));

    size_t pieces = 1;
    for (char c : script) pieces += c == '-';
    FUZZ_CHECK(tokens.size() + lines >= pieces || lines == 21);
    FUZZ_CHECK(tokens.size() <= pieces);
    for (const auto& t : tokens) FUZZ_CHECK(t.rtoInd >= 0 && t.rtoInd <= 7);
    // 20 lines of a bounded excerpt, then one count.
    FUZZ_CHECK(lines <= 21);
    FUZZ_CHECK(logged <= 21 * 400);
    return 0;
}
