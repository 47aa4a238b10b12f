/*
 * Keeps one process-wide list of reset callbacks and runs them newest first, each taken off the
 * list before it is called.
 */
#include "screens/Singleton.h"

namespace Util {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void SingletonRegistry::add(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void SingletonRegistry::resetAll() {
    auto& r = resets();
    while (!r.empty()) {
        auto fn = std::move(r.back());
        r.pop_back();
        fn();
    }
}

}  // namespace Util
