#pragma once
// Shared by the fuzz targets: quiet logs and output, and a check that stops
// the run with a message when an invariant fails (libFuzzer then saves the
// input that broke it).
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "platform/log.h"

namespace fuzz {

inline void quiet() {
    zel::log::set_sink([](zel::log::Level, std::string_view) {});
    static std::ostringstream sink;
    std::cout.rdbuf(sink.rdbuf());
    std::cerr.rdbuf(sink.rdbuf());
}

[[noreturn]] inline void broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz invariant broken at %s:%d: %s\n", file, line, what);
    std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(cond) \
    do {                 \
        if (!(cond)) ::fuzz::broken(#cond, __FILE__, __LINE__); \
    } while (0)
