#pragma once
// Counts the writes of a store file as the file system sees them: every
// time a file of that name is put in place in the folder (renamed over it,
// as an atomic write does, or written and closed in place). The kernel
// queues each event before the call that caused it returns, so a count read
// after an action holds every write the action made, with no waiting.
//
//   StoreWrites writes(dir);          // dir holds prefs.json
//   ...do something...
//   EXPECT_EQ(writes.take(), 1);      // writes since the last take
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

class StoreWrites {
public:
    explicit StoreWrites(const std::filesystem::path& dir, std::string name = "prefs.json") : name_(std::move(name)) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0) throw std::runtime_error(std::string("inotify_init1: ") + std::strerror(errno));
        if (inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0)
            throw std::runtime_error("inotify_add_watch " + dir.string() + ": " + std::strerror(errno));
    }
    ~StoreWrites() {
        if (fd_ >= 0) close(fd_);
    }
    StoreWrites(const StoreWrites&) = delete;
    StoreWrites& operator=(const StoreWrites&) = delete;

    // Writes of the file since the last call (or since the watch began).
    int take() {
        int n = 0;
        alignas(inotify_event) std::array<char, 16384> buf{};
        for (;;) {
            const ssize_t got = read(fd_, buf.data(), buf.size());
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf.data() + at);
                if (e->len > 0 && name_ == e->name) ++n;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return n;
    }

private:
    int fd_ = -1;
    std::string name_;
};
