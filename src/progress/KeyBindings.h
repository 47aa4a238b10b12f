#pragma once
// Which keys steer, pause and go back. Stored under a key of its own
// ("KeyBindings", beside the profile) as action -> key names, written at
// once on each change. An action has one or more keys and no key serves two
// actions: a binding that would take another action's key is refused, and
// says whose it is. A controller's buttons are keys of their own
// (zel::Key::PadA...), bound apart from the keyboard: a key replaces an
// action's keys, a button its buttons. Keys and buttons the menus move and
// press by (the arrows up and down, Space, Enter, the d-pad up and down, A)
// and the window's own (F11, F12) cannot be bound. A text stored before the
// buttons could be bound gives them their defaults.
//
// A stored text that does not parse, or binds a key twice, reads as the
// defaults for what it cannot use. Main thread only.
#include <string>
#include <vector>

#include "platform/input.h"

namespace KeyBindings {

enum class Action { SteerLeft, SteerRight, Pause, Back };
inline constexpr Action kActions[] = {Action::SteerLeft, Action::SteerRight, Action::Pause, Action::Back};
inline constexpr const char* kStoreKey = "KeyBindings";

[[nodiscard]] const std::vector<zel::Key>& Keys(Action a);
[[nodiscard]] const std::vector<zel::Key>& Defaults(Action a);
[[nodiscard]] bool Held(const zel::Input& in, Action a);
[[nodiscard]] bool Pressed(const zel::Input& in, Action a);

// The key k for a alone. False, changing nothing, when k cannot be bound or
// serves another action (then *owner, when given, names it).
bool Bind(Action a, zel::Key k, Action* owner = nullptr);
// Every action back to its default keys.
void Reset();
[[nodiscard]] bool Bindable(zel::Key k);

// "Left", "A", "Escape": a key as the player reads it; "Left, A" for an action.
[[nodiscard]] std::string KeyName(zel::Key k);
// The key's name in the store ("Left", "PadX"), whatever the language.
[[nodiscard]] std::string StoreKeyName(zel::Key k);
[[nodiscard]] std::string Describe(Action a);
// The action's name in the store ("SteerLeft").
[[nodiscard]] const char* StoreName(Action a);

}  // namespace KeyBindings
