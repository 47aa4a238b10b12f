#include "app/BotMenu.h"

#include "app/ScenarioRunner.h"
#include "platform/object.h"
#include "platform/world.h"

namespace app::bot {
namespace {

// From the top of the menu's stack down: a dialog over a page over the menu.
constexpr const char* kClosers[] = {
    "TipsDialog/close", "Help/Close", "SkinInfo/Close", "BallInfo/Sure",
    "Settings/Back",    "Shop/Back",  "Levels/Back",
};
constexpr const char* kStart = "StartButton";

}  // namespace

MenuMove next_menu_move(zel::World& w) {
    MenuMove move;
    for (const char* name : kClosers) {
        const NameLookup found = find_by_name(w, name);
        if (found.active.size() != 1) continue;
        std::string why;
        if (reachable_centre(w, found.object, &why)) {
            move.control = found.object;
            return move;
        }
        // A page still opening or closing lies over its own button for a moment.
        move.waiting_for = why;
        return move;
    }
    const NameLookup start = find_by_name(w, kStart);
    if (start.active.size() != 1) {
        move.waiting_for = start.active.empty() ? "the menu shows no StartButton" : "the menu shows several StartButtons";
        return move;
    }
    std::string why;
    if (!reachable_centre(w, start.object, &why)) {
        move.waiting_for = why;
        return move;
    }
    move.control = start.object;
    move.starts_run = true;
    return move;
}

}  // namespace app::bot
