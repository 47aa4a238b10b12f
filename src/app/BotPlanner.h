#pragma once
// The bot's look-ahead: which angle the ball should hold after each of the
// next frames so that no physics step of the game sees it touch a trap.
//
// The game moves the rig only in fixed physics steps (0.02 s) and turns it
// only in the frame's update, after those steps; each step's contact test
// sweeps the ball from where it was at the step before (relative to each
// volume, so moving traps count) to where it is now. The planner replays
// that timeline: it foresees the steps of every coming frame (from the
// leftover of the step accumulator, the speed and the speed-ups the track
// builder will make), and carries a set of reachable angles from step to
// step. Between two steps the ball may only turn through angles that are
// free at every row (dz apart) the sweep crosses, so that however the sweep
// slants it misses every trap; within those angles the set grows by the turn
// the frames' drags allow. Sets are bit masks, so a step costs a few dozen
// word operations. A path is then read back from the last step, each step
// taking the angle nearest to the one after it that the set held, so the
// ball moves early and then holds still.
//
// Grids come with two margins: the plan uses the wider one, and falls back
// on the bare one (ball radius plus rounding) only when nothing passes with
// it. When even that fails the plan holds on for as long as any angle lasts.
#include <optional>
#include <vector>

#include "app/BotAngleMask.h"
#include "app/BotTrapGrid.h"
#include "app/BotTurnForecast.h"

namespace bot {

// One trap volume as the planner sees it.
struct PlanPart {
    // Grids of the volume in its turning frame: [0] with the full margin,
    // [1] with the bare minimum, tried when nothing passes with the first.
    const TrapGrid* grids[2] = {nullptr, nullptr};
    float z_origin = 0;  // track z of the turning frame's origin
    float angle = 0;     // the turning frame's angle now, degrees
    const TurnForecast* turn = nullptr;  // null: the volume stands still
};

struct PlanRequest {
    float ball_angle = 0;    // degrees, 0 = +x, growing towards +y
    float ball_z = 0;        // track z of the ball centre at the last physics step
    float rig_z = 0;         // the rig's local z, which the track builder watches
    double accumulator = 0;  // game time the physics steps have not covered yet
    float dt = 1.0f / 60;
    float fixed_step = 0.02f;

    // To foresee the speed-ups: the rig's speed and the builder's counters.
    float speed = 16;
    float next_advance_z = 45;
    int skip = 0;
    int skip_max = 10;
    float speed_step = 3;
    float speed_limit = 200;
    float advance_length = 20;

    int turn_bins = 8;  // most one frame's drag turns the ball, in whole degrees
    int first_turn_frame = 1;  // frames before this one cannot turn (the hand is taking hold)
    int frames = 120;   // how far to look, in frames
    // Steps of frames before this one go unchecked: the next frame's steps
    // are past changing, and an invincible ball may pass through anything.
    int first_checked_frame = 2;
    // A gem to pass through when a safe path allows.
    std::optional<float> gem_angle;
    float gem_z = 0;
    int gem_window = 4;  // bins either side of the gem's angle
};

struct Plan {
    bool feasible = false;
    bool takes_gem = false;
    int margin = 0;         // the grid set used: 0 full margin, 1 bare
    int frames = 0;         // frames planned
    int fail_frame = -1;    // infeasible: the first frame whose steps cannot be passed
    std::vector<int> target;  // target[f - 1]: the angle (bin) to hold after frame f's update
    [[nodiscard]] int target_at(int frame) const {
        if (target.empty()) return -1;
        const int i = std::clamp(frame, 1, static_cast<int>(target.size())) - 1;
        return target[static_cast<size_t>(i)];
    }
};

class Planner {
public:
    Plan plan(const PlanRequest& req, const std::vector<PlanPart>& parts);

    // Cumulative figures, for the report.
    struct Stats {
        long plans = 0;
        long infeasible = 0;
        long tight = 0;   // plans that needed the bare margin
        long steps = 0;   // physics steps looked at
    };
    [[nodiscard]] const Stats& stats() const { return stats_; }

private:
    struct Sample {
        float z;
        int frame;
    };
    struct Span {  // a part's z range on the track
        float z0, z1;
    };

    void foresee(const PlanRequest& req);
    void forecast_turns(const PlanRequest& req, const std::vector<PlanPart>& parts);
    // Fills reach_[from..] starting with the set start at (prev_frame,
    // prev_z); returns the first step whose set is empty, or -1.
    int carry(const PlanRequest& req, const std::vector<PlanPart>& parts, int grid, size_t from, AngleMask start,
              int prev_frame, float prev_z);
    // The angles free over the whole sweep from one step to the next.
    [[nodiscard]] AngleMask passable(const PlanRequest& req, const std::vector<PlanPart>& parts, int grid,
                                     int frame_a, float z_a, int frame_b, float z_b) const;
    [[nodiscard]] int budget(const PlanRequest& req, int frame_a, int frame_b) const;
    void read_back(const PlanRequest& req, int last, int last_bin, Plan& out);

    std::vector<Sample> samples_;
    std::vector<AngleMask> reach_;
    std::vector<AngleMask> gates_;  // gates_[s]: the angles free all through the sweep into step s
    std::vector<int> path_;
    std::vector<float> turns_;  // per part, per frame 0..frames+1: degrees turned from now
    std::vector<Span> spans_;
    int frames_ = 0;
    int start_bin_ = 0;
    float dz_ = 0.1f;
    Stats stats_;
};

}  // namespace bot
