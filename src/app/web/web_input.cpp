/*
 * Translates what the browser reports into the game's keys, points and ids. The key, pointer and
 * wheel conversions are stateless. TouchIds holds a finger's slot from down() until up(), and
 * GamepadState remembers the buttons of the previous update(), so that only differences come out;
 * steer() is as fresh as the last update().
 */
#include "app/web/web_input.h"

#include <algorithm>
#include <cmath>

namespace app::web {

std::optional<zel::Key> key_for_code(std::string_view code) {
    using zel::Key;
    struct Entry {
        std::string_view code;
        Key key;
    };
    // The desktop keys; F11 and F12 stay the browser's (its own full screen
    // and tools).
    static constexpr Entry kKeys[] = {
        {"Escape", Key::Escape},       {"BrowserBack", Key::Escape}, {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},    {"ArrowUp", Key::Up},         {"ArrowDown", Key::Down},
        {"KeyA", Key::A},              {"KeyD", Key::D},             {"KeyW", Key::W},
        {"KeyS", Key::S},              {"Space", Key::Space},        {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},   {"Backspace", Key::Backspace}, {"Delete", Key::Delete},
        {"Home", Key::Home},           {"End", Key::End},            {"Tab", Key::Tab},
        {"KeyP", Key::P},              {"Pause", Key::Pause},
    };
    // The match is exact, and several codes may share a key, as Enter and NumpadEnter do.
    for (const Entry& e : kKeys)
        if (e.code == code) return e.key;
    return std::nullopt;
}

zel::Vec2 page_to_screen(double x, double y, zel::Vec2 screen) {
    if (!std::isfinite(x)) x = 0;
    if (!std::isfinite(y)) y = 0;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // On a screen 600 high, y = 50 becomes 550, and y = 700 becomes -100, which is held at 0.
    return {zel::clampf(fx, 0, screen.x), zel::clampf(screen.y - fy, 0, screen.y)};
}

zel::Vec2 wheel_notches(double dx, double dy, unsigned long mode) {
    // A notch scrolls about 100 CSS pixels or 3 lines in the common browsers.
    const double per_notch = mode == 0 ? 100.0 : mode == 1 ? 3.0 : 1.0 / 3.0;
    if (!std::isfinite(dx)) dx = 0;
    if (!std::isfinite(dy)) dy = 0;
    // DOM deltas grow downwards, hence the sign change: dy = 100 in pixels gives -1, one page
    // gives -3.
    return {static_cast<float>(dx / per_notch), static_cast<float>(-dy / per_notch)};
}

std::optional<int> TouchIds::down(long touch) {
    // A repeated down must not take a second slot, since up() would free just the first.
    if (auto id = find(touch)) return id;
    for (int i = 0; i < kSlots; ++i) {
        if (!used_[i]) {
            used_[i] = true;
            touches_[i] = touch;
            return i + 1;
        }
    }
    return std::nullopt;
}

std::optional<int> TouchIds::find(long touch) const {
    // up() leaves the old number in touches_ and fresh slots hold 0, so used_ decides whether a
    // match counts.
    for (int i = 0; i < kSlots; ++i)
        if (used_[i] && touches_[i] == touch) return i + 1;
    return std::nullopt;
}

std::optional<int> TouchIds::up(long touch) {
    auto id = find(touch);
    if (id) used_[*id - 1] = false;
    return id;
}

bool TouchIds::any() const {
    for (bool u : used_)
        if (u) return true;
    return false;
}

std::vector<GamepadState::Change> GamepadState::update(const std::vector<Pad>& pads) {
    using zel::Key;
    // The standard layout's buttons, as keys of their own: the player's
    // bindings say which steer, pause and go back.
    struct Button {
        int index;
        Key key;
    };
    static constexpr Button kMap[] = {{0, Key::PadA},     {1, Key::PadB},      {2, Key::PadX},     {3, Key::PadY},
                                      {4, Key::PadLB},    {5, Key::PadRB},     {8, Key::PadBack},  {9, Key::PadStart},
                                      {12, Key::PadUp},   {13, Key::PadDown},  {14, Key::PadLeft}, {15, Key::PadRight}};
    constexpr float kDeadZone = 0.25f;
    // Starts all released, so a pad gone from the list has its held buttons reported as released.
    std::array<bool, kButtons> now{};
    float stick = 0;
    for (const Pad& p : pads) {
        const float x = std::isfinite(p.stick_x) ? std::clamp(p.stick_x, -1.0f, 1.0f) : 0.0f;
        // The stronger push wins with its sign kept: -0.625 beats 0.5 and is then rescaled to
        // (0.625 - 0.25) / 0.75, giving -0.5.
        if (std::fabs(x) > kDeadZone && std::fabs(x) > std::fabs(stick)) stick = x;
        // A pad of unknown layout still steers, but its buttons are not read.
        if (!p.standard) continue;
        for (int b = 0; b < kButtons; ++b) now[b] = now[b] || p.buttons[b];
    }
    // Past the dead zone the push grows from 0, so a light touch steers lightly.
    if (stick != 0) stick = std::copysign((std::fabs(stick) - kDeadZone) / (1 - kDeadZone), stick);
    std::vector<Change> changes;
    for (const Button& b : kMap)
        if (now[b.index] != held_[b.index]) changes.push_back({b.key, now[b.index]});
    // Must follow the comparison above, or no change would show.
    held_ = now;
    steer_ = stick;
    return changes;
}

}  // namespace app::web
