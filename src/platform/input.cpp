#include "platform/input.h"

#include <algorithm>

namespace zel {

void Input::begin_frame() {
    events_.swap(queued_);
    queued_.clear();
    wheel_.swap(queued_wheel_);
    queued_wheel_.clear();
    text_.swap(queued_text_);
    queued_text_.clear();
    for (auto& p : pressed_) p = false;
    for (auto& p : repeated_) p = false;
    for (auto& p : anew_) p = false;
    // Last frame's pulses let go before this frame's events come in.
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        if (pulse_held_[i]) held_[i] = false;
        pulse_held_[i] = false;
    }
    for (auto& e : queued_keys_) {
        auto i = static_cast<int>(e.key);
        if (e.repeat) {
            // A repeat that comes after the release holds nothing.
            if (held_[i]) repeated_[i] = true;
            continue;
        }
        if (e.down && !held_[i]) {
            pressed_[i] = repeated_[i] = true;
            if (!e.pulse_repeat) anew_[i] = true;
        }
        held_[i] = e.down;
        pulse_held_[i] = e.pulse;
    }
    queued_keys_.clear();
    focus_lost_ = false;
    for (bool f : queued_focus_) {
        if (!f && focused_) focus_lost_ = true;
        focused_ = f;
    }
    queued_focus_.clear();
    for (auto& e : events_) apply_pointer(e);
}

void Input::take_key(Key k) {
    const auto i = static_cast<int>(k);
    pressed_[i] = repeated_[i] = held_[i] = anew_[i] = false;
}

void Input::apply_pointer(const PointerEvent& e) {
    auto held = std::find_if(held_pointers_.begin(), held_pointers_.end(),
                             [&](const HeldPointer& p) { return p.id == e.id; });
    if (held == held_pointers_.end()) {
        if (e.type != PointerEvent::Type::Down) {
            // A hover, or the release of a touch that went down before we
            // saw it: it moves the position only while nothing is held.
            if (held_pointers_.empty()) pointer_position_ = e.position;
            return;
        }
        held_pointers_.push_back({e.id, e.position});
        if (held_pointers_.size() == 1) pointer_position_ = e.position;
        return;
    }
    held->position = e.position;
    const bool steering = held == held_pointers_.begin();
    if (e.type == PointerEvent::Type::Up) held_pointers_.erase(held);
    if (held_pointers_.empty())
        pointer_position_ = e.position;
    else if (steering)
        pointer_position_ = held_pointers_.front().position;
}

}  // namespace zel
