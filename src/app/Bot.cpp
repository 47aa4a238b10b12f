/*
 * Decides once per frame what the bot's hand does: before_frame finishes a pending tap, then picks
 * the run or the menu by scene name, and run_scene picks the wheel, the fail panel, steering or
 * the first touch by what the run screen shows. State about the current run lives in members that
 * are reset when a different MainView appears, so a revive within the same view keeps its counts.
 */
#include "app/Bot.h"

#include "app/BotGridCache.h"
#include "app/BotUnits.h"
#include "content/scenes/RunSceneNames.h"
#include "platform/log.h"
#include "platform/ui/pointer_driver.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run/MoveAnimation.h"

// The bot's jobs, one unit each: the frame and the scenes here; the panels
// (BotPanels.cpp), the steering (BotSteering.cpp), the planning
// (BotPlanning.cpp), reading the track (BotTrack.cpp), the hand
// (BotHand.cpp) and the grid cache (BotGridCache.cpp).
namespace app {

using namespace bot_unit;

Bot::Bot(BotOptions options) : options_(options), hand_(std::make_unique<Hand>()) { trim_grid_cache(); }

Bot::~Bot() = default;

void Bot::trim_grid_cache() { bot_unit::trim_grid_cache(); }

// The planner keeps its own counters, so these three fields are filled in here; whatever stats_
// holds for them is overwritten in the copy.
Bot::Stats Bot::stats() const {
    Stats s = stats_;
    s.plans = planner_.stats().plans;
    s.infeasible_plans = planner_.stats().infeasible;
    s.tight_plans = planner_.stats().tight;
    return s;
}

nlohmann::ordered_json Bot::stats_json() const {
    const Stats s = stats();
    nlohmann::ordered_json j;
    j["games"] = s.games;
    j["crashes"] = s.crashes;
    j["revives"] = s.revives;
    j["wheelSpins"] = s.wheel_spins;
    j["regrips"] = s.regrips;
    j["plans"] = s.plans;
    j["infeasiblePlans"] = s.infeasible_plans;
    j["tightPlans"] = s.tight_plans;
    j["gridsBuilt"] = s.grids_built;
    return j;
}

// ---------------------------------------------------------------------------
// The frame

void Bot::before_frame(zel::World& w, float dt) {
    ++step_;
    // A pending release goes out before the scene is even looked at, so a scene change cannot
    // leave the pointer down. The frame then carries nothing else.
    if (hand_->tap_up) {
        zel::push_pointer_up(w.input(), hand_->tap_pos);
        hand_->tap_up = false;
        hand_->down = false;
        return;
    }
    if (!w.pending_scene().empty()) return;
    const std::string& scene = w.scene_name();
    if (scene == run_scene_names::kScene) {
        MainView* view =
            GameManager::Exists() ? dynamic_cast<MainView*>(GameManager::Instance().m_MainView.get()) : nullptr;
        if (view) run_scene(w, *view, dt);
    } else if (scene == kMenuScene) {
        menu_scene(w);
    }
}

void Bot::run_scene(zel::World& w, MainView& view, float dt) {
    GameManager& g = GameManager::Instance();
    // A different view means a new run. segments_ must go too, as it is keyed by object pointers
    // from the previous track.
    if (view_.get() != &view) {
        view_.reset(&view);
        segments_.clear();
        have_plan_ = false;
        was_running_ = false;
        was_invincible_ = false;
        invincible_until_ = -1;
        crash_seen_ = false;
        seen_at_ = -1;
        revive_tries_ = 0;
        revives_this_run_ = 0;
        revive_asked_ = false;
        wheel_stage_ = 0;
        went_home_ = false;
        last_advance_z_ = -1;
        menu_seen_at_ = -1;
        last_game_tp_ = g.m_gameTp;
        ++stats_.games;
        // Whatever the hand held belonged to the scene before: let go first.
        if (hand_->down) {
            release(w);
            return;
        }
    }
    // These checks depend on their order: the wheel wins over the fail panel, and the panel counts
    // only while the game is stopped. The branches that do not steer clear was_running_, so the
    // next running frame counts as a fresh start.
    if (zel::GameObject* wheel = view.m_winView.get(); shown(wheel)) {
        was_running_ = false;
        on_wheel(w, wheel);
        return;
    }
    if (shown(view.m_faileView) && !g.m_isGameStart) {
        was_running_ = false;
        after_crash(w, view);
        return;
    }
    if (g.m_isGameStart) {
        if (!was_running_) {
            was_running_ = true;
            have_plan_ = false;
            // A start after a seen crash is a revive. The first start of a run finds the flag
            // cleared by the reset above.
            if (crash_seen_) {
                ++stats_.revives;
                ++revives_this_run_;
            }
            crash_seen_ = false;
            seen_at_ = -1;
            revive_tries_ = 0;
            revive_asked_ = false;
        }
        steer(w, view, dt);
        return;
    }
    was_running_ = false;
    if (level_start(w, view)) return;
    // Won: the run screen goes home by itself.
    if (hand_->down) release(w);
}

bool Bot::level_start(zel::World& w, MainView& view) {
    if (!shown(view.m_mainMenuView)) return false;
    const double now = w.clock().time;
    if (seen_at_ < 0) seen_at_ = now;
    // With the default 0.4 seconds, a menu first seen at 10.0 is left alone at 10.3 and pressed at
    // 10.5. A press that fails also clears seen_at_, so the next try waits the full time again.
    if (now - seen_at_ >= options_.reaction_seconds && !hand_->down) {
        // The press starts the level and is the start of the drag.
        if (press_touch_area(w)) no_turn_until_step_ = step_ + 1;
        seen_at_ = -1;
    }
    return true;
}

}  // namespace app
