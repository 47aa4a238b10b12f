#include "platform/prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zelvrin-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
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

TEST_F(PrefsFile, StaleTempFileFromACrashDoesNotBreakLoading) {
    { Prefs(dir_).set_int("kept", 5); }
    const fs::path tmp = dir_ / "prefs.json.tmp";
    write_text(tmp, "{\"int\":{\"kept\":");
    {
        zel::log::Capture cap;
        Prefs p(dir_);
        EXPECT_EQ(cap.count(zel::log::Level::Error), 0);
        EXPECT_EQ(p.get_int("kept"), 5);
        EXPECT_TRUE(p.set_int("next", 6));
    }
    Prefs q(dir_);
    EXPECT_EQ(q.get_int("kept"), 5);
    EXPECT_EQ(q.get_int("next"), 6);
    EXPECT_FALSE(fs::exists(tmp));
}

TEST_F(PrefsFile, LeftoverLinkAtTheTempPathIsNotFollowed) {
    const fs::path victim = dir_ / "victim.txt";
    write_text(victim, "untouched");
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
    fs::create_symlink(fs::path("dotfiles") / "zelvrin-prefs.json", file());
    Prefs p(dir_);
    EXPECT_EQ(p.get_int("seed"), 1);
    EXPECT_TRUE(p.set_int("k", 2));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
    EXPECT_EQ(nlohmann::json::parse(read_text(real))["int"]["k"], 2);
    EXPECT_FALSE(fs::exists(real_dir / "zelvrin-prefs.json.tmp"));
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
}

// No store the game writes comes near the limit; reading a huge one whole
// at start and rewriting it at every save would stall the game.
TEST_F(PrefsFile, FileAboveTheSizeLimitIsSetAsideUnread) {
    std::string huge = "{\"string\":{\"pad\":\"";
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

// Root writes into read-only folders, so the check runs in a child that
// drops to an unprivileged user first.
TEST_F(PrefsFile, WriteInReadOnlyFolderIsReportedAndValueStaysInMemory) {
    { Prefs(dir_).set_int("old", 1); }
    ASSERT_EQ(::chmod(file().c_str(), 0644), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    const fs::path dir = dir_;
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
    write_text(dir_, "now a file");
    zel::log::Capture cap;
    EXPECT_FALSE(p.set_string("k", "v"));
    EXPECT_EQ(p.get_string("k"), "v");
    EXPECT_EQ(cap.count(zel::log::Level::Error), 1);
    fs::remove(dir_);
}

TEST_F(PrefsFile, StoreThatCannotReadItsFileRefusesToReplaceIt) {
    fs::create_directories(file());  // something we can neither parse nor safely replace
    write_text(file() / "inside", "keep");
    zel::log::Capture cap;
    Prefs p(dir_);
    EXPECT_FALSE(p.writable());
    EXPECT_FALSE(p.set_int("k", 1));
    EXPECT_EQ(p.get_int("k"), 1);
    EXPECT_EQ(read_text(file() / "inside"), "keep");
    EXPECT_GE(cap.count(zel::log::Level::Error), 2);
}

TEST_F(PrefsFile, ValuesJsonCannotHoldAreRefusedWithoutPoisoningLaterWrites) {
    Prefs p(dir_);
    zel::log::Capture cap;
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
    EXPECT_EQ(&zel::prefs(), &before);
    EXPECT_TRUE(zel::prefs().set_int("k", 9));
    EXPECT_EQ(Prefs(dir_).get_int("k"), 9);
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
    EXPECT_EQ(zel::data_dir(), root_ / "xdg" / "zelvrin");
    EXPECT_TRUE(fs::is_directory(root_ / "xdg" / "zelvrin"));

    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    EXPECT_EQ(zel::default_data_dir(), root_ / "home" / ".local" / "share" / "zelvrin");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(zel::data_dir(), root_ / "home" / ".local" / "share" / "zelvrin");
    EXPECT_TRUE(fs::is_directory(root_ / "home" / ".local" / "share" / "zelvrin"));

    zel::set_data_dir(root_ / "given");
    EXPECT_EQ(zel::data_dir(), root_ / "given");
    EXPECT_TRUE(fs::is_directory(root_ / "given"));
}

}  // namespace
