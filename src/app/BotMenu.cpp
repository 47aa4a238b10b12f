#include "app/BotMenu.h"

#include "app/BotUnits.h"
#include "app/ScenarioRunner.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "run/MainView.h"  // the bot keeps a reference to the run screen

namespace bot {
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
        const app::NameLookup found = app::find_by_name(w, name);
        if (found.active.size() != 1) continue;
        std::string why;
        if (app::reachable_centre(w, found.object, &why)) {
            move.control = found.object;
            return move;
        }
        // A page still opening or closing lies over its own button for a moment.
        move.waiting_for = why;
        return move;
    }
    const app::NameLookup start = app::find_by_name(w, kStart);
    if (start.active.size() != 1) {
        move.waiting_for = start.active.empty() ? "the menu shows no StartButton" : "the menu shows several StartButtons";
        return move;
    }
    std::string why;
    if (!app::reachable_centre(w, start.object, &why)) {
        move.waiting_for = why;
        return move;
    }
    move.control = start.object;
    move.starts_run = true;
    return move;
}

}  // namespace bot

namespace app {

void Bot::menu_scene(zel::World& w) {
    view_.reset();
    // After a level the menu is left to the player: only endless runs repeat.
    if (!options_.replay || last_game_tp_ > 0 || !GameManager::Exists() || hand_->down) return;
    const double now = w.clock().time;
    if (menu_seen_at_ < 0) menu_seen_at_ = now;
    if (now - menu_seen_at_ < options_.reaction_seconds) return;
    const bot::MenuMove move = bot::next_menu_move(w);
    if (!move.control) {
        if (move.waiting_for != menu_waiting_for_) zel::log::info("bot: waiting on the menu: " + move.waiting_for);
        menu_waiting_for_ = move.waiting_for;
        return;
    }
    menu_waiting_for_.clear();
    if (!tap(w, move.control)) return;
    if (move.starts_run) zel::log::info("bot: another endless run, from the start button");
    // The bars slide away before the run begins; a second press meanwhile
    // would start a second run, so the next look comes well after.
    menu_seen_at_ = move.starts_run ? now + 3.0 : now;
}

}  // namespace app
