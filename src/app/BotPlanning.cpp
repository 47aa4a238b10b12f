// The bot making a plan from what it reads ahead.
#include "app/BotUnits.h"

#include "platform/world.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run/MoveAnimation.h"

namespace app {

using namespace bot_unit;

// Gathers the ball, parts and gems in track space, fills a PlanRequest and stores the planner's
// answer in plan_. False means a needed object is gone and plan_ is left as it was; steer() keeps
// the result in have_plan_.
bool Bot::plan_now(zel::World& w, MainView& view, float dt) {
    zel::GameObject* rig = view.m_ballBgObj.get();
    zel::GameObject* track = view.m_trapRoot.get();
    zel::GameObject* model = view.m_ballObj.get();
    MoveAnimation* mover = view.m_ballAni.get();
    if (!rig || !track || !model || !mover) return false;
    auto* sphere = model->get_component_in_children<zel::SphereCollider>(true);
    if (!sphere) return false;

    const zel::Mat4 to_track = glm::inverse(track->transform().world_matrix());
    const zel::Mat4 ball_m = to_track * sphere->transform().world_matrix();
    const zel::Vec3 ball = zel::Vec3(ball_m * zel::Vec4(sphere->center, 1.0f));
    const float ball_angle = angle_deg(ball.x, ball.y);
    // steer() adds this offset to the rig's turn to get the ball's angle without measuring the
    // ball again.
    rig_to_ball_ = wrap180(ball_angle - rig_turn(*rig));
    path_radius_ = std::sqrt(ball.x * ball.x + ball.y * ball.y);
    ball_radius_ = std::fabs(sphere->radius) * max_axis(ball_m);

    // Both calls size grids from path_radius_ and ball_radius_, so those must be set first.
    scan_track(w, view, to_track);
    const double now = w.clock().time;
    refresh_parts(view, to_track, now);

    bot::PlanRequest req;
    req.ball_angle = ball_angle;
    req.ball_z = ball.z;
    req.rig_z = rig->transform().local_position().z;
    req.accumulator = std::max(0.0, w.clock().time - w.clock().fixed_time);
    req.dt = dt;
    req.fixed_step = zel::Time::kFixedStep;
    // m_duration serves as a speed here: the planner multiplies it by the step time to get
    // distance.
    req.speed = mover->m_duration;
    req.next_advance_z = static_cast<float>(view.m_tunnelStartNewZ);
    req.skip = view.m_skipTrap;
    req.skip_max = view.m_skipTrapMax;
    req.speed_step = MainView::kSpeedStep;
    req.speed_limit = MainView::kSpeedRaiseLimit;
    req.advance_length = static_cast<float>(MainView::kTunnelLength);
    // Rounded down twice, so the plan never counts on more turn than whole pixels give: 20.2
    // pixels become 20, and at 0.33 degrees each, 6.6 becomes 6 bins.
    req.turn_bins = static_cast<int>(
        std::floor(MainView::TurnPerPixel() * std::floor(options_.drag_pixels_per_second * dt)));
    if (step_ < no_turn_until_step_) req.first_turn_frame = 1 + static_cast<int>(no_turn_until_step_ - step_);
    // With 0.05 s left and dt 0.02 this gives 4, so checking starts with frame 4's steps.
    if (invincible_until_ > now)
        req.first_checked_frame = 2 + static_cast<int>(std::floor((invincible_until_ - now) / dt));

    // Look as far as the farthest trap seen, within the look-ahead.
    float reach_z = ball.z;
    for (const bot::PlanPart& p : plan_parts_)
        for (const bot::TrapGrid* gr : p.grids)
            if (gr && !gr->empty()) reach_z = std::max(reach_z, p.z_origin + gr->z_end());
    // The nearest gem ahead.
    float gem_z = 1e30f;
    for (auto& [root, seg] : segments_)
        for (auto& gem : seg->gems) {
            zel::Collider* c = gem.get();
            if (!c || !c->participates()) continue;
            const zel::Vec3 at = zel::Vec3(to_track * c->transform().world_matrix() * zel::Vec4(0, 0, 0, 1));
            if (at.z < ball.z + 1.0f || at.z > gem_z) continue;
            gem_z = at.z;
            req.gem_angle = angle_deg(at.x, at.y);
            req.gem_z = at.z;
        }
    // The planner takes the gem at the first step at or past its z, so the look-ahead must run
    // beyond it.
    if (req.gem_angle) reach_z = std::max(reach_z, req.gem_z + 1.0f);
    const float speed = std::max(1.0f, mover->m_duration);
    // At least 8, which also keeps the clamp's bounds below in order.
    const int max_frames = std::max(8, static_cast<int>(options_.look_ahead_seconds / dt));
    if (plan_parts_.empty() && !req.gem_angle) {
        // Nothing ahead: hold the angle until the next reveal.
        plan_ = bot::Plan{};
        plan_.feasible = true;
        plan_.frames = max_frames;
        plan_.target.assign(static_cast<size_t>(max_frames), bot::wrap_bin(static_cast<int>(std::lround(ball_angle))));
        plan_step_ = step_;
        return true;
    }
    // A distance of 33 at speed 16 and dt 0.02 is 103.125 frames, so 104 plus 3 spare.
    const int needed = static_cast<int>(std::ceil((reach_z + 1.0f - ball.z) / speed / dt)) + 3;
    req.frames = std::clamp(needed, 8, max_frames);

    plan_ = planner_.plan(req, plan_parts_);
    // Ties the plan's frame 1 to this step; steer() counts its target index from here.
    plan_step_ = step_;
    return true;
}

}  // namespace app
