#pragma once
// The desktop host's side of the Android activity stand-in. The window host
// implements it (vibrate: a controller rumble when one is connected, else a
// brief camera shake, else nothing; ask_quit: a yes/no question to the
// player); a headless run uses RecordingHostActivity.
#include <cstdint>
#include <functional>
#include <vector>

class HostActivity {
public:
    virtual ~HostActivity() = default;
    // pattern: alternating off/on milliseconds, starting with a delay;
    // repeat: the index to loop from, -1 for once.
    virtual void vibrate(const std::vector<int64_t>& pattern, int repeat) = 0;
    // Asks the player whether to quit; answer(true) means yes. The answer
    // may come any number of frames later, and must come on the main thread.
    virtual void ask_quit(std::function<void(bool)> answer) = 0;
    virtual void quit() = 0;
};

// Headless: remembers everything and leaves the quit question open until a
// test (or a script) answers it.
class RecordingHostActivity : public HostActivity {
public:
    struct Vibration {
        std::vector<int64_t> pattern;
        int repeat;
    };

    void vibrate(const std::vector<int64_t>& pattern, int repeat) override { vibrations_.push_back({pattern, repeat}); }
    void ask_quit(std::function<void(bool)> answer) override {
        ++questions_;
        pending_ = std::move(answer);
    }
    void quit() override { ++quits_; }

    // Answers the open question; false when none is open.
    bool Answer(bool yes) {
        if (!pending_) return false;
        auto answer = std::move(pending_);
        pending_ = nullptr;
        answer(yes);
        return true;
    }

    [[nodiscard]] const std::vector<Vibration>& Vibrations() const { return vibrations_; }
    [[nodiscard]] int Questions() const { return questions_; }
    [[nodiscard]] bool QuestionOpen() const { return static_cast<bool>(pending_); }
    [[nodiscard]] int Quits() const { return quits_; }

private:
    std::vector<Vibration> vibrations_;
    std::function<void(bool)> pending_;
    int questions_ = 0;
    int quits_ = 0;
};
