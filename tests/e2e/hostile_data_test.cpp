// The game over data folders that work against it. Where the progress cannot
// be kept, the run must say so (exit 3, "saved": false) and leave what was
// there as it was; where it can, it must be kept without harm to anything
// else.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/prefs.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// With seed 8 an endless run that nobody steers scores 3 and crashes.
const std::vector<std::string> kRun = {"--headless", "--play", "endless", "--seed", "8", "--seconds", "30"};
constexpr int kRunPoints = 3;
// It has no BestScore, so the run's 3 points become the best score. Gold 42 turning up next to
// them shows that the old profile was loaded and extended, not replaced by a new one.
constexpr const char* kOldProfile = R"({"UserData":{"Gold":42}})";

// A file that is missing or cannot be opened reads as an empty string, so a comparison with the
// expected text fails without an exception.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A store written the way the game writes one, holding the old profile.
void seedStore(const fs::path& dir) { ASSERT_TRUE(zel::Prefs(dir).set_string("SaveData", kOldProfile)); }

// Reads through the game's own store class, so a store that class cannot load does not count as
// kept. A missing SaveData key or a missing UserData gives an empty object.
nlohmann::json profileIn(const fs::path& dir) {
    const std::string text = zel::Prefs(dir).get_string("SaveData", "{}");
    zel::install_prefs(zel::Prefs{});
    return nlohmann::json::parse(text, nullptr, false).value("UserData", nlohmann::json::object());
}

// Root ignores permission bits and could write to a read-only folder, so the child gives root up.
// The group goes first, because after setuid the process may no longer change it. If either call
// fails the child ends with 126, which matches neither expected exit code, and the case fails.
void dropToNobody() {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
}

// One data folder and what must come of it: prepare fills the folders before the launch, check
// looks at them after the game has ended. The outside folder holds the targets of links. An empty
// in_child leaves the game's process without limits, and saved decides both the report's flag and
// the exit code expected.
struct Hostile {
    const char* name;
    std::function<void(const fs::path& data, const fs::path& outside)> prepare;
    std::function<void()> in_child;  // limits and privileges of the game's process
    bool saved;
    std::function<void(const fs::path& data, const fs::path& outside)> check;
};

const Hostile kCases[] = {
    {"read-only folder",
     [](const fs::path& d, const fs::path&) {
         // The store must be written first, since the next line takes away the right to create
         // files here.
         seedStore(d);
         chmod(d.c_str(), 0555);
     },
     dropToNobody, false,
     [](const fs::path& d, const fs::path&) {
         chmod(d.c_str(), 0755);
         EXPECT_EQ(profileIn(d)["Gold"], 42);
     }},
    // No small file system can be mounted without root; a file size limit
    // fails the same write with EFBIG where a full disk gives ENOSPC.
    {"full disk",
     [](const fs::path& d, const fs::path&) { seedStore(d); },
     [] {
         // By default SIGXFSZ ends a process that writes past its file size limit. Ignored, it
         // lets the write fail with an error the game can report, and both the ignored signal and
         // the limit carry over an exec.
         signal(SIGXFSZ, SIG_IGN);
         const rlimit tiny{256, 256};
         setrlimit(RLIMIT_FSIZE, &tiny);
     },
     false, [](const fs::path& d, const fs::path&) { EXPECT_EQ(profileIn(d)["Gold"], 42); }},
    {"folder in place of the store",
     [](const fs::path& d, const fs::path&) {
         fs::create_directories(d / "prefs.json");
         // The file inside shows whether the folder was removed or emptied to make room for a
         // store.
         writeText(d / "prefs.json" / "keep", "mine");
     },
     {}, false,
     [](const fs::path& d, const fs::path&) { EXPECT_EQ(readText(d / "prefs.json" / "keep"), "mine"); }},
    {"store linked from elsewhere",
     [](const fs::path& d, const fs::path& o) {
         seedStore(o);
         fs::create_symlink(o / "prefs.json", d / "prefs.json");
     },
     {}, true,
     [](const fs::path& d, const fs::path& o) {
         // Renaming a new file onto the link would leave a plain file here and the old profile in
         // the target. Both halves are checked: the link is still a link, and the score arrived
         // behind it.
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d / "prefs.json")));
         const auto u = profileIn(o);
         EXPECT_EQ(u["Gold"], 42);
         EXPECT_EQ(u["BestScore"], kRunPoints);
     }},
    {"huge store",
     [](const fs::path& d, const fs::path&) { writeText(d / "prefs.json", std::string(3 << 20, '{')); }, {}, true,
     [](const fs::path& d, const fs::path&) {
         // The damaged store, 3145728 bytes long, has to survive whole under the other name. The
         // small size of the new one shows that none of that bulk was carried over.
         EXPECT_EQ(readText(d / "prefs.json.corrupt"), std::string(3 << 20, '{')) << "set aside byte for byte";
         EXPECT_LT(fs::file_size(d / "prefs.json"), 8192u);
         EXPECT_EQ(profileIn(d)["BestScore"], kRunPoints);
     }},
    {"folder at the old temporary name",
     [](const fs::path& d, const fs::path&) {
         seedStore(d);
         // The inner folder keeps the outer one from being empty, so a plain remove cannot clear
         // the name and the save has to work without it.
         fs::create_directories(d / "prefs.json.tmp" / "inside");
     },
     {}, true,
     [](const fs::path& d, const fs::path&) {
         EXPECT_TRUE(fs::is_directory(d / "prefs.json.tmp" / "inside"));
         EXPECT_EQ(profileIn(d)["BestScore"], kRunPoints);
     }},
    {"a thousand set-aside stores",
     [](const fs::path& d, const fs::path&) {
         writeText(d / "prefs.json.corrupt", "old");
         // With the unnumbered name these make exactly 1000 files, .corrupt and .corrupt.1 to
         // .corrupt.999. The check wants the score saved without a .1000 joining them, so the
         // numbering has an end.
         for (int n = 1; n < 1000; ++n) writeText(d / ("prefs.json.corrupt." + std::to_string(n)), "old");
         writeText(d / "prefs.json", "damaged{");
     },
     {}, true,
     [](const fs::path& d, const fs::path&) {
         EXPECT_EQ(profileIn(d)["BestScore"], kRunPoints);
         EXPECT_FALSE(fs::exists(d / "prefs.json.corrupt.1000"));
     }},
    {"link to a file that is not a store",
     [](const fs::path& d, const fs::path& o) {
         writeText(o / "notes.txt", "my notes\n");
         fs::create_symlink(o / "notes.txt", d / "prefs.json");
     },
     {}, false,
     [](const fs::path& d, const fs::path& o) {
         EXPECT_EQ(readText(o / "notes.txt"), "my notes\n");
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d / "prefs.json")));
         // A single entry means that no set-aside copy and no temporary file was left beside the
         // notes. A plain damaged file may be set aside and replaced, as in the huge store's case,
         // but a foreign file behind a link may not.
         EXPECT_EQ(std::distance(fs::directory_iterator(o), fs::directory_iterator()), 1);
     }},
    {"negative gem balance",
     [](const fs::path& d, const fs::path&) {
         // Store and profile both parse here; only one value is out of range. The check expects
         // that value mended, the level kept, and the original text stored under a key of its own.
         ASSERT_TRUE(zel::Prefs(d).set_string("SaveData", R"({"UserData":{"Gold":-1000,"Lv":4}})"));
     },
     {}, true,
     [](const fs::path& d, const fs::path&) {
         const auto u = profileIn(d);
         EXPECT_GE(u["Gold"].get<int64_t>(), 0);
         EXPECT_EQ(u["Lv"], 4);
         EXPECT_TRUE(zel::Prefs(d).has_key("SaveData.corrupt"));
         zel::install_prefs(zel::Prefs{});
     }},
    // In the game's own layout, exactly at the cap: it loads, and what the
    // game writes of it must load at the next start.
    {"store at the size cap",
     [](const fs::path& d, const fs::path&) {
         nlohmann::json doc = {{"string", {{"SaveData", kOldProfile}, {"pad", ""}}}};
         // So many short entries make the layout count: a single extra space of indentation on
         // each would add 20000 bytes and push the rewritten store over the cap.
         for (int n = 0; n < 20000; ++n) doc["string"]["k" + std::to_string(n)] = "v";
         // The document is measured with an empty pad, and the 1 stands for the newline added
         // below. If it measured 300000 bytes, the pad would be the cap less 300001, and the file
         // would come out at the cap exactly, as each x adds one byte.
         doc["string"]["pad"] = std::string(zel::Prefs::kMaxFileBytes - doc.dump(2).size() - 1, 'x');
         writeText(d / "prefs.json", doc.dump(2) + "\n");
         ASSERT_EQ(fs::file_size(d / "prefs.json"), zel::Prefs::kMaxFileBytes);
     },
     {}, true,
     [](const fs::path& d, const fs::path&) {
         EXPECT_LE(fs::file_size(d / "prefs.json"), zel::Prefs::kMaxFileBytes);
         const auto u = profileIn(d);
         EXPECT_EQ(u["Gold"], 42);
         EXPECT_EQ(u["BestScore"], kRunPoints);
         EXPECT_FALSE(fs::exists(d / "prefs.json.corrupt")) << "the store the game wrote was set aside";
     }},
    {"link planted at the temporary name",
     [](const fs::path& d, const fs::path& o) {
         writeText(o / "victim", "untouched");
         // A save that simply opened the temporary name would write through this link into the
         // victim file.
         fs::create_symlink(o / "victim", d / "prefs.json.tmp");
     },
     {}, true,
     [](const fs::path& d, const fs::path& o) {
         EXPECT_EQ(readText(o / "victim"), "untouched");
         EXPECT_EQ(profileIn(d)["BestScore"], kRunPoints);
     }},
};

}  // namespace

TEST(HostileDataFolder, ProgressIsKeptOrItsLossIsReported) {
    for (const Hostile& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir data, outside;
        c.prepare(data.path(), outside.path());
        std::vector<std::string> args = kRun;
        args.insert(args.end(), {"--data-dir", data.str()});
        const BinaryResult r = run_zelvrin_argv(args, c.in_child);
        const auto report = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << r.out;
        // The points must be right even where saving fails: a bad folder may cost the progress,
        // not the run.
        EXPECT_EQ(report["points"], kRunPoints);
        // The fallback is the opposite of what is expected, so a report without the key fails:
        // where true is wanted, a missing key reads as false.
        EXPECT_EQ(report.value("saved", !c.saved), c.saved);
        EXPECT_EQ(r.exit_code, c.saved ? 0 : 3);
        c.check(data.path(), outside.path());
    }
}
