// The bot reading the track: its segments, their trap volumes and their grids.
#include "app/BotUnits.h"

#include "app/BotGridCache.h"
#include "platform/world.h"
#include "run/MainView.h"

namespace app {

using namespace bot_unit;

void Bot::scan_track(zel::World&, MainView& view, const zel::Mat4& to_track) {
    const float safe = ball_radius_ + kGridSlack + kPlanMargin, bare = ball_radius_ + kGridSlack;
    for (auto it = segments_.begin(); it != segments_.end();)
        it = it->second->root ? std::next(it) : segments_.erase(it);
    for (const auto& ref : view.m_tunnels) {
        zel::GameObject* root = ref.get();
        if (!root || segments_.count(root)) continue;
        auto seg = std::make_unique<Segment>();
        seg->root.reset(root);
        for (zel::Collider* c : root->get_components_in_children<zel::Collider>(true)) {
            if (c->tag() == "Trap") {
                auto part = std::make_unique<Part>();
                part->collider.reset(c);
                seg->parts.push_back(std::move(part));
                // A segment is seen well before its traps take part: time
                // enough to build a new shape's grids on the side.
                build_grids_ahead(*c, placement_of(to_track * c->transform().world_matrix()), path_radius_,
                                  {safe, bare});
            }
        }
        segments_[root] = std::move(seg);
    }
}

// Builds the grids of a volume the first time it takes part, from its shape
// and its placement then.
bool Bot::refresh_parts(MainView& view, const zel::Mat4& to_track, double) {
    plan_parts_.clear();
    moving_parts_.clear();
    const float safe = ball_radius_ + kGridSlack + kPlanMargin, bare = ball_radius_ + kGridSlack;
    for (auto& [root, seg] : segments_) {
        bool any = false;
        for (auto& part : seg->parts) {
            zel::Collider* c = part->collider.get();
            if (!c || !c->participates()) continue;
            any = true;
            const zel::Mat4 t = part->settled[0] ? zel::Mat4(1.0f) : to_track * c->transform().world_matrix();
            const Placement pl = part->settled[0] ? Placement{} : placement_of(t);
            if (!part->built) {
                part->built = true;
                part->regular = pl.regular;
                const zel::Mat4 to_grid = pl.regular ? glm::scale(zel::Mat4(1.0f), zel::Vec3(pl.scale)) : t;
                stats_.grids_built += build_grids(*c, to_grid, pl, path_radius_, {safe, bare}, part->grids);
                if (pl.regular) part->turn.attach(c->game_object(), root);
                part->turn.observe();
            }
            if (!part->grids[0]) continue;
            bot::PlanPart pp;
            if (part->settled[0]) {
                pp.grids[0] = part->settled[0].get();
                pp.grids[1] = part->settled[1].get();
                pp.z_origin = part->settled_z;
            } else if (part->regular && part->turn.moving()) {
                pp.grids[0] = part->grids[0].get();
                pp.grids[1] = part->grids[1].get();
                pp.z_origin = pl.z;
                pp.angle = pl.angle;
                pp.turn = &part->turn;
                moving_parts_.push_back(part.get());
            } else {
                // Still from now on: turn the grids once to where it stands.
                const int bins = part->regular ? static_cast<int>(std::lround(pl.angle)) : 0;
                for (int k = 0; k < 2; ++k)
                    if (part->grids[k]) part->settled[k] = part->grids[k]->turned(bins);
                part->settled_z = part->regular ? pl.z : 0.0f;
                pp.grids[0] = part->settled[0].get();
                pp.grids[1] = part->settled[1].get();
                pp.z_origin = part->settled_z;
            }
            if (pp.z_origin + pp.grids[0]->z_end() < view.m_ballBgObj->transform().local_position().z - 2.0f) continue;
            plan_parts_.push_back(pp);
        }
        if (any && !seg->revealed) {
            // The reveal places the segment's gem, if it gets one.
            seg->revealed = true;
            if (zel::GameObject* r = seg->root.get())
                for (zel::Collider* c : r->get_components_in_children<zel::Collider>(true))
                    if (c->tag() == "Score") seg->gems.emplace_back(c);
        }
    }
    return true;
}

}  // namespace app
