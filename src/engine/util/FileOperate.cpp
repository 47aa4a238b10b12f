#include "engine/util/FileOperate.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/util/EncryptionAlgorithm.h"
#include "engine/util/SafePath.h"
#include "platform/log.h"

std::string FileOperate::path;
std::string FileOperate::name;
std::string FileOperate::str;

namespace {

namespace fs = std::filesystem;

// Workers keep their errors here until the main thread reports them. Members
// are destroyed in reverse order: the futures first, which waits for any
// write still running at exit before the queue it reports into goes away.
struct Writers {
    std::mutex lock;
    std::vector<std::string> failures;
    std::vector<std::shared_future<bool>> pending;

    // Drops finished writes and hands back their failures for the caller to log.
    std::vector<std::string> reap() {
        std::lock_guard g(lock);
        std::erase_if(pending, [](const std::shared_future<bool>& f) {
            return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        std::vector<std::string> out;
        out.swap(failures);
        return out;
    }
};

void report(const std::vector<std::string>& failures) {
    for (const auto& f : failures) zel::log::error("enciphered line lost: " + f);
}

Writers& writers() {
    static Writers w;
    return w;
}

std::shared_future<bool> ready(bool value) {
    std::promise<bool> p;
    p.set_value(value);
    return p.get_future().share();
}

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    [[nodiscard]] int get() const { return fd_; }
    // Closes now, so that a failing close (a delayed write error) is seen.
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A temporary beside the target, made by this call alone: the name carries
// random digits and the file must not exist, so a link planted under any
// name the writer might pick is refused, never followed. Names longer than
// the folder allows are cut; O_EXCL still keeps two writers apart.
int createTemp(int dir, const std::string& name, std::string& temp) {
    thread_local std::mt19937_64 rng{std::random_device{}()};
    constexpr size_t kKeep = 200;
    for (int attempt = 0; attempt < 32; ++attempt) {
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(rng()));
        temp = name.substr(0, kKeep) + ".tmp" + digits;
        const int fd =
            ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Everything happens relative to the folder opened once, so the temporary
// and the rename stay inside it even if the path is swapped meanwhile.
std::string writeLine(const fs::path& folder, const std::string& name, const std::string& line) {
    const std::string target = (folder / name).string();
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return "cannot open the folder of " + target;
    std::string temp;
    Fd file(createTemp(dir.get(), name, temp));
    if (file.get() < 0) return "cannot create a temporary file for " + target;
    bool ok = writeAll(file.get(), line) && writeAll(file.get(), "\n") && ::fsync(file.get()) == 0;
    ok = file.close() && ok;
    if (ok) ok = ::renameat(dir.get(), temp.c_str(), dir.get(), name.c_str()) == 0;
    if (!ok) {
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return "cannot write " + target;
    }
    return {};
}

}  // namespace

std::shared_future<bool> FileOperate::WriteFileByLine(const std::string& file_path, const std::string& file_name,
                                                      const std::string& str_info) {
    path = file_path;
    name = file_name;
    str = str_info;

    auto& w = writers();
    report(w.reap());
    auto target = Engine::SafeJoin(file_path, file_name);
    if (!target) return ready(false);
    std::error_code ec;
    if (!fs::is_directory(file_path, ec)) {
        zel::log::error("cannot write " + target->string() + ": the folder does not exist");
        return ready(false);
    }
    auto line = EncryptionAlgorithm::myEncrypt(str_info);
    if (!line) return ready(false);

    auto job = std::async(std::launch::async, [folder = target->parent_path(), name = file_name,
                                               line = std::move(*line)] {
        std::string failure = writeLine(folder, name, line);
        if (failure.empty()) return true;
        auto& w = writers();
        std::lock_guard g(w.lock);
        w.failures.push_back(std::move(failure));
        return false;
    }).share();
    std::lock_guard g(w.lock);
    w.pending.push_back(job);
    return job;
}

bool FileOperate::WaitForWrites() {
    auto& w = writers();
    std::vector<std::shared_future<bool>> pending;
    {
        std::lock_guard g(w.lock);
        pending.swap(w.pending);
    }
    bool landed = true;
    for (auto& f : pending) landed = f.get() && landed;
    report(w.reap());
    return landed;
}
