// The bot steering the rig along its plan.
#include "app/BotUnits.h"

#include "platform/world.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run/MoveAnimation.h"

namespace app {

using namespace bot_unit;

void Bot::steer(zel::World& w, MainView& view, float dt) {
    GameManager& g = GameManager::Instance();
    const double now = w.clock().time;
    if (!hand_->down) {
        if (press_touch_area(w)) no_turn_until_step_ = step_ + 1;
        have_plan_ = false;
        return;
    }
    if (g.m_isWudi && !was_invincible_) {
        // The revive's timer started in the frame that made the ball
        // invincible, which is the one just gone at the latest.
        invincible_until_ = now + 2.0 - dt;
        have_plan_ = false;
    }
    if (!g.m_isWudi) invincible_until_ = -1;
    was_invincible_ = g.m_isWudi;

    zel::GameObject* rig = view.m_ballBgObj.get();
    if (!rig) return;
    const float ball = rig_turn(*rig) + rig_to_ball_;

    bool replan = !have_plan_;
    if (view.m_tunnelStartNewZ != last_advance_z_) {
        // An advance reveals the traps of one segment; a plain one changes
        // nothing ahead.
        last_advance_z_ = view.m_tunnelStartNewZ;
        if (view.m_tunnels.size() > MainView::kRevealIndex) {
            const zel::GameObject* seg = view.m_tunnels[MainView::kRevealIndex].get();
            if (seg && seg->get_component_in_children<zel::Collider>() != nullptr) replan = true;
        }
    }
    const int idx = static_cast<int>(step_ - plan_step_) + 1;
    if (have_plan_) {
        // Plan again halfway, so that the look-ahead keeps its reach.
        if (idx > plan_.frames / 2) replan = true;
        if (!plan_.feasible) replan = true;
        if (idx >= 2 && step_ > no_turn_until_step_ + 1) {
            const float expected = static_cast<float>(plan_.target_at(idx - 1));
            if (std::fabs(wrap180(expected - ball)) > 0.75f) replan = true;
        }
        // A rotator that started or ended makes its forecast out of date.
        for (Part* part : moving_parts_)
            if (part->turn.observe()) replan = true;
    }
    if (replan) {
        have_plan_ = plan_now(w, view, dt);
        if (!have_plan_) return;
    }
    const int frame = static_cast<int>(step_ - plan_step_) + 1;
    const int target = plan_.target_at(frame);
    const float now_ball = rig_turn(*rig) + rig_to_ball_;
    if (target < 0) return;

    if (!options_.steer) return;
    const int reach = static_cast<int>(std::floor(options_.drag_pixels_per_second * dt));
    int px = static_cast<int>(std::lround(wrap180(static_cast<float>(target) - now_ball) / MainView::TurnPerPixel()));
    px = std::clamp(px, -reach, reach);
    if (step_ < no_turn_until_step_) px = 0;

    // A hand far off centre with nothing to do for a moment lets go, to take
    // hold again in the middle.
    const float width = w.input().screen_size().x;
    const float off = std::fabs(hand_->pos.x - width * 0.5f);
    if (px == 0 && off > width * kRegripOffCentre) {
        bool idle = true;
        for (int f = frame; f < frame + 4 && idle; ++f)
            idle = std::abs(bot::bin_delta(plan_.target_at(f), target)) == 0;
        if (idle) {
            ++stats_.regrips;
            release(w);
            have_plan_ = false;
            return;
        }
    }
    if (px != 0) drag_by(w, px);
}

}  // namespace app
