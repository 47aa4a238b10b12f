/*
 * Builds the blocked-angle grids of trap volumes and keeps those of regularly placed meshes in a
 * process-wide map. placement_of decides whether a transform is regular, and key_of makes the key
 * that both the cache and the table of pending builds use. build_grids_ahead may start a build on
 * another thread; build_grids later collects it, or builds on the spot, and fills the cache.
 * Boxes, spheres and irregular meshes bypass both maps.
 */
#include "app/BotGridCache.h"

#include <cmath>
#include <future>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

#include "app/BotUnits.h"

namespace app::bot_unit {
namespace {

// Grids of trap meshes, shared by every bot of the process and keyed by
// the mesh's own triangles: every new app builds its content anew, with the
// same shapes.
struct GridKey {
    uint64_t shape;
    size_t triangles;
    // Thousandths held as integers, so tiny float noise seldom splits an entry. The placement's
    // angle and z are left out: volumes that differ only in those share grids.
    int scale, radius, path;
    auto operator<=>(const GridKey&) const = default;
};
constexpr size_t kGridCacheLimit = 512;
std::map<GridKey, std::shared_ptr<const bot::TrapGrid>>& grid_cache() {
    static std::map<GridKey, std::shared_ptr<const bot::TrapGrid>> cache;
    return cache;
}
int quantize(float v) { return static_cast<int>(std::lround(v * 1000.0f)); }

using Grids = std::vector<std::shared_ptr<const bot::TrapGrid>>;
// Builds started ahead, by the key of their first grid.
std::map<GridKey, std::shared_future<Grids>>& ahead() {
    static std::map<GridKey, std::shared_future<Grids>> pending;
    return pending;
}

GridKey key_of(uint64_t shape, const zel::TriangleMesh& mesh, const Placement& pl, float radius, float path_radius) {
    return GridKey{shape, mesh.triangles().size(), quantize(pl.scale), quantize(radius), quantize(path_radius)};
}

bool can_build_ahead() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    static const bool spare = std::thread::hardware_concurrency() >= 2;
    return spare;
#endif
}

}  // namespace

Placement placement_of(const zel::Mat4& t) {
    Placement p;
    const zel::Vec3 c0(t[0]), c1(t[1]), c2(t[2]);
    const float s = glm::length(c0);
    // With no usable scale the default goes back, whose regular is false, so its grids are not
    // cached.
    if (s < 1e-6f) return p;
    const float tol = 1e-3f * s;
    // Regular means three perpendicular columns of equal length, z still along z, the origin on
    // the tube's axis and no mirroring (the cross product test). Length limits grow with the
    // scale: at s = 2, tol is 0.002 and the dot product, which grows with the square, may reach
    // 0.004.
    p.regular = std::fabs(glm::length(c1) - s) < tol && std::fabs(glm::length(c2) - s) < tol &&
                std::fabs(c2.x) < tol && std::fabs(c2.y) < tol && std::fabs(c0.z) < tol && std::fabs(c1.z) < tol &&
                std::fabs(glm::dot(c0, c1)) < tol * s && std::fabs(t[3].x) < 1e-3f && std::fabs(t[3].y) < 1e-3f &&
                glm::dot(glm::cross(c0, c1), c2) > 0;
    p.angle = angle_deg(c0.x, c0.y);
    p.z = t[3].z;
    p.scale = s;
    return p;
}

int build_grids(zel::Collider& c, const zel::Mat4& to_grid, const Placement& pl, float path_radius,
                const std::array<float, 2>& radii, std::shared_ptr<const bot::TrapGrid> (&out)[2]) {
    if (auto* mc = dynamic_cast<zel::MeshCollider*>(&c)) {
        if (!mc->mesh) return 0;
        const std::vector<float> r(radii.begin(), radii.end());
        if (!pl.regular) {
            auto grids = bot::TrapGrid::from_mesh(*mc->mesh, to_grid, path_radius, r, kGridDz);
            for (size_t k = 0; k < 2; ++k) out[k] = grids[k];
            return 2;
        }
        int built = 0;
        const uint64_t shape = mc->mesh->shape_hash();
        std::shared_ptr<const bot::TrapGrid>* slots[2];
        // operator[] adds an empty entry for a missing key. std::map does not move its entries, so
        // the first pointer stays good while the second is looked up.
        for (size_t k = 0; k < 2; ++k) slots[k] = &grid_cache()[key_of(shape, *mc->mesh, pl, radii[k], path_radius)];
        // One missing grid is enough to rebuild both, since from_mesh makes the pair in one go.
        if (!*slots[0] || !*slots[1]) {
            Grids grids;
            auto it = ahead().find(key_of(shape, *mc->mesh, pl, radii[0], path_radius));
            if (it != ahead().end()) {
                // Blocks until the other thread is done; the copy taken here outlives the erased
                // entry.
                grids = it->second.get();
                ahead().erase(it);
            }
            if (grids.size() != 2) grids = bot::TrapGrid::from_mesh(*mc->mesh, to_grid, path_radius, r, kGridDz);
            for (size_t k = 0; k < 2; ++k) *slots[k] = grids[k];
            built = 2;
        }
        for (size_t k = 0; k < 2; ++k) out[k] = *slots[k];
        return built;
    }
    for (size_t k = 0; k < 2; ++k) {
        const bot::GridShape shape{path_radius, radii[k], kGridDz};
        if (auto* bc = dynamic_cast<zel::BoxCollider*>(&c)) {
            zel::Obb box;
            box.center = zel::Vec3(to_grid * zel::Vec4(bc->center, 1.0f));
            for (int a = 0; a < 3; ++a) {
                const zel::Vec3 col(to_grid[a]);
                const float len = glm::length(col);
                zel::Vec3 unit(0);
                unit[a] = 1;
                box.axis[a] = len > 1e-6f ? col / len : unit;
                box.half[a] = std::fabs(bc->size[a]) * 0.5f * len;
            }
            out[k] = bot::TrapGrid::from_box(box, shape);
        } else if (auto* sc = dynamic_cast<zel::SphereCollider*>(&c)) {
            out[k] = bot::TrapGrid::from_sphere(zel::Vec3(to_grid * zel::Vec4(sc->center, 1.0f)),
                                                std::fabs(sc->radius) * max_axis(to_grid), shape);
        }
    }
    return out[0] ? 2 : 0;
}

void build_grids_ahead(zel::Collider& c, const Placement& pl, float path_radius, const std::array<float, 2>& radii) {
    auto* mc = dynamic_cast<zel::MeshCollider*>(&c);
    if (!mc || !mc->mesh || !pl.regular || !can_build_ahead()) return;
    const uint64_t shape = mc->mesh->shape_hash();
    const GridKey first = key_of(shape, *mc->mesh, pl, radii[0], path_radius);
    if (ahead().count(first)) return;
    auto& cache = grid_cache();
    auto a = cache.find(first), b = cache.find(key_of(shape, *mc->mesh, pl, radii[1], path_radius));
    if (a != cache.end() && a->second && b != cache.end() && b->second) return;
    try {
        // The right side runs first, so a failed thread start leaves no entry behind. Captures are
        // by value because the task can outlast this call and its arguments.
        ahead()[first] = std::async(std::launch::async, [mesh = mc->mesh, scale = pl.scale, path_radius, radii] {
                             // Scale alone, as the key holds neither angle nor z.
                             const zel::Mat4 to_grid = glm::scale(zel::Mat4(1.0f), zel::Vec3(scale));
                             return bot::TrapGrid::from_mesh(*mesh, to_grid, path_radius,
                                                             std::vector<float>(radii.begin(), radii.end()), kGridDz);
                         }).share();
    } catch (const std::system_error&) {
        // No thread to be had: build_grids builds them when they are wanted.
    }
}

void trim_grid_cache() {
    // Grids handed out earlier live on through their shared_ptr; only the cache lets go of them.
    if (grid_cache().size() > kGridCacheLimit) grid_cache().clear();
}

}  // namespace app::bot_unit
