#include "app/BotPlanner.h"

#include <algorithm>
#include <cmath>

namespace bot {
namespace {

int round_bin(float degrees) { return wrap_bin(static_cast<int>(std::lround(degrees))); }

}  // namespace

void Planner::foresee(const PlanRequest& req) {
    samples_.clear();
    double acc = req.accumulator;
    float z = req.ball_z, rig = req.rig_z, speed = req.speed, next = req.next_advance_z;
    int skip = req.skip, skip_max = req.skip_max;
    for (int f = 1; f <= req.frames; ++f) {
        acc += req.dt;
        // The world's own rule for how many steps a frame runs.
        while (acc + 1e-7 >= req.fixed_step) {
            acc -= req.fixed_step;
            const float dz = speed * req.fixed_step;
            z += dz;
            rig += dz;
            samples_.push_back({z, f});
        }
        // The frame's update: the track builder's advance and its speed-up.
        if (rig >= next) {
            next += req.advance_length;
            if (++skip >= skip_max) {
                skip = 0;
                ++skip_max;
                if (speed <= req.speed_limit) speed += req.speed_step;
            }
        }
    }
}

void Planner::forecast_turns(const PlanRequest& req, const std::vector<PlanPart>& parts) {
    const size_t per = static_cast<size_t>(req.frames) + 2;
    turns_.assign(parts.size() * per, 0.0f);
    spans_.resize(parts.size());
    for (size_t p = 0; p < parts.size(); ++p) {
        const PlanPart& part = parts[p];
        for (size_t f = 0; f < per; ++f)
            turns_[p * per + f] = part.angle + (part.turn ? part.turn->turn_at(static_cast<int>(f), req.dt) : 0.0f);
        float z0 = 1e30f, z1 = -1e30f;
        for (const TrapGrid* g : part.grids)
            if (g && !g->empty()) {
                z0 = std::min(z0, part.z_origin + g->z_begin());
                z1 = std::max(z1, part.z_origin + g->z_end());
            }
        spans_[p] = {z0 - dz_, z1 + dz_};
    }
}

// The angles clear of every part at every z the sweep passes, each part
// turned as it stands at that point of the step. Turning a set and joining
// sets commute, so a part that does not turn during the step has its rows
// joined first and turned once.
AngleMask Planner::passable(const PlanRequest& req, const std::vector<PlanPart>& parts, int grid, int frame_a,
                            float z_a, int frame_b, float z_b) const {
    if (frame_b < req.first_checked_frame) return AngleMask::full();
    const int n = std::max(1, static_cast<int>(std::ceil((z_b - z_a) / dz_ - 1e-4f)));
    const size_t per = static_cast<size_t>(frames_) + 2;
    AngleMask blocked;
    bool any = false;
    for (size_t p = 0; p < parts.size(); ++p) {
        const Span& span = spans_[p];
        // Only the parts whose rows reach the sweep's z range (widened past
        // any rounding of z).
        if (span.z1 < std::min(z_a, z_b) - 1e-3f || span.z0 > std::max(z_a, z_b) + 1e-3f) continue;
        const TrapGrid* g = parts[p].grids[grid];
        if (!g) continue;
        const float a = turns_[p * per + static_cast<size_t>(frame_a)];
        const float b = turns_[p * per + static_cast<size_t>(frame_b)];
        const bool still = a == b;
        AngleMask rows;
        bool any_row = false;
        for (int i = 1; i <= n; ++i) {
            const float frac = static_cast<float>(i) / static_cast<float>(n);
            const float z = z_a + (z_b - z_a) * frac;
            if (z < span.z0 || z > span.z1) continue;
            const AngleMask* row = g->blocked_at(z - parts[p].z_origin);
            if (!row || row->empty()) continue;  // blocks nothing, however it is turned
            if (still)
                rows |= *row;
            else
                blocked |= row->rotated(static_cast<int>(std::lround(a + (b - a) * frac)));
            any_row = true;
        }
        if (still && any_row) blocked |= rows.rotated(static_cast<int>(std::lround(a)));
        any = any || any_row;
    }
    return any ? blocked.complement() : AngleMask::full();
}

int Planner::budget(const PlanRequest& req, int frame_a, int frame_b) const {
    return std::max(0, frame_b - std::max(frame_a, req.first_turn_frame)) * req.turn_bins;
}

int Planner::carry(const PlanRequest& req, const std::vector<PlanPart>& parts, int grid, size_t from, AngleMask d,
                   int prev_frame, float prev_z) {
    for (size_t s = from; s < samples_.size(); ++s) {
        const Sample& smp = samples_[s];
        const int turn = budget(req, prev_frame, smp.frame);
        const AngleMask g = passable(req, parts, grid, prev_frame, prev_z, smp.frame, smp.z);
        gates_[s] = g;
        if (g.is_full()) {
            d = d.grown(turn);
        } else {
            // Only through angles free over the whole step: the sweep from
            // one to the other then misses every trap, however it slants.
            d &= g;
            for (int k = 0; k < turn; ++k) {
                const AngleMask next = d.grown() & g;
                if (next == d) break;
                d = next;
            }
        }
        reach_[s] = d;
        ++stats_.steps;
        if (d.empty()) return static_cast<int>(s);
        prev_frame = smp.frame;
        prev_z = smp.z;
    }
    return -1;
}

void Planner::read_back(const PlanRequest& req, int last, int last_bin, Plan& out) {
    path_.assign(samples_.size(), -1);
    if (last >= 0) {
        path_[static_cast<size_t>(last)] = last_bin;
        for (int s = last; s > 0; --s) {
            const Sample& smp = samples_[static_cast<size_t>(s)];
            const Sample& before = samples_[static_cast<size_t>(s - 1)];
            const int next = path_[static_cast<size_t>(s)];
            const AngleMask& held = reach_[static_cast<size_t>(s - 1)];
            const AngleMask& g = gates_[static_cast<size_t>(s)];
            const int turn = budget(req, before.frame, smp.frame);
            // The nearest angle the set held from which the arc to the next
            // one is free all through the step.
            int chosen = -1, best = turn + 1;
            for (int sign : {1, -1})
                for (int d = 0; d <= turn && d < best; ++d) {
                    const int b = wrap_bin(next + sign * d);
                    if (!g.test(b)) break;
                    if (held.test(b)) {
                        chosen = b;
                        best = d;
                        break;
                    }
                }
            // The sets were carried the same way, so one is always found;
            // the nearest held angle keeps a path if rounding ever differs.
            if (chosen < 0) chosen = held.nearest(next);
            path_[static_cast<size_t>(s - 1)] = chosen;
        }
    }
    // Frame f's update sets the angle that the steps of frame f + 1 see.
    out.target.assign(static_cast<size_t>(req.frames), -1);
    for (size_t s = 0; s < samples_.size(); ++s)
        if (path_[s] >= 0 && samples_[s].frame >= 2) out.target[static_cast<size_t>(samples_[s].frame - 2)] = path_[s];
    int prev = start_bin_;
    for (size_t f = 0; f < out.target.size(); ++f) {
        if (out.target[f] >= 0) {
            prev = out.target[f];
            continue;
        }
        // No step sees this frame's angle: move towards the next one that
        // does, as far as one frame's drag allows.
        int next = -1;
        for (size_t g = f + 1; g < out.target.size() && next < 0; ++g) next = out.target[g];
        if (next < 0) next = prev;
        const int step = std::clamp(bin_delta(prev, next), -req.turn_bins, req.turn_bins);
        out.target[f] = prev = wrap_bin(prev + step);
    }
}

Plan Planner::plan(const PlanRequest& req, const std::vector<PlanPart>& parts) {
    ++stats_.plans;
    Plan out;
    frames_ = req.frames;
    out.frames = req.frames;
    start_bin_ = round_bin(req.ball_angle);
    dz_ = 0.1f;
    for (const PlanPart& p : parts)
        if (p.grids[0]) {
            dz_ = p.grids[0]->dz();
            break;
        }
    foresee(req);
    forecast_turns(req, parts);
    reach_.assign(samples_.size(), AngleMask::none());
    gates_.assign(samples_.size(), AngleMask::full());
    if (samples_.empty()) {
        out.feasible = true;
        out.target.assign(static_cast<size_t>(req.frames), start_bin_);
        return out;
    }

    int fail = -1;
    int grid = 0;
    for (; grid < 2; ++grid) {
        fail = carry(req, parts, grid, 0, AngleMask::single(start_bin_), 1, req.ball_z);
        if (fail < 0) break;
    }
    const int last = static_cast<int>(samples_.size()) - 1;
    if (fail < 0) {
        out.feasible = true;
        out.margin = grid;
        if (grid == 1) ++stats_.tight;
        int end_bin = reach_[static_cast<size_t>(last)].nearest(start_bin_);
        if (req.gem_angle) {
            // Through the gem if a safe path allows: the set at the gem's
            // step narrowed to its window, carried on to the end again.
            size_t g = 0;
            while (g < samples_.size() && samples_[g].z < req.gem_z) ++g;
            if (g < samples_.size()) {
                const std::vector<AngleMask> kept = reach_;
                const int gem_bin = round_bin(*req.gem_angle);
                AngleMask at = reach_[g] & AngleMask::arc(gem_bin - req.gem_window, gem_bin + req.gem_window);
                bool ok = !at.empty();
                if (ok) {
                    reach_[g] = at;
                    ok = carry(req, parts, grid, g + 1, at, samples_[g].frame, samples_[g].z) < 0;
                }
                if (ok) {
                    out.takes_gem = true;
                    end_bin = reach_[static_cast<size_t>(last)].nearest(start_bin_);
                } else {
                    reach_ = kept;
                }
            }
        }
        read_back(req, last, end_bin, out);
        return out;
    }

    // Nothing passes even with the bare margin: hold on as long as the sets
    // last, in the middle of what is left at the last step that has any.
    ++stats_.infeasible;
    grid = 1;
    out.margin = 1;
    out.fail_frame = samples_[static_cast<size_t>(fail)].frame;
    const int held = fail - 1;
    int end_bin = start_bin_;
    if (held >= 0) {
        const AngleMask& m = reach_[static_cast<size_t>(held)];
        int best = -1, best_half = -1;
        for (int b = 0; b < kBins; ++b) {
            if (!m.test(b)) continue;
            int half = 0;
            const int mid = m.run_middle(b, &half);
            if (half > best_half) {
                best_half = half;
                best = mid;
            }
            b += half;  // skip the rest of this run
        }
        end_bin = best >= 0 ? best : m.nearest(start_bin_);
    }
    read_back(req, held, end_bin, out);
    return out;
}

}  // namespace bot
