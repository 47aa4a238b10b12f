// Key bindings as stored under "KeyBindings": any text loads without harm
// into bindings where every action has a key, every key can be bound and no
// key serves two actions; what a change saves loads back the same; and a
// binding that takes another action's key is refused and changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Singleton.h"
#include "fuzz_support.h"
#include "platform/prefs.h"
#include "progress/KeyBindings.h"

namespace kb = KeyBindings;

namespace {

std::vector<std::vector<zel::Key>> snapshot() {
    std::vector<std::vector<zel::Key>> all;
    for (kb::Action a : kb::kActions) all.push_back(kb::Keys(a));
    return all;
}

void checkShape() {
    const auto all = snapshot();
    for (size_t i = 0; i < all.size(); ++i) {
        FUZZ_CHECK(!all[i].empty());
        for (zel::Key k : all[i]) {
            FUZZ_CHECK(kb::Bindable(k));
            for (size_t j = i + 1; j < all.size(); ++j)
                for (zel::Key other : all[j]) FUZZ_CHECK(other != k);
        }
    }
}

void reload() {
    const std::string stored = zel::prefs().get_string(kb::kStoreKey, "");
    Util::SingletonRegistry::resetAll();
    zel::install_prefs(zel::Prefs{});
    zel::prefs().set_string(kb::kStoreKey, stored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Util::SingletonRegistry::resetAll();
    zel::install_prefs(zel::Prefs{});
    zel::prefs().set_string(kb::kStoreKey, std::string(reinterpret_cast<const char*>(data), size));
    checkShape();

    // W for the action the input's first byte names: taken, or refused
    // because another action has it, and either way what is saved reads back.
    const kb::Action a = kb::kActions[size ? data[0] % std::size(kb::kActions) : 0];
    const auto before = snapshot();
    kb::Action owner = a;
    const bool bound = kb::Bind(a, zel::Key::W, &owner);
    if (!bound) {
        FUZZ_CHECK(snapshot() == before);
        FUZZ_CHECK(owner != a);
    }
    checkShape();
    const auto after = snapshot();
    if (bound) {
        reload();
        FUZZ_CHECK(snapshot() == after);
    }
    kb::Reset();
    checkShape();
    return 0;
}
