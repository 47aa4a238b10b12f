#pragma once
// The window's host activity: the vibrations and the quit question the game
// sends through the ads bridge ("StartShock", "doback"). A vibration rumbles
// the controllers when one is connected, else it shakes the camera a little;
// the quit question is put to the player by the host between frames, never
// from inside a component's update.
#include <cstdint>
#include <functional>
#include <vector>

#include "ads/standins/HostActivity.h"
#include "platform/math.h"

namespace app::window {

class Controllers;

// A vibration pattern (off, on, off, on ... milliseconds) as the on-pulses
// it makes, each from its start; pulses of 0 ms and negative times drop out.
struct Pulse {
    int64_t start_ms = 0;
    int64_t length_ms = 0;
    friend bool operator==(const Pulse&, const Pulse&) = default;
};
std::vector<Pulse> pulses_from_pattern(const std::vector<int64_t>& pattern);

// A short shake of the main camera: an offset that dies away over its time.
class CameraShake {
public:
    // The shortest shake, so that a 20 ms buzz still shows.
    static constexpr double kShortest = 0.12;
    static constexpr float kAmplitude = 0.06f;  // world units

    void start(double now, double seconds);
    bool active(double now) const { return now < until_; }
    // Zero outside a shake.
    zel::Vec3 offset(double now) const;

private:
    double from_ = 0, until_ = 0;
};

class WindowActivity : public HostActivity {
public:
    // Both outlive the activity.
    WindowActivity(Controllers& controllers, CameraShake& shake);

    void vibrate(const std::vector<int64_t>& pattern, int repeat) override;
    void ask_quit(std::function<void(bool)> answer) override;
    void quit() override { quit_requested_ = true; }

    // Host side, once a frame with the host's clock: starts the pulses that
    // are due.
    void update(double now);
    // The open question's answer, handed over once; null when none is open.
    std::function<void(bool)> take_question();
    bool quit_requested() const { return quit_requested_; }
    size_t pending_pulses() const { return pulses_.size(); }

private:
    Controllers& controllers_;
    CameraShake& shake_;
    double now_ = 0;
    struct Due {
        double at;
        int64_t length_ms;
    };
    std::vector<Due> pulses_;
    std::function<void(bool)> question_;
    bool quit_requested_ = false;
};

}  // namespace app::window
