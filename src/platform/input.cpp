#include "platform/input.h"

namespace zel {

void Input::begin_frame() {
    events_.swap(queued_);
    queued_.clear();
    for (auto& p : pressed_) p = false;
    for (auto& e : queued_keys_) {
        auto i = static_cast<int>(e.key);
        if (e.down && !held_[i]) pressed_[i] = true;
        held_[i] = e.down;
    }
    queued_keys_.clear();
    for (auto& e : events_) {
        pointer_position_ = e.position;
        if (e.type == PointerEvent::Type::Down) pointer_down_ = true;
        if (e.type == PointerEvent::Type::Up) pointer_down_ = false;
    }
}

}  // namespace zel
