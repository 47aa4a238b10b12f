#pragma once
// The host activity of a run without a window (--headless): vibrations are
// counted, and the quit question is put to the player as the game's own
// dialog between frames, as the window host does, so a scenario can tap
// its buttons. A yes ends the run the way closing the window does.
#include <cstdint>
#include <functional>
#include <vector>

#include "ads/standins/HostActivity.h"

namespace app {

class HeadlessActivity : public HostActivity {
public:
    void vibrate(const std::vector<int64_t>&, int) override { ++vibrations_; }
    void ask_quit(std::function<void(bool)> answer) override { question_ = std::move(answer); }
    void quit() override { quit_requested_ = true; }

    // Between frames: the open question goes into the scene's dialog; a
    // scene without a dialog layer answers no at once.
    void put_question();
    [[nodiscard]] bool quit_requested() const { return quit_requested_; }
    [[nodiscard]] int vibrations() const { return vibrations_; }

private:
    std::function<void(bool)> question_;
    bool quit_requested_ = false;
    int vibrations_ = 0;
};

}  // namespace app
