// What the bot reads the track with: the angle sets and the trap grids,
// checked against the same contact rule the physics uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/BotAngleMask.h"
#include "app/BotGridCache.h"
#include "app/BotUnits.h"
#include "app/BotTrapGrid.h"
#include "platform/physics_geometry.h"
#include "platform/scene/mesh.h"
#include "platform/world.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

using bot::AngleMask;

std::vector<int> bins_of(const AngleMask& m) {
    std::vector<int> out;
    for (int b = 0; b < bot::kBins; ++b)
        if (m.test(b)) out.push_back(b);
    return out;
}

TEST(RunBotAngles, TurnsAndGrowthWrapRoundTheTube) {
    // Word edges are at 64, 128, ... and the ring closes between 359 and 0.
    for (int from : {0, 1, 63, 64, 127, 300, 359})
        for (int by : {1, 20, 63, 64, 65, 200, 359, -1, -20, -63, -64, -361})
            EXPECT_EQ(bins_of(AngleMask::single(from).rotated(by)), std::vector<int>{bot::wrap_bin(from + by)})
                << from << " by " << by;
    EXPECT_EQ(bins_of(AngleMask::single(0).grown()), (std::vector<int>{0, 1, 359}));
    EXPECT_EQ(bins_of(AngleMask::single(359).grown(3)), (std::vector<int>{0, 1, 2, 356, 357, 358, 359}));
    EXPECT_EQ(bins_of(AngleMask::single(64).grown(2)), (std::vector<int>{62, 63, 64, 65, 66}));
    EXPECT_TRUE(AngleMask::single(10).grown(180).is_full());
    EXPECT_EQ(AngleMask::arc(350, 10).count(), 21);
    EXPECT_EQ(AngleMask::full().count(), 360);
    EXPECT_TRUE(AngleMask::full().complement().empty());
    EXPECT_EQ((AngleMask::arc(0, 99) & AngleMask::arc(50, 149)).count(), 50);
}

TEST(RunBotAngles, NearestAndRunMiddle) {
    const AngleMask two = AngleMask::single(10) | AngleMask::single(350);
    EXPECT_EQ(two.nearest(0, 1), 10);
    EXPECT_EQ(two.nearest(0, -1), 350);
    EXPECT_EQ(two.nearest(200), 350);
    EXPECT_EQ(AngleMask::none().nearest(5), -1);
    int half = 0;
    EXPECT_EQ(AngleMask::arc(340, 20).run_middle(355, &half), 0);
    EXPECT_EQ(half, 20);
    EXPECT_EQ(AngleMask::arc(340, 20).run_middle(100), -1);
    EXPECT_EQ(bot::bin_delta(350, 10), 20);
    EXPECT_EQ(bot::bin_delta(10, 350), -20);
}

// Cell by cell, the grid must say what the contact rule says: a ball centre
// within the test radius of the volume's surface, or inside it.
void expect_grid_matches(const bot::TrapGrid& g, const zel::Obb& box, float path_radius, float r) {
    ASSERT_FALSE(g.empty());
    size_t wrong = 0, blocked = 0;
    for (size_t i = 0; i < g.row_count(); ++i) {
        const float z = g.z_begin() + g.dz() * static_cast<float>(i);
        for (int b = 0; b < bot::kBins; ++b) {
            const float a = static_cast<float>(b) * 3.14159265f / 180.0f;
            const zel::Vec3 p{path_radius * std::cos(a), path_radius * std::sin(a), z};
            const zel::Vec3 q = zel::geom::to_box_space(box, p);
            const bool touches = zel::geom::segment_aabb_dist2(q, q, box.half) <= r * r;
            blocked += touches;
            if (touches != g.row(i).test(b)) ++wrong;
        }
    }
    EXPECT_GT(blocked, 0u);
    // Cells exactly on the radius may round either way.
    EXPECT_LE(wrong, blocked / 200) << wrong << " of " << blocked;
}

TEST(RunBotGrid, MeshGridsMatchTheContactRuleOnTheSurfaceAndInside) {
    struct Case {
        const char* what;
        zel::Vec3 center, size;
        float turn;  // degrees about z
    };
    const Case cases[] = {
        {"a thin plate across the ball's path", {0, -3.5f, 5}, {1.5f, 1.0f, 0.3f}, 0},
        {"a block thick enough to hold the ball inside", {0, -3.5f, 5}, {3.0f, 2.2f, 2.4f}, 0},
        {"a bar turned across the angle zero", {3.5f, 0, 2}, {0.6f, 3.0f, 0.6f}, 30},
        {"a beam through the axis", {0, 0, 1}, {9.0f, 0.6f, 0.6f}, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mesh = zel::Mesh::box(c.size);
        auto tris = zel::TriangleMesh::from_indexed(mesh->positions, mesh->indices);
        ASSERT_TRUE(tris && tris->closed());
        const zel::Mat4 place = glm::translate(zel::Mat4(1.0f), c.center) *
                                glm::rotate(zel::Mat4(1.0f), glm::radians(c.turn), zel::Vec3(0, 0, 1));
        const auto grids = bot::TrapGrid::from_mesh(*tris, place, 3.5f, {0.62f, 0.5f});
        ASSERT_EQ(grids.size(), 2u);
        zel::Obb box;
        box.center = c.center;
        for (int k = 0; k < 3; ++k) box.axis[k] = glm::normalize(zel::Vec3(place[k]));
        box.half = c.size * 0.5f;
        expect_grid_matches(*grids[0], box, 3.5f, 0.62f);
        expect_grid_matches(*grids[1], box, 3.5f, 0.5f);
        EXPECT_GT(grids[0]->marked_cells(), grids[1]->marked_cells());
        // Turning a settled grid moves every cell by the same angle.
        const auto turned = grids[1]->turned(90);
        for (size_t i = 0; i < grids[1]->row_count(); ++i)
            EXPECT_EQ(turned->row(i), grids[1]->row(i).rotated(90));
    }
}

// Grids built ahead on another thread are the ones build_grids would have
// built itself, and it takes them instead of building again.
TEST(RunBotGrid, GridsBuiltAheadAreTheSameAsGridsBuiltWhenWanted) {
    zel::World w;
    auto* go = zel::GameObject::create("trap");
    auto* collider = go->add_component<zel::MeshCollider>();
    auto mesh = zel::Mesh::box({1.3f, 0.7f, 0.9f});  // a shape of this test's own, not in the cache
    collider->mesh = zel::TriangleMesh::from_indexed(mesh->positions, mesh->indices);
    ASSERT_TRUE(collider->mesh);
    app::bot_unit::Placement pl;
    pl.regular = true;
    pl.scale = 1.5f;
    const std::array<float, 2> radii{0.7f, 0.55f};
    const zel::Mat4 to_grid = glm::scale(zel::Mat4(1.0f), zel::Vec3(pl.scale));
    const auto direct = bot::TrapGrid::from_mesh(*collider->mesh, to_grid, 3.5f, {radii[0], radii[1]},
                                                 app::bot_unit::kGridDz);

    app::bot_unit::build_grids_ahead(*collider, pl, 3.5f, radii);
    std::shared_ptr<const bot::TrapGrid> out[2];
    EXPECT_EQ(app::bot_unit::build_grids(*collider, to_grid, pl, 3.5f, radii, out), 2);
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(out[k]);
        ASSERT_EQ(out[k]->row_count(), direct[static_cast<size_t>(k)]->row_count());
        EXPECT_EQ(out[k]->z_begin(), direct[static_cast<size_t>(k)]->z_begin());
        for (size_t i = 0; i < out[k]->row_count(); ++i)
            ASSERT_EQ(out[k]->row(i), direct[static_cast<size_t>(k)]->row(i)) << "grid " << k << " row " << i;
    }
    // From the cache from now on, nothing built again.
    std::shared_ptr<const bot::TrapGrid> again[2];
    app::bot_unit::build_grids_ahead(*collider, pl, 3.5f, radii);
    EXPECT_EQ(app::bot_unit::build_grids(*collider, to_grid, pl, 3.5f, radii, again), 0);
    EXPECT_EQ(again[0], out[0]);
}

// A grid kept as bytes comes back bit for bit; bytes that do not make a
// whole grid give none and are not consumed.
TEST(RunBotGrid, GridsReadBackFromTheirBytesExactly) {
    auto mesh = zel::Mesh::box({1.1f, 0.8f, 2.0f});
    auto tris = zel::TriangleMesh::from_indexed(mesh->positions, mesh->indices);
    ASSERT_TRUE(tris);
    const auto grids = bot::TrapGrid::from_mesh(*tris, glm::translate(zel::Mat4(1.0f), zel::Vec3(0, 3.5f, 2)), 3.5f,
                                                {0.6f, 0.5f});
    std::string bytes;
    for (const auto& g : grids) g->append_to(bytes);
    std::string_view in = bytes;
    for (const auto& g : grids) {
        const auto back = bot::TrapGrid::read_from(in);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->z_begin(), g->z_begin());
        EXPECT_EQ(back->dz(), g->dz());
        ASSERT_EQ(back->row_count(), g->row_count());
        for (size_t i = 0; i < g->row_count(); ++i) ASSERT_EQ(back->row(i), g->row(i)) << i;
    }
    EXPECT_TRUE(in.empty());

    std::string one;
    grids[0]->append_to(one);
    struct Bad {
        const char* what;
        std::string bytes;
    };
    std::string high_bit = one;  // a bin past 359 in the last row's last word
    high_bit[high_bit.size() - 1] = '\x80';
    std::string no_spacing = one;  // a row spacing of zero
    std::memset(no_spacing.data() + sizeof(float), 0, sizeof(float));
    const Bad bad[] = {{"cut short", one.substr(0, one.size() - 3)},
                       {"only a header", one.substr(0, 12)},
                       {"a bin that does not exist", high_bit},
                       {"rows no spacing apart", no_spacing}};
    for (const Bad& b : bad) {
        std::string_view at = b.bytes;
        EXPECT_FALSE(bot::TrapGrid::read_from(at)) << b.what;
        EXPECT_EQ(at.size(), b.bytes.size()) << b.what;
    }
}

// Runs that find their grids kept by the runs before them play exactly as
// runs that build every grid themselves, whatever the store holds: grids of
// other runs, of another build, or a file cut short.
TEST(RunBotGrid, KeptGridsPlayExactlyAsGridsBuiltAnew) {
    TempDir dir;
    const auto cache = dir.path() / "cache";
    const auto store = cache / "zelvrin" / "trap-grids.bin";
    struct Play {
        std::string report, replay;
    };
    int n = 0;
    auto play = [&](const std::string& env, const std::string& game) {
        const auto data = dir.path() / ("data" + std::to_string(n++));
        const auto r = run_zelvrin_env(env + " XDG_CACHE_HOME='" + cache.string() + "'",
                                       "--headless --autoplay --seconds 240 " + game + " --data-dir '" + data.string() + "'");
        std::ifstream f(data / "replays" / "last.zrp", std::ios::binary);
        std::ostringstream replay;
        replay << f.rdbuf();
        return Play{r.out, replay.str()};
    };
    const std::string games[] = {"--play endless --seed 3", "--play 23 --seed 3", "--play 7 --seed 11"};
    std::vector<Play> fresh;
    for (const auto& g : games) fresh.push_back(play("ZELVRIN_GRID_STORE=off", g));
    ASSERT_FALSE(std::filesystem::exists(store));
    auto expect_as_fresh = [&](const char* when) {
        for (size_t i = 0; i < std::size(games); ++i) {
            const Play p = play("", games[i]);
            EXPECT_EQ(p.report, fresh[i].report) << games[i] << ", " << when;
            EXPECT_EQ(p.replay, fresh[i].replay) << games[i] << ", " << when;
            EXPECT_FALSE(p.replay.empty());
        }
    };
    expect_as_fresh("the store empty at first");
    ASSERT_TRUE(std::filesystem::exists(store));
    expect_as_fresh("every grid kept");

    std::string kept;
    {
        std::ifstream f(store, std::ios::binary);
        std::ostringstream all;
        all << f.rdbuf();
        kept = all.str();
    }
    ASSERT_GT(kept.size(), 64u);
    auto write_store = [&](const std::string& bytes) {
        std::ofstream f(store, std::ios::binary | std::ios::trunc);
        f << bytes;
    };
    write_store(kept.substr(0, kept.size() / 2));
    expect_as_fresh("a store cut in half");
    // Another build's grids, which this build must not read as its own:
    // here they block nothing at all.
    // (The file: 8 bytes of magic, the id's size, the id, the count; then
    // each grid's key of 32 bytes, z, spacing, row count and the rows.)
    std::string other_build = kept;
    uint32_t id_size = 0, count = 0;
    std::memcpy(&id_size, &kept[8], 4);
    std::memcpy(&count, &kept[12 + id_size], 4);
    other_build[12] = static_cast<char>(other_build[12] ^ 0x5a);  // inside the build id
    size_t at = 16 + id_size;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t rows = 0;
        std::memcpy(&rows, &kept[at + 40], 4);
        at += 44;
        std::fill_n(other_build.begin() + static_cast<std::ptrdiff_t>(at), rows * 48, '\0');
        at += rows * 48;
    }
    ASSERT_EQ(at, kept.size());
    write_store(other_build);
    expect_as_fresh("a store of another build");
}

TEST(RunBotGrid, BoxesAndSpheresFollowTheSameRule) {
    zel::Obb box;
    box.center = {0, 3.5f, 3};
    box.half = {0.4f, 0.4f, 0.4f};
    expect_grid_matches(*bot::TrapGrid::from_box(box, {3.5f, 0.55f, 0.1f}), box, 3.5f, 0.55f);
    const auto sphere = bot::TrapGrid::from_sphere({-3.5f, 0, 0}, 0.3f, {3.5f, 0.5f, 0.1f});
    EXPECT_TRUE(sphere->blocked_at(0)->test(180));
    EXPECT_FALSE(sphere->blocked_at(0)->test(150));  // 1.8 units round the tube
    EXPECT_EQ(sphere->blocked_at(5), nullptr);       // past the sphere: no row, nothing blocked
}

}  // namespace
