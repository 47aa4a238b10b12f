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
    EXPECT_EQ(content.find('\n'), content.size() - 1);
    EXPECT_EQ(content, *EncryptionAlgorithm::myEncrypt("进度 level=7") + "\n");
    EXPECT_EQ(EncryptionAlgorithm::myDecrypt(content.substr(0, content.size() - 1)), "进度 level=7");
    EXPECT_EQ(listing(root_), (std::vector<std::string>{"out", "out/save.txt"}));  // no temporary left
}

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
        EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::ready) << name;
        EXPECT_FALSE(done.get()) << name;
        EXPECT_TRUE(log.contains("refused file name")) << name;
    }
    EXPECT_TRUE(FileOperate::WaitForWrites());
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
    EXPECT_EQ(listing(root_), (std::vector<std::string>{"out"}));
}

TEST_F(LineWriter, AFailedDiskWriteIsReportedOnTheCallingThread) {
    fs::create_directory(dir_ / "taken");  // a folder where the file should go: the rename fails
    auto done = FileOperate::WriteFileByLine(dir_.string(), "taken", "x");
    zel::log::Capture log;
    EXPECT_FALSE(FileOperate::WaitForWrites());
    EXPECT_FALSE(done.get());
    EXPECT_TRUE(log.contains("enciphered line lost"));
    EXPECT_EQ(listing(root_), (std::vector<std::string>{"out", "out/taken"}));
}
