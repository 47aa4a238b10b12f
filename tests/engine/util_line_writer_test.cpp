/*
 * Tests the writer that enciphers a text and stores it as one line in a file, handing back a
 * future for the result. Each test works in its own temporary tree: files belong in out, and
 * anything that escapes it shows up beside it under the root. The tests cover the stored content,
 * overlapping jobs, refused names, failures before and during the disk write, and symbolic links
 * in the folder. TearDown waits for pending jobs before deleting the tree, so that no write runs
 * into a folder being removed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/util/EncryptionAlgorithm.h"
#include "engine/util/FileOperate.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

class LineWriter : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give each test its own tree, even when several test
        // processes run at once.
        root_ = fs::temp_directory_path() / ("zelvrin-lines-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        dir_ = root_ / "out";
        fs::create_directories(dir_);
        ::unsetenv(EncryptionAlgorithm::kKeyVariable);
    }
    void TearDown() override {
        FileOperate::WaitForWrites();
        fs::remove_all(root_);
    }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Paths are relative to the root and sorted, because directory iteration has no fixed order
    // and the tests compare whole lists.
    std::vector<std::string> listing(const fs::path& p) const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(p)) out.push_back(fs::relative(e.path(), root_));
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root_, dir_;
};

}  // namespace

TEST_F(LineWriter, WritesOneEncipheredLineOverWhatWasThere) {
    std::ofstream(dir_ / "save.txt") << "an older, much longer content\nwith a second line\n";
    auto done = FileOperate::WriteFileByLine(dir_.string(), "save.txt", "进度 level=7");
    ASSERT_TRUE(done.get());
    std::string content = read(dir_ / "save.txt");
    ASSERT_FALSE(content.empty());
    EXPECT_EQ(content.back(), '\n');
    // The first newline is also the last character, so the file holds exactly one line and nothing
    // of the longer old content is left behind it.
    EXPECT_EQ(content.find('\n'), content.size() - 1);
    EXPECT_EQ(content, *EncryptionAlgorithm::myEncrypt("进度 level=7") + "\n");
    EXPECT_EQ(EncryptionAlgorithm::myDecrypt(content.substr(0, content.size() - 1)), "进度 level=7");
    EXPECT_EQ(listing(root_), (std::vector<std::string>{"out", "out/save.txt"}));  // no temporary left
}

// Starts 24 jobs before waiting for any of them. If a job used a later call's folder, name or
// text, its file would be missing or decipher to another number.
TEST_F(LineWriter, OverlappingWritesKeepTheirOwnArguments) {
    std::vector<std::shared_future<bool>> jobs;
    for (int i = 0; i < 24; ++i)
        jobs.push_back(FileOperate::WriteFileByLine(dir_.string(), "f" + std::to_string(i), "text " + std::to_string(i)));
    EXPECT_TRUE(FileOperate::WaitForWrites());
    for (int i = 0; i < 24; ++i) {
        EXPECT_TRUE(jobs[i].get());
        std::string line = read(dir_ / ("f" + std::to_string(i)));
        ASSERT_FALSE(line.empty());
        line.pop_back();
        EXPECT_EQ(EncryptionAlgorithm::myDecrypt(line), "text " + std::to_string(i));
    }
}

TEST_F(LineWriter, NamesThatLeaveTheFolderAreRefused) {
    for (const char* name : {"", ".", "..", "../escape.txt", "sub/inner.txt", "/tmp/abs.txt", "a\\b.txt"}) {
        zel::log::Capture log;
        auto done = FileOperate::WriteFileByLine(dir_.string(), name, "x");
        // A zero wait must already find the result: a refused name is settled before the call
        // returns, not by a later job.
        EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::ready) << name;
        EXPECT_FALSE(done.get()) << name;
        EXPECT_TRUE(log.contains("refused file name")) << name;
    }
    // Refused names do not count as failed writes, so the wait still reports success.
    EXPECT_TRUE(FileOperate::WaitForWrites());
    // Lists from the root and not from out, so a file made by "../escape.txt" would appear here.
    EXPECT_EQ(listing(root_), (std::vector<std::string>{"out"}));
}

TEST_F(LineWriter, NothingIsWrittenWithoutFolderOrKey) {
    {
        zel::log::Capture log;
        EXPECT_FALSE(FileOperate::WriteFileByLine((root_ / "missing").string(), "a.txt", "x").get());
        EXPECT_TRUE(log.contains("folder does not exist"));
    }
    ::setenv(EncryptionAlgorithm::kKeyVariable, "too short", 1);
    {
        zel::log::Capture log;
        EXPECT_FALSE(FileOperate::WriteFileByLine(dir_.string(), "a.txt", "x").get());
        EXPECT_TRUE(log.contains("cipher key refused"));
    }
    ::unsetenv(EncryptionAlgorithm::kKeyVariable);
    // Neither the missing folder nor a file was created: both failures come before anything
    // reaches the disk.
    EXPECT_EQ(listing(root_), (std::vector<std::string>{"out"}));
}

TEST_F(LineWriter, AFailedDiskWriteIsReportedOnTheCallingThread) {
    fs::create_directory(dir_ / "taken");  // a folder where the file should go: the rename fails
    auto done = FileOperate::WriteFileByLine(dir_.string(), "taken", "x");
    // The capture opens only after the job was handed over. An error logged by the job itself
    // could come too early to be seen, so the message has to be logged when WaitForWrites collects
    // the result.
    zel::log::Capture log;
    EXPECT_FALSE(FileOperate::WaitForWrites());
    EXPECT_FALSE(done.get());
    EXPECT_TRUE(log.contains("enciphered line lost"));
    // The folder in the way is untouched, and the temporary file was removed after the failed
    // rename.
    EXPECT_EQ(listing(root_), (std::vector<std::string>{"out", "out/taken"}));
}

TEST_F(LineWriter, LinksPlantedInTheFolderAreNeverFollowed) {
    // Every name the writer's temporary files took or might take points out
    // of the folder, and so does the target itself.
    const fs::path outside = root_ / "outside.txt";
    std::ofstream(outside) << "precious";
    // Does not exist at first. Opening a dangling link for writing would create its target, so
    // this file appearing would show that a link was followed.
    const fs::path missing = root_ / "made-outside.txt";
    std::vector<std::pair<std::string, fs::path>> planted = {
        {"save.txt.tmp", outside}, {".save.txt.tmp", outside}, {"save.txt~", outside}, {"save.txt.new", outside}};
    // Plants 1024 numbered links, 512 for each of the two targets, so the writer meets taken names
    // whichever of these serials its counter has reached.
    for (int serial = 0; serial < 512; ++serial) {
        planted.emplace_back("save.txt.tmp" + std::to_string(serial), outside);
        planted.emplace_back("dangling.tmp" + std::to_string(serial), missing);
    }
    for (const auto& [name, to] : planted) fs::create_symlink(to, dir_ / name);
    // Kept out of the planted list because this link is meant to be replaced, while the planted
    // ones must still be links at the end.
    fs::create_symlink(outside, dir_ / "save.txt");

    // The first write replaces the link with a regular file; the next two replace that regular
    // file.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(FileOperate::WriteFileByLine(dir_.string(), "save.txt", "line").get());
    ASSERT_TRUE(FileOperate::WriteFileByLine(dir_.string(), "dangling", "line").get());

    EXPECT_EQ(read(outside), "precious");
    // symlink_status looks at the entry itself and does not follow it, so a link standing in for
    // the file could not pass these two checks.
    EXPECT_FALSE(fs::exists(fs::symlink_status(missing)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "save.txt")));
    EXPECT_EQ(read(dir_ / "save.txt"), *EncryptionAlgorithm::myEncrypt("line") + "\n");
    for (const auto& [name, to] : planted) {
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / name))) << name;
        EXPECT_EQ(fs::read_symlink(dir_ / name), to) << name;
    }
    // The writer left its two targets next to what was planted, and no temporary.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    // 1028 planted links plus save.txt and dangling make 1030 entries; a leftover temporary would
    // raise the count.
    EXPECT_EQ(entries, planted.size() + 2);
}
