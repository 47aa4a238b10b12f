// prefs.json bytes: any file loads without harm; a file the store cannot
// take is set aside byte for byte; a file it takes comes back unchanged
// through a write and a second load, and so does the same store padded to
// exactly the size cap (what the game writes it reads back). Two stores on
// the folder (twin writers) each replace the file whole and leave no
// temporary file behind.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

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

    // Twins: each write is whole, the last one wins, and neither leaves a
    // temporary file.
    zel::Prefs twin(g_dir);
    FUZZ_CHECK(twin.set_int("fuzz.twin", 1));
    FUZZ_CHECK(again.set_int("fuzz.marker", 8));
    FUZZ_CHECK(zel::Prefs(g_dir).get_int("fuzz.marker") == 8 && !zel::Prefs(g_dir).has_key("fuzz.twin"));
    for (const auto& e : fs::directory_iterator(g_dir, ec))
        FUZZ_CHECK(e.path().filename().string().find(".tmp") == std::string::npos);

    // At the cap: the store the input made, padded so that its file is
    // exactly the cap, loads; a write keeps it readable or is refused. A
    // megabyte written and read three times is slow, so one input in 64
    // (by its length) takes this path.
    if (setAside || size % 64 != 0) return 0;
    auto doc = nlohmann::json::parse(readAll(file));
    doc["string"]["fuzz.pad"] = "";
    const size_t bare = doc.dump().size();
    if (bare >= zel::Prefs::kMaxFileBytes) return 0;
    doc["string"]["fuzz.pad"] = std::string(zel::Prefs::kMaxFileBytes - bare, 'p');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << doc.dump();
    zel::Prefs full(g_dir);
    FUZZ_CHECK(full.writable() && !fs::exists(g_dir / "prefs.json.corrupt"));
    FUZZ_CHECK(full.get_int("fuzz.marker") == 8);
    const bool wrote = full.set_int("fuzz.marker", size % 2 ? 9 : -1000000);
    FUZZ_CHECK(fs::file_size(file) <= zel::Prefs::kMaxFileBytes);
    if (!wrote) FUZZ_CHECK(full.get_int("fuzz.marker") == 8);
    zel::Prefs reread(g_dir);
    FUZZ_CHECK(!fs::exists(g_dir / "prefs.json.corrupt"));
    FUZZ_CHECK(reread.get_int("fuzz.marker") == (wrote ? full.get_int("fuzz.marker") : 8));
    return 0;
}
