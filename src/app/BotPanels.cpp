// The bot at the fail panel and the prize wheel.
#include "app/BotUnits.h"

#include "content/panels/Panels.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "screens/FailView.h"
#include "screens/WinView.h"

namespace app {

using namespace bot_unit;

// Works one step per call: let go of a held pointer, wait out the reaction time, then try a
// revive, and failing that either go home or open the wheel.
void Bot::after_crash(zel::World& w, MainView& view) {
    GameManager& g = GameManager::Instance();
    const double now = w.clock().time;
    if (!crash_seen_) {
        crash_seen_ = true;
        ++stats_.crashes;
        seen_at_ = now;
        revive_asked_ = false;
        have_plan_ = false;
    }
    if (hand_->down) {
        release(w);
        return;
    }
    if (now - seen_at_ < options_.reaction_seconds || went_home_) return;
    zel::GameObject* panel = view.m_faileView.get();
    FailView* fail = panel ? panel->get_component<FailView>() : nullptr;
    if (!fail) return;
    // revive_tries_ caps the presses at three and revives_this_run_ is held to the option's limit;
    // once any of these conditions fails, the choice below is made.
    if (g.m_gameTp == 0 && shown(fail->m_saveBtn) && revive_tries_ < 3 && revives_this_run_ < options_.revives) {
        // The video completes a frame or so later; press again only when
        // nothing came of the last press.
        if (!revive_asked_ || now - asked_at_ > 1.5) {
            if (zel::Button* b = fail->m_saveBtn.get(); tap(w, b->game_object())) {
                revive_asked_ = true;
                asked_at_ = now;
                ++revive_tries_;
            }
        }
        // Waiting on a revive also ends here, so home and the wheel stay unpressed meanwhile.
        return;
    }
    bool home = g.m_gameTp != 0 || options_.after_run == BotOptions::AfterRun::Home;
    // Best goes home with a score at or above kWheelAverageWithDouble and tries the wheel below
    // it.
    if (options_.after_run == BotOptions::AfterRun::Best && g.m_gameTp == 0)
        home = g.m_gameScore >= kWheelAverageWithDouble;
    zel::GameObject* entry = find_named(panel, panel_names::kZhuanPanBtn);
    if (!home && !shown(entry)) home = true;
    if (home) {
        if (zel::Button* b = fail->m_backBtn.get(); b && tap(w, b->game_object())) went_home_ = true;
    } else {
        tap(w, entry);
        wheel_stage_ = 0;
        seen_at_ = now;
    }
}

// wheel_stage_ carries the state from call to call: 0 spin, 1 wait for m_isAddEnd and double if
// offered, 2 press home, 3 see whether that worked. Spinning and going home move on only once
// their tap went through; the doubling is optional and does not hold the stage back.
void Bot::on_wheel(zel::World& w, zel::GameObject* wheel) {
    const double now = w.clock().time;
    if (hand_->down) {
        release(w);
        return;
    }
    WinView* view = wheel->get_component<WinView>();
    if (!view) return;
    if (seen_at_ < 0) seen_at_ = now;
    if (now - seen_at_ < options_.reaction_seconds) return;
    switch (wheel_stage_) {
        case 0:
            if (zel::Button* spin = view->m_zhuanBtn.get(); spin && shown(spin->game_object()) &&
                                                           tap(w, spin->game_object())) {
                ++stats_.wheel_spins;
                wheel_stage_ = 1;
            }
            break;
        case 1:
            if (!view->m_isAddEnd) return;
            if (zel::Button* dbl = view->m_dblBtn.get(); dbl && shown(dbl->game_object())) tap(w, dbl->game_object());
            wheel_stage_ = 2;
            // Case 2 waits a full second from here, which covers the 0.75 s of the count-up.
            seen_at_ = now;
            break;
        case 2:
            // The doubled count-up runs for 25 steps of 0.03 s.
            if (now - seen_at_ < 1.0) return;
            if (tap(w, find_named(wheel, panel_names::kHomeBtn))) {
                wheel_stage_ = 3;
                // After more than 2 s the default case returns to 2, whose one-second wait has
                // then passed already, so the next call presses again.
                seen_at_ = now;
            }
            break;
        default:
            // Still here: the press went astray; try again.
            if (now - seen_at_ > 2.0) wheel_stage_ = 2;
            break;
    }
}

}  // namespace app
