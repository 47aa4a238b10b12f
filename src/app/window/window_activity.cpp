#include "app/window/window_activity.h"

#include "progress/Options.h"

#include <algorithm>
#include <cmath>

#include "app/window/controllers.h"

namespace app::window {

std::vector<Pulse> pulses_from_pattern(const std::vector<int64_t>& pattern) {
    std::vector<Pulse> out;
    int64_t t = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Negative times count as 0, so t never runs backwards. The pattern 0, 100, 50, 200 gives
        // pulses at 0 for 100 ms and at 150 for 200 ms.
        const int64_t ms = std::max<int64_t>(pattern[i], 0);
        if (i % 2 == 1 && ms > 0) out.push_back({t, ms});
        t += ms;
    }
    return out;
}

void CameraShake::start(double now, double seconds) {
    const double end = now + std::max(seconds, kShortest);
    // A shake during a shake stretches it rather than restarting the swing.
    if (active(now)) {
        until_ = std::max(until_, end);
        return;
    }
    from_ = now;
    until_ = end;
}

zel::Vec3 CameraShake::offset(double now) const {
    // Past this line now lies between from_ and until_, so the span is above zero and the fade
    // runs from 1 down towards 0.
    if (!active(now) || now < from_) return {0, 0, 0};
    const double span = until_ - from_;
    const float fade = static_cast<float>(1.0 - (now - from_) / span);
    const double t = now - from_;
    // Two unrelated quick swings, so the camera wobbles rather than slides.
    const float x = static_cast<float>(std::sin(t * 97.0));
    const float y = static_cast<float>(std::cos(t * 71.0 + 1.3));
    return zel::Vec3{x, y, 0} * (kAmplitude * fade);
}

WindowActivity::WindowActivity(Controllers& controllers, CameraShake& shake)
    : controllers_(controllers), shake_(shake) {}

void WindowActivity::vibrate(const std::vector<int64_t>& pattern, int /*repeat*/) {
    // The bridge has already cut repeats and overlong pulses.
    for (const Pulse& p : pulses_from_pattern(pattern)) pulses_.push_back({now_ + p.start_ms / 1000.0, p.length_ms});
}

void WindowActivity::ask_quit(std::function<void(bool)> answer) { question_ = std::move(answer); }

void WindowActivity::update(double now) {
    now_ = now;
    auto due = std::stable_partition(pulses_.begin(), pulses_.end(), [&](const Due& d) { return d.at > now; });
    for (auto it = due; it != pulses_.end(); ++it) {
        // With reduced motion the camera stays still: a controller's rumble is all.
        if (!controllers_.rumble(static_cast<uint32_t>(it->length_ms)) && !Options::ReducedMotion())
            shake_.start(now, it->length_ms / 1000.0);
    }
    pulses_.erase(due, pulses_.end());
}

std::function<void(bool)> WindowActivity::take_question() {
    auto q = std::move(question_);
    // A moved-from std::function may still hold something, so it is cleared to keep a question
    // from being handed over twice.
    question_ = nullptr;
    return q;
}

}  // namespace app::window
