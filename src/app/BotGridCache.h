#pragma once
// The grids of the trap volumes the bot reads, shared by every bot of the
// process. Main thread only: the cache has no lock, and the bots of one
// process play on its main thread, one world at a time. Only the building
// ahead runs elsewhere, on nothing but its own copy of the mesh.
#include <array>
#include <memory>

#include "app/BotTrapGrid.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace app::bot_unit {

// A trap volume's placement on the track: turned about the tube's axis,
// moved along it and scaled evenly, and nothing else.
struct Placement {
    bool regular = false;
    float angle = 0;  // degrees
    float z = 0;
    float scale = 1;
};
Placement placement_of(const zel::Mat4& t);

// The grids of one trap volume, for each test radius: from the cache when
// the volume is a mesh placed the regular way, else built for it alone.
// Returns how many grids were built.
int build_grids(zel::Collider& c, const zel::Mat4& to_grid, const Placement& pl, float path_radius,
                const std::array<float, 2>& radii, std::shared_ptr<const bot::TrapGrid> (&out)[2]);

// Starts building, on a thread of its own, the grids that build_grids will
// want for this volume once it takes part, when the machine has a core to
// spare and the volume's shape is not in the cache yet. build_grids then
// takes the result, waiting for it if need be: the grids are the same as
// if it had built them itself.
void build_grids_ahead(zel::Collider& c, const Placement& pl, float path_radius, const std::array<float, 2>& radii);

// Empties the cache once it has grown past its limit.
void trim_grid_cache();

}  // namespace app::bot_unit
