#include "ads/standins/AnalyticsLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/log.h"
#include "platform/time.h"

namespace {

std::string wall_time_now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[7 * 11 + 8];  // room for any int in each field, so no time is ever cut short
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

}  // namespace

void AnalyticsLog::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    initialized_ = !failInit_;
    // The callback runs before Init returns and also after a failed start, so callers learn the
    // result from IsInitialized.
    if (onInitComplete) onInitComplete();
}

bool AnalyticsLog::Open(const std::filesystem::path& dir) {
    Close();
    std::error_code ec;
    // The error is not checked here because a folder that could not be made shows up when Reopen
    // opens the file.
    std::filesystem::create_directories(dir, ec);
    dir_ = dir;
    file_ = dir / "analytics.jsonl";
    warned_ = false;
    return Reopen();
}

void AnalyticsLog::Close() {
    if (out_.is_open()) out_.close();
    dir_.clear();
    file_.clear();
    size_ = 0;
}

bool AnalyticsLog::Reopen() {
    if (out_.is_open()) out_.close();
    out_.open(file_, std::ios::app | std::ios::binary);
    if (!out_) {
        zel::log::warning("analytics: cannot open " + file_.string() + "; events are kept in memory only");
        file_.clear();
        return false;
    }
    std::error_code ec;
    // Append mode keeps lines from earlier runs, so their bytes must count towards the cap too.
    size_ = std::filesystem::file_size(file_, ec);
    if (ec) size_ = 0;
    return true;
}

void AnalyticsLog::LogAppEvent(std::string_view eventName, std::optional<float> valueToSum,
                               const EventParams& parameters) {
    nlohmann::ordered_json j;
    j["event"] = std::string(eventName);
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [k, v] : parameters) params[k] = v;
    j["params"] = std::move(params);
    j["value"] = valueToSum ? nlohmann::ordered_json(*valueToSum) : nlohmann::ordered_json(nullptr);
    j["game_time"] = zel::time().time;
    j["wall_time"] = wall_time_now();
    // Names come from anywhere in the game; bytes that are not UTF-8 are
    // replaced rather than allowed to throw out of the logger.
    std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    ++logged_;
    // The copy in memory is made before the file is touched, so a failed write does not lose it.
    // The 257th line pushes out the first, while logged_ goes on counting.
    lines_.push_back(line);
    while (lines_.size() > kKeptInMemory) lines_.pop_front();
    Write(line);
}

void AnalyticsLog::Write(const std::string& line) {
    if (file_.empty() || !out_.is_open()) return;
    const uintmax_t bytes = line.size() + 1;
    if (size_ > 0 && size_ + bytes > maxBytes_) {
        out_.close();
        std::error_code ec;
        const auto old = dir_ / "analytics.1.jsonl";
        // A file past the cap was not grown here (an older build's, or
        // someone else's): keeping it as the older file would break the
        // bound, so it starts over instead.
        if (size_ <= maxBytes_) std::filesystem::rename(file_, old, ec);
        if (size_ > maxBytes_ || ec) {
            if (size_ > maxBytes_)
                zel::log::warning("analytics: " + file_.string() + " was " + std::to_string(size_) +
                                  " bytes, past its cap; starting it over");
            // Could not rotate: start the file over rather than grow without end.
            std::filesystem::resize_file(file_, 0, ec);
        }
        if (!Reopen()) return;
    }
    out_ << line << '\n';
    out_.flush();
    if (!out_) {
        if (!warned_) zel::log::warning("analytics: writing " + file_.string() + " failed");
        warned_ = true;
        out_.clear();
        return;
    }
    size_ += bytes;
}
