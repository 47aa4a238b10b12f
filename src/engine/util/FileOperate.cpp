#include "engine/util/FileOperate.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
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

std::string writeLine(const fs::path& target, const std::string& line) {
    static std::atomic<unsigned> serial{0};
    fs::path temp = target;
    temp += ".tmp" + std::to_string(serial.fetch_add(1));
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return "cannot create " + temp.string();
    bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF &&
              std::fflush(f) == 0;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(temp, target, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        return "cannot write " + target.string();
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

    auto job = std::async(std::launch::async, [target = *target, line = std::move(*line)] {
        std::string failure = writeLine(target, line);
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
