#pragma once
// One game per data folder. Two games on one folder would each keep their
// own profile and rewrite the whole store, the last writer winning, so the
// game holds an exclusive lock on <dir>/zelvrin.lock for its whole life and
// a second start on the same folder is refused.
//
// The lock is flock(2) on that file: the system drops it when the holder
// ends, however it ends, so a lock file left by a dead (killed, crashed)
// game never blocks a start. The holder writes its process id into the file
// for the second start's message; the file itself is never removed.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zel {

class FolderLock {
public:
    static constexpr const char* kFileName = "zelvrin.lock";

    enum class State {
        Held,         // this process holds the folder
        Busy,         // another live process holds it
        Unavailable,  // the lock file cannot be made or locked (read-only folder, no locks there)
    };

    // Tries once, never waits. Within one process the same folder is held
    // once and shared: every acquire while a holder lives returns it.
    static std::shared_ptr<FolderLock> acquire(const std::filesystem::path& dir);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    bool busy() const { return state_ == State::Busy; }
    // The holder's process id as it wrote it, when busy and readable.
    std::optional<long> holder() const { return holder_; }
    // Why the lock is unavailable, in a few words.
    const std::string& why() const { return why_; }
    const std::filesystem::path& file() const { return file_; }

private:
    FolderLock() = default;

    State state_ = State::Unavailable;
    int fd_ = -1;
    std::optional<long> holder_;
    std::string why_;
    std::filesystem::path file_;
    std::string key_;  // the folder's identity in the process's table
};

// The message a refused start shows the player, headless or in the window.
std::string already_running_message(const FolderLock& lock, const std::filesystem::path& dir);

}  // namespace zel
