#pragma once
// An app-events client of our own: each event becomes one JSON line
// {"event", "params", "value", "game_time", "wall_time"} appended to
// <dir>/analytics.jsonl and flushed at once. When the file would pass the
// size cap it is moved to analytics.1.jsonl (replacing the older one) and a
// new file begins, so the two together never pass twice the cap; a file
// found past the cap (not grown here) is started over instead of kept.
// Until a folder is given, events are only kept in memory.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "ads/clients/AnalyticsClient.h"

class AnalyticsLog : public IAnalyticsClient {
public:
    static constexpr uintmax_t kDefaultMaxBytes = 4u * 1024u * 1024u;
    static constexpr size_t kKeptInMemory = 256;

    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
    void ActivateApp() override { ++activations_; }
    void LogAppEvent(std::string_view eventName, std::optional<float> valueToSum,
                     const EventParams& parameters) override;

    // False when the folder cannot be used; events then stay in memory only.
    bool Open(const std::filesystem::path& dir);
    void Close();
    void SetMaxBytes(uintmax_t bytes) { maxBytes_ = bytes; }
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }

    // The newest lines, oldest first, as written.
    [[nodiscard]] const std::deque<std::string>& Lines() const { return lines_; }
    [[nodiscard]] int64_t Activations() const { return activations_; }
    [[nodiscard]] int64_t EventsLogged() const { return logged_; }
    // Lets a test see the start-up path of a client that fails to initialise.
    void SetFailInit(bool fail) { failInit_ = fail; }

private:
    void Write(const std::string& line);
    bool Reopen();

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::ofstream out_;
    uintmax_t size_ = 0;
    uintmax_t maxBytes_ = kDefaultMaxBytes;
    std::deque<std::string> lines_;
    bool initialized_ = false;
    bool failInit_ = false;
    bool warned_ = false;
    int64_t activations_ = 0;
    int64_t logged_ = 0;
};
