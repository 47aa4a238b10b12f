/*
 * Exercises the key-value store that keeps its values in one JSON file, and the choice of the
 * folder it lives in. Many tests write through one Prefs and then open another on the same folder,
 * so that what is checked came from the disk and not from memory. Others first lay damaged,
 * oversized, linked or foreign files in place and check what is set aside, refused or left alone,
 * with captured logs to count the errors. The folder tests change environment variables and a
 * process-wide setting, which would outlive a test, so their fixture undoes both.
 */
#include "platform/prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"
#include "support/read_text.h"

namespace fs = std::filesystem;
using zel::Prefs;

namespace {

void write_text(const fs::path& p, const std::string& text) {
    // Binary mode and truncation make the file hold exactly these bytes, which the tests later
    // compare by content and by size.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() fills in the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/zelvrin-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    // One test takes write permission off the folder, and its entries could not be removed without
    // it, so the mode is put back first. The error code keeps a failed removal from throwing.
    void TearDown() override {
        ::chmod(dir_.c_str(), 0700);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path file() const { return dir_ / "prefs.json"; }

    fs::path dir_;
};

TEST_F(PrefsFile, ReloadSeesEveryKindOfValue) {
    {
        Prefs p(dir_);
        EXPECT_TRUE(p.persistent());
        EXPECT_TRUE(p.set_string("SaveData", R"({"UserData":{"Gold":5}})"));
        EXPECT_TRUE(p.set_string("name", "żółw \"quoted\"\n"));
        EXPECT_TRUE(p.set_int("low", std::numeric_limits<int32_t>::min()));
        EXPECT_TRUE(p.set_int("high", std::numeric_limits<int32_t>::max()));
        // 0.1f has no exact binary form and the next value is close to the smallest normal float.
        // Both are compared exactly after the reload, so digits lost in the text would show.
        EXPECT_TRUE(p.set_float("volume", 0.1f));
        EXPECT_TRUE(p.set_float("tiny", -3.5e-38f));
        EXPECT_TRUE(p.set_string("gone", "x"));
        EXPECT_TRUE(p.delete_key("gone"));
        // A key holds one value: the int replaces the string.
        EXPECT_TRUE(p.set_string("switch", "text"));
        EXPECT_TRUE(p.set_int("switch", 7));
    }
    Prefs q(dir_);
    EXPECT_EQ(q.get_string("SaveData"), R"({"UserData":{"Gold":5}})");
    EXPECT_EQ(q.get_string("name"), "żółw \"quoted\"\n");
    EXPECT_EQ(q.get_int("low"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(q.get_int("high"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(q.get_float("volume"), 0.1f);
    EXPECT_EQ(q.get_float("tiny"), -3.5e-38f);
    EXPECT_FALSE(q.has_key("gone"));
    // The default comes back because set_int() also removed the string held under this key; a
    // leftover in the string section would return "text".
    EXPECT_EQ(q.get_string("switch", "none"), "none");
    EXPECT_EQ(q.get_int("switch"), 7);
    EXPECT_EQ(q.get_int("missing", 42), 42);
    EXPECT_EQ(q.get_float("volume", 9.0f), 0.1f);
    EXPECT_EQ(q.get_int("volume", 9), 9) << "a float is not read as an int";

    EXPECT_TRUE(q.delete_all());
    EXPECT_FALSE(Prefs(dir_).has_key("name"));
}

TEST_F(PrefsFile, FileIsAnObjectOfThreeSections) {
    Prefs p(dir_);
    p.set_string("s", "v");
    p.set_int("i", -4);
    p.set_float("f", 2.5f);
    auto doc = nlohmann::json::parse(read_text(file()));
    // Comparing parsed documents leaves key order and white space out of the test; the sections
    // and the types of the values still have to match.
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"string":{"s":"v"},"int":{"i":-4},"float":{"f":2.5}})"));
}

TEST_F(PrefsFile, CreatesMissingDataFolder) {
    const fs::path nested = dir_ / "a" / "b";
    Prefs p(nested);
    EXPECT_TRUE(p.set_int("k", 1));
    EXPECT_EQ(Prefs(nested).get_int("k"), 1);
}

TEST_F(PrefsFile, InMemoryStoreTouchesNoFile) {
    Prefs p;
    EXPECT_FALSE(p.persistent());
    EXPECT_TRUE(p.set_int("k", 3));
    EXPECT_EQ(p.get_int("k"), 3);
    EXPECT_TRUE(p.file().empty());
}

TEST_F(PrefsFile, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
    // One bad entry condemns the whole file: 2147483648 is one more than an int32 can hold, and it
    // is neither clamped nor skipped.
    const std::string cases[] = {
        "{\"string\":{\"a\":",                  // cut off mid-write
        "",                                     // empty
        "[1,2,3]",                              // not an object
        R"({"string":[],"int":{},"float":{}})", // section of the wrong type
        R"({"string":{"a":1}})",                // value of the wrong type
        R"({"int":{"a":2147483648}})",          // int out of range
        R"({"int":{"a":1.5}})",
        R"({"float":{"a":"x"}})",
        R"({"float":{"a":1e300}})",             // beyond a float
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        // Each case needs an empty folder. With the previous prefs.json.corrupt still there, the
        // next damaged file would get a numbered name and the checks below would read the old
        // text.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        write_text(file(), text);

        zel::log::Capture cap;
        Prefs p(dir_);
        EXPECT_EQ(cap.count(zel::log::Level::Error), 1);
        EXPECT_FALSE(p.has_key("a"));
        ASSERT_TRUE(fs::exists(dir_ / "prefs.json.corrupt"));
        EXPECT_EQ(read_text(dir_ / "prefs.json.corrupt"), text);

        EXPECT_TRUE(p.set_int("fresh", 1));
        // The first save after the damage writes a new prefs.json and must not touch the copy set
        // aside.
        EXPECT_EQ(read_text(dir_ / "prefs.json.corrupt"), text);
        EXPECT_EQ(Prefs(dir_).get_int("fresh"), 1);
    }
}

TEST_F(PrefsFile, SecondCasualtyDoesNotReplaceTheFirst) {
    zel::log::Capture cap;
    write_text(file(), "first{");
    { Prefs p(dir_); }
    write_text(file(), "second{");
    Prefs p(dir_);
    EXPECT_EQ(read_text(dir_ / "prefs.json.corrupt"), "first{");
    EXPECT_EQ(read_text(dir_ / "prefs.json.corrupt.1"), "second{");
}

// A process that has ended, by its id: forked, exited and reaped.
// Casualties never pile up until the store refuses to start: with every
// kept place taken (here by an older build's 1,000), the oldest of them
// gives way to the newest.
TEST_F(PrefsFile, SetAsideStoresAreBoundedAndNeverBlockAStart) {
    // The offsets below reach 999 minutes, under 17 hours, so starting 1000 hours back keeps these
    // files older than anything the rounds set aside.
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1000);
    for (int n = 0; n < 1000; ++n) {
        const fs::path p = dir_ / (n == 0 ? std::string("prefs.json.corrupt") : "prefs.json.corrupt." + std::to_string(n));
        write_text(p, "old " + std::to_string(n));
        // Number 3 is the oldest; the rest in order of their numbers.
        fs::last_write_time(p, base + std::chrono::minutes(n == 3 ? -1 : n));
    }
    // Place 1 turns into a folder with something in it, which leaves nine of the places 0 to 9 to
    // files.
    fs::remove(dir_ / "prefs.json.corrupt.1");
    fs::create_directories(dir_ / "prefs.json.corrupt.1" / "x");  // a folder is not ours to remove
    zel::log::Capture cap;
    for (int round = 0; round < 12; ++round) {
        // The previous round's set_int() left a good file here; damaging it again gives this round
        // a casualty of its own.
        write_text(file(), "damaged " + std::to_string(round) + "{");
        Prefs p(dir_);
        ASSERT_TRUE(p.writable()) << round;
        ASSERT_TRUE(p.set_int("k", round)) << p.last_error();
        // Place 3 is dated a minute before the base time and place 0 exactly at it, so they are
        // the first two to give way. After nine rounds the old files in the kept places are used
        // up, and rounds 9 to 11 have to push out earlier damaged ones.
        if (round == 1) {
            EXPECT_EQ(read_text(dir_ / "prefs.json.corrupt.3"), "damaged 0{") << "the oldest gave way first";
            EXPECT_EQ(read_text(dir_ / "prefs.json.corrupt"), "damaged 1{");
        }
    }
    // Which place the last round took is not pinned down, so the search goes through the ten kept
    // names.
    bool newest = false;
    for (int n = 0; n < 10; ++n)
        newest |= read_text(dir_ / (n ? "prefs.json.corrupt." + std::to_string(n) : std::string("prefs.json.corrupt"))) ==
                  "damaged 11{";
    EXPECT_TRUE(newest);
    EXPECT_TRUE(fs::is_directory(dir_ / "prefs.json.corrupt.1" / "x"));
    EXPECT_EQ(read_text(dir_ / "prefs.json.corrupt.10"), "old 10") << "names past the kept ones are left alone";
    EXPECT_EQ(read_text(dir_ / "prefs.json.corrupt.999"), "old 999");
    int kept = 0;
    for (int n = 0; n < 10; ++n)
        kept += read_text(dir_ / (n ? "prefs.json.corrupt." + std::to_string(n) : std::string("prefs.json.corrupt")))
                    .rfind("damaged", 0) == 0;
    EXPECT_EQ(kept, 9) << "the nine files among the kept places hold the nine newest";
    EXPECT_EQ(Prefs(dir_).get_int("k"), 11);
}

// Without waitpid() the child would stay a zombie whose id still counts as existing. _exit() ends
// the child without running the exit handlers or flushing the buffers it copied from the test
// program.
static pid_t dead_pid() {
    const pid_t pid = ::fork();
    if (pid == 0) _exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// The temporary files in a folder, by name.
static std::vector<std::string> temp_names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos) out.push_back(e.path().filename());
    // A directory iterator gives no particular order, so the names are sorted to be comparable
    // with an expected list.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(PrefsFile, StaleTempFileFromACrashDoesNotBreakLoading) {
    { Prefs(dir_).set_int("kept", 5); }
    // A temporary name ends in the writer's process id and a number, which is how the store can
    // tell a dead writer's leftover from a file in use.
    const fs::path tmp = dir_ / ("prefs.json.tmp." + std::to_string(dead_pid()) + ".0");
    write_text(tmp, "{\"int\":{\"kept\":");
    // An earlier process that had this one's id (a browser page always has).
    const fs::path same_id = dir_ / ("prefs.json.tmp." + std::to_string(::getpid()) + ".0");
    // The id in this name belongs to a live process, the test itself, so asking whether the writer
    // is alive would not be enough to clear it.
    write_text(same_id, "{");
    {
        zel::log::Capture cap;
        Prefs p(dir_);
        // Leftover temporary files are not damage: they are cleared without an error and the real
        // file loads as it was.
        EXPECT_EQ(cap.count(zel::log::Level::Error), 0);
        EXPECT_EQ(p.get_int("kept"), 5);
        EXPECT_TRUE(p.set_int("next", 6));
    }
    Prefs q(dir_);
    EXPECT_EQ(q.get_int("kept"), 5);
    EXPECT_EQ(q.get_int("next"), 6);
    EXPECT_FALSE(fs::exists(tmp)) << "a dead writer's leftover is cleared at start";
    EXPECT_FALSE(fs::exists(same_id));
}

// Another game's write in progress, or an older build's, is never removed
// or written over; and nothing lying at a temporary name blocks a save.
TEST_F(PrefsFile, TemporaryFilesBelongToTheirProcess) {
    // The child does nothing but stay alive, so that the id in its file name belongs to a running
    // process.
    const pid_t other = ::fork();
    if (other == 0) {
        ::pause();
        _exit(0);
    }
    const std::string mine = "prefs.json.tmp." + std::to_string(::getpid());
    // The first name carries no process id, so there is no writer to look up; the second names the
    // live child.
    const std::vector<std::string> kept = {"prefs.json.tmp", "prefs.json.tmp." + std::to_string(other) + ".0"};
    for (const auto& name : kept) write_text(dir_ / name, "another writer's");
    // Debris in the way: folders at the first names this process would take.
    fs::create_directories(dir_ / (mine + ".0") / "inside");
    fs::create_directories(dir_ / (mine + ".1"));
    {
        Prefs p(dir_);
        EXPECT_TRUE(p.set_int("k", 1)) << p.last_error();
        EXPECT_TRUE(p.set_int("k", 2)) << p.last_error();
    }
    EXPECT_EQ(Prefs(dir_).get_int("k"), 2);
    for (const auto& name : kept) EXPECT_EQ(read_text(dir_ / name), "another writer's") << name;
    EXPECT_TRUE(fs::is_directory(dir_ / (mine + ".0") / "inside"));
    // The two foreign files and the two folders are the whole list; any further entry would be a
    // temporary file that a save did not rename or remove.
    std::vector<std::string> expected = {kept[0], kept[1], mine + ".0", mine + ".1"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(temp_names(dir_), expected) << "a temporary file of ours was left behind";
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
}

TEST_F(PrefsFile, LeftoverLinkAtTheTempPathIsNotFollowed) {
    const fs::path victim = dir_ / "victim.txt";
    write_text(victim, "untouched");
    // An ordinary open for writing at this name would follow the link and empty the victim.
    fs::create_symlink(victim, dir_ / "prefs.json.tmp");
    Prefs p(dir_);
    EXPECT_TRUE(p.set_int("k", 1));
    EXPECT_EQ(read_text(victim), "untouched");
    EXPECT_EQ(Prefs(dir_).get_int("k"), 1);
}

// Dotfile managers keep the real file elsewhere and link it in.
TEST_F(PrefsFile, LinkedFileIsWrittenAtItsTargetAndTheLinkStays) {
    const fs::path real_dir = dir_ / "dotfiles";
    fs::create_directories(real_dir);
    const fs::path real = real_dir / "zelvrin-prefs.json";
    { Prefs(real_dir).set_int("seed", 1); }
    fs::rename(real_dir / "prefs.json", real);
    // The target is relative, and a relative link is resolved from the folder it lies in, not from
    // the working directory.
    fs::create_symlink(fs::path("dotfiles") / "zelvrin-prefs.json", file());
    Prefs p(dir_);
    EXPECT_EQ(p.get_int("seed"), 1);
    EXPECT_TRUE(p.set_int("k", 2));
    // Renaming a finished file over prefs.json itself would replace the link with a plain file and
    // leave the target at its old content.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
    EXPECT_EQ(nlohmann::json::parse(read_text(real))["int"]["k"], 2);
    EXPECT_TRUE(temp_names(real_dir).empty());
    EXPECT_TRUE(temp_names(dir_).empty());
}

// A link that points at something else than a store (a slip in a dotfile
// setup) leaves that file as it is: not renamed, not written over.
TEST_F(PrefsFile, ALinkToAFileThatIsNotAStoreLeavesItAlone) {
    // The second text is a valid JSON object but has none of the store's sections, and the last is
    // one byte over the size limit. Reached as a plain file, text such as "[1,2,3]" is moved
    // aside; reached through a link, it stays where it is.
    const std::string kinds[] = {"my notes, not JSON\n", R"({"name":"package","version":"1"})", "[1,2,3]", "",
                                 std::string(Prefs::kMaxFileBytes + 1, ' ')};
    for (const std::string& text : kinds) {
        SCOPED_TRACE(text.substr(0, 40));
        const fs::path other = dir_ / "elsewhere";
        fs::remove_all(other);
        fs::create_directories(other);
        write_text(other / "notes.txt", text);
        // remove() takes away the link from the previous round, not what it points at.
        fs::remove(file());
        fs::create_symlink(other / "notes.txt", file());
        zel::log::Capture cap;
        Prefs p(dir_);
        EXPECT_FALSE(p.writable());
        EXPECT_TRUE(cap.contains("not a Zelvrin store"));
        EXPECT_FALSE(p.set_int("k", 1));
        EXPECT_THAT(p.last_error(), ::testing::HasSubstr("links to a file that is not a save"));
        EXPECT_EQ(read_text(other / "notes.txt"), text);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
        // One entry means notes.txt alone: neither a set-aside copy nor a temporary file was put
        // in the folder the link leads to.
        EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 1) << "nothing beside it";
    }
    // An empty object is a store that has nothing in it yet.
    write_text(dir_ / "elsewhere" / "notes.txt", "{}");
    Prefs p(dir_);
    EXPECT_TRUE(p.set_int("k", 1));
    EXPECT_EQ(Prefs(dir_).get_int("k"), 1);
}

// No store the game writes comes near the limit; reading a huge one whole
// at start and rewriting it at every save would stall the game.
TEST_F(PrefsFile, FileAboveTheSizeLimitIsSetAsideUnread) {
    std::string huge = "{\"string\":{\"pad\":\"";
    // The padding alone is as long as the limit, so the text around it puts the file over.
    huge.append(Prefs::kMaxFileBytes, 'x').append("\"}}");
    write_text(file(), huge);
    zel::log::Capture cap;
    Prefs p(dir_);
    EXPECT_TRUE(p.writable());
    EXPECT_FALSE(p.has_key("pad"));
    EXPECT_TRUE(cap.contains("prefs.json.corrupt"));
    EXPECT_EQ(read_text(dir_ / "prefs.json.corrupt"), huge);
    EXPECT_TRUE(p.set_int("k", 1));
    EXPECT_LT(fs::file_size(file()), 100u);
}

// What the game writes it must read back: a store of exactly the cap loads,
// and rewriting it (pretty-printed, it would pass the cap) keeps it readable.
TEST_F(PrefsFile, AStoreAtTheCapStaysReadableThroughItsWrites) {
    nlohmann::json doc = {{"string", {{"SaveData", R"({"UserData":{"Gold":77}})"}}},
                          {"int", nlohmann::json::object()},
                          {"float", nlohmann::json::object()}};
    // With this many short entries white space counts: one extra byte for each would add 20,000
    // bytes to a file that has no room left.
    for (int n = 0; n < 20000; ++n) doc["int"]["k" + std::to_string(n)] = n;
    doc["string"]["pad"] = "";
    // The size of the file with an empty pad, its final newline included. Each x adds one byte, so
    // a pad of the limit minus this size lands exactly on the limit.
    const size_t bare = doc.dump().size() + 1;
    ASSERT_LT(bare, Prefs::kMaxFileBytes);
    doc["string"]["pad"] = std::string(Prefs::kMaxFileBytes - bare, 'x');
    write_text(file(), doc.dump() + "\n");
    ASSERT_EQ(fs::file_size(file()), Prefs::kMaxFileBytes);
    {
        Prefs p(dir_);
        ASSERT_EQ(p.get_int("k19999"), 19999) << "a store at the cap loads";
        // Going from 0 to 5 keeps the number one digit long, so the same compact text still just
        // fits.
        EXPECT_TRUE(p.set_int("k0", 5)) << p.last_error();
    }
    EXPECT_LE(fs::file_size(file()), Prefs::kMaxFileBytes);
    {
        zel::log::Capture cap;
        Prefs p(dir_);
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json.corrupt")) << "the store it wrote was set aside";
        EXPECT_EQ(p.get_int("k0"), 5);
        EXPECT_EQ(p.get_string("SaveData"), R"({"UserData":{"Gold":77}})");

        // A change that would take it over the cap is refused whole: the file
        // stays, the value is not held, and the next change goes through.
        const std::string before = read_text(file());
        EXPECT_FALSE(p.set_string("more", std::string(64 * 1024, 'y')));
        EXPECT_THAT(p.last_error(), ::testing::HasSubstr("larger than 1 MB"));
        EXPECT_FALSE(p.has_key("more"));
        EXPECT_EQ(read_text(file()), before);
        // k1 holds an int and the refused value is a string, so undoing the change has to bring
        // back the old kind of value as well as the number.
        EXPECT_FALSE(p.set_string("k1", std::string(64 * 1024, 'y')));
        EXPECT_EQ(p.get_int("k1"), 1) << "a refused change put the old value back";
        // Taking out the padding frees nearly the whole pad's length, so the key refused above now
        // goes in.
        EXPECT_TRUE(p.delete_key("pad"));
        EXPECT_TRUE(p.set_string("more", "fits now"));
    }
    EXPECT_EQ(Prefs(dir_).get_string("more"), "fits now");
}

// Root writes into read-only folders, so the check runs in a child that
// drops to an unprivileged user first.
TEST_F(PrefsFile, WriteInReadOnlyFolderIsReportedAndValueStaysInMemory) {
    { Prefs(dir_).set_int("old", 1); }
    // The child may run as another user, so the file must be readable and the folder passable for
    // everybody. With no write permission on the folder, a temporary file cannot be created in it.
    ASSERT_EQ(::chmod(file().c_str(), 0644), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    const fs::path dir = dir_;
    // Each step that fails ends the child with its own code, 10 to 15, so the exit status names
    // the step. The group is given up before the user, because a process that is no longer root
    // may not change its group.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(10);
            zel::log::Capture cap;
            Prefs p(dir);
            if (p.get_int("old") != 1) std::_Exit(11);
            if (p.set_int("new", 2)) std::_Exit(12);
            if (p.get_int("new") != 2) std::_Exit(13);
            if (cap.count(zel::log::Level::Error) != 1 || !cap.contains("prefs.json.tmp")) std::_Exit(14);
            if (Prefs(dir).has_key("new")) std::_Exit(15);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Prefs(dir_).get_int("old"), 1) << "the old file stays whole";
}

TEST_F(PrefsFile, WriteIntoVanishedFolderIsReported) {
    Prefs p(dir_);
    fs::remove_all(dir_);
    // A plain file now holds the folder's name, so the store cannot get round the loss by creating
    // the folder again.
    write_text(dir_, "now a file");
    zel::log::Capture cap;
    EXPECT_FALSE(p.set_string("k", "v"));
    // A failed write keeps the new value in memory, unlike a change refused for its size, which is
    // undone.
    EXPECT_EQ(p.get_string("k"), "v");
    EXPECT_EQ(cap.count(zel::log::Level::Error), 1);
    fs::remove(dir_);
}

TEST_F(PrefsFile, StoreThatCannotReadItsFileRefusesToReplaceIt) {
    // A folder under the file's own name, with content, can be neither read as a store nor
    // replaced by a rename.
    fs::create_directories(file());  // something we can neither parse nor safely replace
    write_text(file() / "inside", "keep");
    zel::log::Capture cap;
    Prefs p(dir_);
    EXPECT_FALSE(p.writable());
    EXPECT_FALSE(p.set_int("k", 1));
    EXPECT_EQ(p.get_int("k"), 1);
    EXPECT_EQ(read_text(file() / "inside"), "keep");
    // The capture spans both the opening and the refused save, and the two together must report at
    // least two errors.
    EXPECT_GE(cap.count(zel::log::Level::Error), 2);
}

TEST_F(PrefsFile, ValuesJsonCannotHoldAreRefusedWithoutPoisoningLaterWrites) {
    Prefs p(dir_);
    zel::log::Capture cap;
    // These strings are not valid UTF-8, one of them used as a key, and JSON has no number for NaN
    // or infinity. They are refused before they are held: a bad value kept in memory would be part
    // of every later save and make it fail too.
    EXPECT_FALSE(p.set_string("bad", std::string("\xff\xfe", 2)));
    EXPECT_FALSE(p.set_string(std::string("\xc0\xaf", 2), "overlong slash"));
    EXPECT_FALSE(p.set_string("surrogate", "\xed\xa0\x80"));
    EXPECT_FALSE(p.set_float("nan", std::nanf("")));
    EXPECT_FALSE(p.set_float("inf", std::numeric_limits<float>::infinity()));
    EXPECT_EQ(cap.count(zel::log::Level::Error), 5);
    EXPECT_FALSE(p.has_key("bad"));
    EXPECT_FALSE(p.has_key("nan"));
    EXPECT_TRUE(p.set_string("good", "\xf0\x9f\x90\xa2"));
    EXPECT_EQ(Prefs(dir_).get_string("good"), "\xf0\x9f\x90\xa2");
}

TEST_F(PrefsFile, InstalledStoreIsTheProcessStore) {
    zel::Prefs& before = zel::prefs();
    zel::install_prefs(Prefs(dir_));
    // Installing changes the content of the process store and not its address, so references taken
    // earlier stay usable.
    EXPECT_EQ(&zel::prefs(), &before);
    EXPECT_TRUE(zel::prefs().set_int("k", 9));
    EXPECT_EQ(Prefs(dir_).get_int("k"), 9);
    // An in-memory store goes in at the end, because the process store would otherwise keep
    // pointing at a folder that TearDown() removes.
    zel::install_prefs(Prefs{});
    EXPECT_FALSE(zel::prefs().persistent());
}

class DataDir : public ::testing::Test {
protected:
    void SetUp() override {
        save("XDG_DATA_HOME", xdg_);
        save("HOME", home_);
        char tmpl[] = "/tmp/zelvrin-dir-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", xdg_);
        restore("HOME", home_);
        zel::set_data_dir(std::nullopt);
        fs::remove_all(root_);
    }
    static void save(const char* name, std::optional<std::string>& into) {
        // The text is copied into the string, since a later setenv() may invalidate the pointer
        // from getenv(). A variable that is not set leaves the optional empty, and restore() then
        // unsets it instead of making it an empty string.
        if (const char* v = std::getenv(name)) into = v;
    }
    static void restore(const char* name, const std::optional<std::string>& v) {
        if (v) ::setenv(name, v->c_str(), 1);
        else ::unsetenv(name);
    }
    std::optional<std::string> xdg_, home_;
    fs::path root_;
};

TEST_F(DataDir, ChosenInOrderOfPrecedence) {
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
    // With both variables set, XDG_DATA_HOME wins over HOME; asking for the folder also creates
    // it.
    EXPECT_EQ(zel::data_dir(), root_ / "xdg" / "zelvrin");
    EXPECT_TRUE(fs::is_directory(root_ / "xdg" / "zelvrin"));

    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    // A relative XDG_DATA_HOME is passed over, as the XDG base directory rules ask, and the choice
    // falls back to HOME.
    EXPECT_EQ(zel::default_data_dir(), root_ / "home" / ".local" / "share" / "zelvrin");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(zel::data_dir(), root_ / "home" / ".local" / "share" / "zelvrin");
    EXPECT_TRUE(fs::is_directory(root_ / "home" / ".local" / "share" / "zelvrin"));

    zel::set_data_dir(root_ / "given");
    // A folder given outright beats the one from HOME and is used as it is, with no game name
    // added.
    EXPECT_EQ(zel::data_dir(), root_ / "given");
    EXPECT_TRUE(fs::is_directory(root_ / "given"));
}

}  // namespace
