#include "app/BotGridCache.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <link.h>
#include <unistd.h>
#endif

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

GridKey key_of(uint64_t shape, const zel::TriangleMesh& mesh, const Placement& pl, float radius, float path_radius) {
    return GridKey{shape, mesh.triangles().size(), quantize(pl.scale), quantize(radius), quantize(path_radius)};
}

// ---- The grid store ------------------------------------------------------
// Grids outlive the process in the user's cache folder, so that a run needs
// not build again what the run before it built: the file holds the grids
// bit for bit, with the key they were built for, under the build id of the
// program that built them (another build may build them otherwise, and its
// grids are passed by). Anything in the file that does not read back whole
// is passed by too, and the grids are built as if there were no file.

constexpr char kStoreMagic[8] = {'Z', 'T', 'G', 'R', 'I', 'D', 'S', '2'};

// What a grid is built from, exactly: the process's own cache rounds the
// scale and radii, but two processes may first meet a shape at scales a
// rounding apart, and each must build the grid its own first sight gives.
struct ExactKey {
    uint64_t shape = 0, triangles = 0;
    uint32_t scale = 0, radius = 0, path = 0, dz = 0;
    auto operator<=>(const ExactKey&) const = default;
};
uint32_t bits_of(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
ExactKey exact_key(uint64_t shape, const zel::TriangleMesh& mesh, float scale, float radius, float path_radius) {
    return {shape, mesh.triangles().size(), bits_of(scale), bits_of(radius), bits_of(path_radius), bits_of(kGridDz)};
}

// Builds started ahead (or taken from the store ahead), by the key of their
// first grid, with what they were built from.
struct Ahead {
    std::shared_future<Grids> grids;
    std::array<ExactKey, 2> from;
};
std::map<GridKey, Ahead>& ahead() {
    static std::map<GridKey, Ahead> pending;
    return pending;
}
constexpr uint32_t kMaxStoredGrids = 1024;  // some 10 MB at most

#if !defined(__EMSCRIPTEN__)
// The GNU build id of the program itself: a digest of everything linked in.
int note_of_main(dl_phdr_info* info, size_t, void* data) {
    auto& id = *static_cast<std::string*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) n;
            std::memcpy(&n, p, sizeof n);
            const char* name = p + sizeof n;
            const char* desc = name + ((n.n_namesz + 3) & ~3u);
            const char* next = desc + ((n.n_descsz + 3) & ~3u);
            if (next > end) break;
            if (n.n_type == NT_GNU_BUILD_ID && n.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                id.assign(desc, n.n_descsz);
                return 1;
            }
            p = next;
        }
    }
    return 1;  // the first object is the program; the libraries do not count
}
#endif

std::string program_build_id() {
    std::string id;
#if !defined(__EMSCRIPTEN__)
    dl_iterate_phdr(note_of_main, &id);
#endif
    return id;
}

std::filesystem::path store_path() {
#if defined(__EMSCRIPTEN__)
    return {};
#else
    if (const char* off = std::getenv("ZELVRIN_GRID_STORE"); off && std::string_view(off) == "off") return {};
    std::filesystem::path base;
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && x[0] == '/')
        base = x;
    else if (const char* h = std::getenv("HOME"); h && h[0] == '/')
        base = std::filesystem::path(h) / ".cache";
    else
        return {};
    return base / "zelvrin" / "trap-grids.bin";
#endif
}

struct GridStore {
    bool loaded = false;
    std::filesystem::path path;
    std::string build_id;
    std::map<ExactKey, std::shared_ptr<const bot::TrapGrid>> grids;

    void load() {
        if (loaded) return;
        loaded = true;
        build_id = program_build_id();
        if (build_id.empty()) return;
        path = store_path();
        if (path.empty()) return;
        std::ifstream in(path, std::ios::binary);
        if (!in) return;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string all = std::move(bytes).str();
        std::string_view at = all;
        auto take = [&at](void* v, size_t n) {
            if (at.size() < n) return false;
            std::memcpy(v, at.data(), n);
            at.remove_prefix(n);
            return true;
        };
        char magic[sizeof kStoreMagic];
        uint32_t id_size = 0, count = 0;
        if (!take(magic, sizeof magic) || std::memcmp(magic, kStoreMagic, sizeof magic) != 0) return;
        if (!take(&id_size, sizeof id_size) || id_size != build_id.size() || at.size() < id_size ||
            at.substr(0, id_size) != build_id)
            return;
        at.remove_prefix(id_size);
        if (!take(&count, sizeof count) || count > kMaxStoredGrids) return;
        std::map<ExactKey, std::shared_ptr<const bot::TrapGrid>> read;
        for (uint32_t i = 0; i < count; ++i) {
            ExactKey k{};
            uint32_t q[4];
            if (!take(&k.shape, sizeof k.shape) || !take(&k.triangles, sizeof k.triangles) || !take(q, sizeof q))
                return;
            k.scale = q[0];
            k.radius = q[1];
            k.path = q[2];
            k.dz = q[3];
            auto g = bot::TrapGrid::read_from(at);
            if (!g) return;
            read[k] = std::move(g);
        }
        if (!at.empty()) return;
        grids = std::move(read);
    }

    std::shared_ptr<const bot::TrapGrid> find(const ExactKey& k) {
        load();
        auto it = grids.find(k);
        return it == grids.end() ? nullptr : it->second;
    }

    // False when there is no store or it is full.
    bool keep(const ExactKey& k, std::shared_ptr<const bot::TrapGrid> g) {
        load();
        if (path.empty() || !g || grids.size() >= kMaxStoredGrids) return false;
        grids[k] = std::move(g);
        return true;
    }

    // Written whole beside the file and renamed over it: a reader sees the
    // old file or the new one, never half of one. A cache, so no sync: a
    // file lost or torn by a crash is only built again.
    void save() const {
        std::string out(kStoreMagic, sizeof kStoreMagic);
        auto put = [&out](const void* v, size_t n) { out.append(static_cast<const char*>(v), n); };
        const auto id_size = static_cast<uint32_t>(build_id.size());
        const auto count = static_cast<uint32_t>(grids.size());
        put(&id_size, sizeof id_size);
        out += build_id;
        put(&count, sizeof count);
        for (const auto& [key, grid] : grids) {
            const uint32_t q[4] = {key.scale, key.radius, key.path, key.dz};
            put(&key.shape, sizeof key.shape);
            put(&key.triangles, sizeof key.triangles);
            put(q, sizeof q);
            grid->append_to(out);
        }
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::filesystem::path tmp = path;
#if !defined(__EMSCRIPTEN__)
        tmp += ".tmp" + std::to_string(::getpid());
#endif
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            if (!f) return;
            f.write(out.data(), static_cast<std::streamsize>(out.size()));
            if (!f.flush()) {
                f.close();
                std::filesystem::remove(tmp, ec);
                return;
            }
        }
        std::filesystem::rename(tmp, path, ec);
        if (ec) std::filesystem::remove(tmp, ec);
    }
};

GridStore& grid_store() {
    static GridStore store;
    return store;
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
        for (size_t k = 0; k < 2; ++k) slots[k] = &grid_cache()[key_of(shape, *mc->mesh, pl, radii[k], path_radius)];
        if (!*slots[0] || !*slots[1]) {
            std::array<ExactKey, 2> keys = {exact_key(shape, *mc->mesh, pl.scale, radii[0], path_radius),
                                            exact_key(shape, *mc->mesh, pl.scale, radii[1], path_radius)};
            Grids grids;
            auto it = ahead().find(key_of(shape, *mc->mesh, pl, radii[0], path_radius));
            if (it != ahead().end()) {
                grids = it->second.grids.get();
                keys = it->second.from;
                ahead().erase(it);
            }
            if (grids.size() != 2) {
                auto a = grid_store().find(keys[0]), b = grid_store().find(keys[1]);
                if (a && b) grids = {a, b};
            }
            if (grids.size() != 2) grids = bot::TrapGrid::from_mesh(*mc->mesh, to_grid, path_radius, r, kGridDz);
            bool kept = false;
            for (size_t k = 0; k < 2; ++k) {
                *slots[k] = grids[k];
                if (grid_store().find(keys[k]) != grids[k]) kept |= grid_store().keep(keys[k], grids[k]);
            }
            if (kept) grid_store().save();
            // Counted as built whatever the source: the process had not had them.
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
    const std::array<ExactKey, 2> from = {exact_key(shape, *mc->mesh, pl.scale, radii[0], path_radius),
                                          exact_key(shape, *mc->mesh, pl.scale, radii[1], path_radius)};
    auto stored_a = grid_store().find(from[0]), stored_b = grid_store().find(from[1]);
    if (stored_a && stored_b) {
        // Kept by a run before: taken now, as a build started now would be.
        std::promise<Grids> ready;
        ready.set_value({stored_a, stored_b});
        ahead()[first] = {ready.get_future().share(), from};
        return;
    }
    try {
        ahead()[first].from = from;
        ahead()[first].grids = std::async(std::launch::async, [mesh = mc->mesh, scale = pl.scale, path_radius, radii] {
                             const zel::Mat4 to_grid = glm::scale(zel::Mat4(1.0f), zel::Vec3(scale));
                             return bot::TrapGrid::from_mesh(*mesh, to_grid, path_radius,
                                                             std::vector<float>(radii.begin(), radii.end()), kGridDz);
                         }).share();
    } catch (const std::system_error&) {
        // No thread to be had: build_grids builds them when they are wanted.
        ahead().erase(first);
    }
}

void trim_grid_cache() {
    // Grids handed out earlier live on through their shared_ptr; only the cache lets go of them.
    if (grid_cache().size() > kGridCacheLimit) grid_cache().clear();
}

}  // namespace app::bot_unit
