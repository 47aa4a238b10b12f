/*
 * Logs and counts failed checks, and aborts when they are fatal and no ExpectCheckFailures is
 * alive. The flag and both counters are atomics shared by the whole process.
 */
#include "platform/check.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/log.h"

namespace zel {

namespace {
#ifdef ZELVRIN_FATAL_CHECKS
std::atomic<bool> fatal{true};
#else
std::atomic<bool> fatal{false};
#endif
std::atomic<int> expecting{0};
std::atomic<int> failures{0};
}  // namespace

void set_checks_fatal(bool f) { fatal = f; }
bool checks_fatal() { return fatal; }

void check_failed(std::string_view what, const char* where_file, int where_line) {
    // The path from the project's root, however the build named it.
    std::string file = where_file;
    for (const char* top : {"/src/", "/tests/", "/bench/"})
        if (auto at = file.rfind(top); at != std::string::npos) {
            // /home/me/src/platform/a.cpp becomes src/platform/a.cpp; a path with none of these
            // folders is logged whole.
            file.erase(0, at + 1);
            break;
        }
    log::error("check failed: " + std::string(what) + " (" + file + ":" + std::to_string(where_line) + ")");
    ++failures;
    if (fatal && expecting == 0) std::abort();
}

// The failure total is never reset, so each scope remembers where it stood and counts from there.
ExpectCheckFailures::ExpectCheckFailures() : at_start_(failures) { ++expecting; }
ExpectCheckFailures::~ExpectCheckFailures() { --expecting; }
int ExpectCheckFailures::count() const { return failures - at_start_; }

}  // namespace zel
