/*
 * Runs the lock that lets one process at a time use a data folder, with real child processes as
 * the rivals. The fixture gives a test its own temporary folder, and holder() forks a child that
 * takes the folder and reports through a pipe before the test goes on. The tests cover a hold
 * shared inside one process, a refusal that names the holder, release by reset() and by a kill,
 * and a symbolic link lying at the lock name.
 */
#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using zel::FolderLock;

namespace {

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zelvrin-lock-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A child process that takes the folder and then waits, holding it,
    // until it is killed; it answers on a pipe once it holds the folder.
    pid_t holder() {
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            // The loop below never ends, so this handle stays alive until the child is killed and
            // its destructor never runs.
            const auto lock = FolderLock::acquire(dir_);
            const char answer = lock->state() == FolderLock::State::Held ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char answer = 0;
        // read() blocks until the child answers, and returns 0 if the child dies first. That end
        // of file comes only because the parent has closed its own write end above.
        const bool held = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
        if (!held) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return -1;
        }
        return pid;
    }

    fs::path dir_;
};

}  // namespace

TEST_F(FolderLockTest, OneProcessHoldsTheFolderAndSharesItsHold) {
    const auto first = FolderLock::acquire(dir_);
    ASSERT_EQ(first->state(), FolderLock::State::Held) << first->why();
    // The host and the game in one process: the same hold, not a refusal.
    EXPECT_EQ(FolderLock::acquire(dir_ / "." ), first);
    std::ifstream in(dir_ / FolderLock::kFileName);
    long pid = 0;
    in >> pid;
    EXPECT_EQ(pid, ::getpid());
}

TEST_F(FolderLockTest, AnotherLiveProcessIsRefusedWithTheHoldersId) {
    const pid_t other = holder();
    ASSERT_GT(other, 0);
    const auto refused = FolderLock::acquire(dir_);
    EXPECT_TRUE(refused->busy());
    EXPECT_EQ(refused->holder(), other);
    const std::string message = zel::already_running_message(*refused, dir_);
    EXPECT_EQ(message.rfind("Zelvrin is already running", 0), 0u) << message;
    EXPECT_NE(message.find(std::to_string(other)), std::string::npos) << message;

    // A killed holder leaves its lock file behind, and it blocks nothing.
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    ASSERT_TRUE(fs::exists(dir_ / FolderLock::kFileName));
    EXPECT_EQ(FolderLock::acquire(dir_)->state(), FolderLock::State::Held);
}

TEST_F(FolderLockTest, ReleasedWhenTheLastHolderGoes) {
    // The temporary is the only handle, so reset() drops the last hold. The check needs another
    // process: this one would merely share a hold that had leaked.
    FolderLock::acquire(dir_).reset();
    const pid_t other = holder();
    EXPECT_GT(other, 0) << "the folder stayed locked after its holder went";
    if (other > 0) {
        ::kill(other, SIGKILL);
        ::waitpid(other, nullptr, 0);
    }
}

TEST_F(FolderLockTest, ALinkOrAFolderAtTheLockNameIsNotUsed) {
    const fs::path victim = dir_ / "victim";
    std::ofstream(victim) << "untouched";
    fs::create_symlink(victim, dir_ / FolderLock::kFileName);
    const auto lock = FolderLock::acquire(dir_);
    EXPECT_EQ(lock->state(), FolderLock::State::Unavailable);
    std::ifstream in(victim);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "untouched");
}
