#pragma once
// The bot's way across the main menu, by the controls' published names (the
// README's list, which scripts use too): whatever lies over the start button
// is closed first, the top one first (the quit question, the help pages, a
// shop panel, a page), then the start button is pressed. Nothing here
// starts a run any other way: if the menu has no start button to press, the
// bot waits, and says why once.
#include <string>

namespace zel {
class GameObject;
class World;
}  // namespace zel

namespace bot {

struct MenuMove {
    const zel::GameObject* control = nullptr;  // to tap now; null: nothing can be pressed yet
    bool starts_run = false;                   // it is the start button
    std::string waiting_for;                   // with no control: what is in the way
};

MenuMove next_menu_move(zel::World& w);

}  // namespace bot
