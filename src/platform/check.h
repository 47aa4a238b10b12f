#pragma once
// Programming errors: a prefab built without the part the code needs, a
// template that was never registered, a component a scene promised. A
// player's game logs them and goes on, as it always did; the tests and the
// sanitizer build stop at the first one, so a misbuilt scene fails where it
// is made instead of as an odd picture three screens later.
//
// Outside input (a damaged store, a hostile script, a missing font) is not
// a programming error and never goes through here.
#include <string_view>

namespace zel {

// Whether a failed check stops the process. Off by default; on in the
// sanitizer build (ZELVRIN_FATAL_CHECKS) and in every test program.
void set_checks_fatal(bool fatal);
bool checks_fatal();

// Logs "check failed: <what> (file:line)" as an error, then stops the
// process (abort) when checks are fatal and no ExpectCheckFailures lives.
// (__builtin_FILE and __builtin_LINE, as std::source_location is missing
// from the clang the sanitizer build uses.)
void check_failed(std::string_view what, const char* file = __builtin_FILE(), int line = __builtin_LINE());

// For the tests that build a broken scene on purpose: while it lives,
// failed checks are counted and logged, never fatal. Nests.
class ExpectCheckFailures {
public:
    ExpectCheckFailures();
    ~ExpectCheckFailures();
    ExpectCheckFailures(const ExpectCheckFailures&) = delete;
    ExpectCheckFailures& operator=(const ExpectCheckFailures&) = delete;

    int count() const;

private:
    int at_start_;
};

}  // namespace zel

// ZEL_CHECK(cond, what): `what` (anything a std::string_view takes) is only
// built when cond is false.
#define ZEL_CHECK(cond, what)                               \
    do {                                                    \
        if (!(cond)) ::zel::check_failed(what);             \
    } while (0)
