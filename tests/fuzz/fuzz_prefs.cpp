// prefs.json bytes: any file loads without harm; a file the store cannot
// take is set aside byte for byte; a file it takes comes back unchanged
// through a write and a second load.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "platform/prefs.h"

namespace fs = std::filesystem;

namespace {

fs::path g_dir;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    // A memory file system where there is one: the store syncs every write.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_dir = base / ("zelvrin-fuzz-prefs-" + std::to_string(::getpid()));
    fs::create_directories(g_dir);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path file = g_dir / "prefs.json";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(g_dir, ec)) fs::remove_all(e.path(), ec);
    std::ofstream(file, std::ios::binary) << bytes;

    zel::Prefs p(g_dir);
    FUZZ_CHECK(p.writable());
    const bool setAside = fs::exists(g_dir / "prefs.json.corrupt");
    if (setAside) FUZZ_CHECK(readAll(g_dir / "prefs.json.corrupt") == bytes);
    else FUZZ_CHECK(readAll(file) == bytes);

    FUZZ_CHECK(p.set_int("fuzz.marker", 7));
    const std::string written = readAll(file);
    zel::Prefs again(g_dir);
    FUZZ_CHECK(!fs::exists(g_dir / "prefs.json.corrupt.1"));
    FUZZ_CHECK(again.get_int("fuzz.marker") == 7);
    FUZZ_CHECK(again.set_int("fuzz.marker", 7));
    FUZZ_CHECK(readAll(file) == written);
    return 0;
}
