#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace zel {
namespace fs = std::filesystem;

namespace {

// flock locks belong to an open file, so a second open in this process
// would be refused like another game's; holders are shared instead.
struct Table {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<FolderLock>> held;
};

Table& table() {
    static Table t;
    return t;
}

std::string identity(const fs::path& dir) {
    struct stat st{};
    if (::stat(dir.c_str(), &st) == 0) return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    std::error_code ec;
    return fs::weakly_canonical(dir, ec).string();
}

#if !defined(__EMSCRIPTEN__)
std::optional<long> read_holder(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return std::nullopt;
    char* end = nullptr;
    const long pid = std::strtol(buf, &end, 10);
    if (end == buf || pid <= 0) return std::nullopt;
    return pid;
}
#endif

}  // namespace

std::shared_ptr<FolderLock> FolderLock::acquire(const fs::path& dir) {
    const std::string key = identity(dir);
    Table& t = table();
    std::lock_guard guard(t.mutex);
    if (auto it = t.held.find(key); it != t.held.end())
        if (auto live = it->second.lock()) return live;

    std::shared_ptr<FolderLock> lock(new FolderLock);
    lock->file_ = dir / kFileName;
#if defined(__EMSCRIPTEN__)
    // A page is the only game on its storage.
    lock->state_ = State::Held;
    return lock;
#else
    // A link planted at the lock's name is not followed: the lock file is
    // ours, and written.
    int fd = ::open(lock->file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A read-only folder still holds a lock file from an earlier start, and
    // a lock needs no writing.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(lock->file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        lock->why_ = std::string("cannot open ") + lock->file_.string() + ": " + std::strerror(errno);
        return lock;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        lock->why_ = lock->file_.string() + " is not a plain file";
        ::close(fd);
        return lock;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        if (errno == EWOULDBLOCK) {
            lock->state_ = State::Busy;
            lock->holder_ = read_holder(fd);
        } else {
            lock->why_ = std::string("cannot lock ") + lock->file_.string() + ": " + std::strerror(errno);
        }
        ::close(fd);
        return lock;
    }
    lock->fd_ = fd;
    lock->state_ = State::Held;
    lock->key_ = key;
    // Only for the message of a refused start; a read-only file stays as it is.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    t.held[key] = lock;
    return lock;
#endif
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        {
            Table& t = table();
            std::lock_guard guard(t.mutex);
            if (auto it = t.held.find(key_); it != t.held.end() && it->second.expired()) t.held.erase(it);
        }
        ::close(fd_);  // drops the lock
    }
}

std::string already_running_message(const FolderLock& lock, const fs::path& dir) {
    std::string text = "Zelvrin is already running";
    if (lock.holder()) text += " (process " + std::to_string(*lock.holder()) + ")";
    return text + " with the data folder " + dir.string() + "; close it first, or give this one another --data-dir";
}

}  // namespace zel
