// All 51 balls as the run's camera sees them (from behind and a little
// above, lit by the run's light), each drawn alone into a tile of one
// contact sheet (balls.png, into $ZELVRIN_SHOTS_DIR when set, else a
// temporary folder) to be looked at, and each checked for the look that
// made some read as a barrel: caps of another colour at the sides, where
// the poles of the roll are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/window/screenshot.h"
#include "content/Content.h"
#include "content/procedural/Skins.h"
#include "content/segments/Geometry.h"
#include "engine/EventsMgr.h"
#include "engine/base/Singleton.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene/camera.h"
#include "render_fixture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace render_test;

namespace {

constexpr int kTile = 160;
constexpr int kColumns = 9;

struct Chroma {
    double r = 0, g = 0, b = 0;
    double distance(const Chroma& o) const { return std::hypot(r - o.r, g - o.g, b - o.b); }
};

// The mean colour, brightness taken out (shading changes brightness, not
// hue), of the tile's pixels that pass the test; px top row first.
template <class In>
Chroma chroma(const std::vector<uint8_t>& px, In in) {
    Chroma c;
    int n = 0;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            if (!in(x + 0.5f - kTile / 2.0f, kTile / 2.0f - y - 0.5f)) continue;
            const uint8_t* p = &px[(static_cast<size_t>(y) * kTile + x) * 4];
            const double sum = std::max(1, p[0] + p[1] + p[2]);
            c.r += p[0] / sum, c.g += p[1] / sum, c.b += p[2] / sum;
            ++n;
        }
    if (n) c.r /= n, c.g /= n, c.b /= n;
    return c;
}

// A barrel's caps: the left and right sides of the ball (where the poles of
// its roll are) one colour, unlike its middle, while its top and bottom
// are the middle's colour.
bool has_caps(const std::vector<uint8_t>& px, float r) {
    auto ring = [r](float x, float y) {
        const float d = std::hypot(x, y) / r;
        return d > 0.75f && d < 0.92f;
    };
    const Chroma middle = chroma(px, [r](float x, float y) { return std::hypot(x, y) < 0.4f * r; });
    const Chroma left = chroma(px, [&](float x, float y) { return ring(x, y) && x < 0 && std::abs(y) < 0.35f * r; });
    const Chroma right = chroma(px, [&](float x, float y) { return ring(x, y) && x > 0 && std::abs(y) < 0.35f * r; });
    const Chroma top = chroma(px, [&](float x, float y) { return ring(x, y) && y > 0 && std::abs(x) < 0.35f * r; });
    const Chroma bottom = chroma(px, [&](float x, float y) { return ring(x, y) && y < 0 && std::abs(x) < 0.35f * r; });
    return left.distance(right) < 0.03 && left.distance(middle) > 0.06 && right.distance(middle) > 0.06 &&
           top.distance(middle) < 0.03 && bottom.distance(middle) < 0.03;
}

}  // namespace

TEST(BallSkinsShots, EverySkinReadsAsABallFromTheRunsCamera) {
    if (!GlContext::get()) GTEST_SKIP() << GlContext::why_not();
    Util::SingletonRegistry::resetAll();
    EventsMgr::ResetForTests();
    zel::install_prefs(zel::Prefs{});
    RegisterContent();
    zel::render::Renderer renderer;
    ASSERT_TRUE(renderer.init(gl_loader));
    ASSERT_TRUE(renderer.set_offscreen(kTile, kTile));
    fs::path out;
    TempDir temp;
    if (const char* d = std::getenv("ZELVRIN_SHOTS_DIR")) out = d;
    else out = temp.path();
    fs::create_directories(out);

    namespace geo = segment_geometry;
    // The run's rig: the ball below the axis, the camera behind and above it
    // looking down the tube, the light turned down 35 degrees.
    const zel::Vec3 ballAt{0, -geo::kBallPathRadius, 0};
    const zel::Vec3 camAt{0, -1.2f, -6.5f};
    const float distance = glm::length(ballAt - camAt);
    const float fillShare = 0.8f;  // of the tile's height
    const float fov = 2 * glm::degrees(std::atan(geo::kBallRadius / distance)) / fillShare;
    const float discRadius = kTile * fillShare / 2;

    const int rows = (skins::kBallSkinCount + kColumns - 1) / kColumns;
    const int sheetW = kColumns * kTile, sheetH = rows * kTile;
    std::vector<uint8_t> sheet(static_cast<size_t>(sheetW) * sheetH * 4, 0);
    for (int skin = 1; skin <= skins::kBallSkinCount; ++skin) {
        zel::World world;
        world.input().set_screen_size({kTile, kTile});
        auto* cam = zel::GameObject::create("Camera");
        cam->transform().set_local_position(camAt);
        // Straight at the ball, from where the run's camera stands.
        const zel::Vec3 to = glm::normalize(ballAt - camAt);
        cam->transform().set_local_euler_angles({glm::degrees(std::asin(-to.y)), 0, 0});
        auto* camera = cam->add_component<zel::Camera>();
        camera->field_of_view = fov;
        camera->near_clip = 0.1f;
        camera->far_clip = 100;
        camera->background_color = zel::Color::rgb255(90, 100, 120);
        auto* light = zel::GameObject::create("Light");
        light->transform().set_local_euler_angles({35, 0, 0});
        light->add_component<zel::Light>()->intensity = 1.0f;

        const std::string nn = (skin < 10 ? "0" : "") + std::to_string(skin);
        zel::GameObject* ball = zel::Resources::instantiate("Mesh_Object/Ball_Prefab/Ball_" + nn);
        ASSERT_NE(ball, nullptr) << skin;
        const bool small = (skin >= 22 && skin <= 26) || (skin >= 32 && skin <= 41);
        ball->transform().set_local_scale(zel::Vec3(small ? 50.0f : 1.0f));
        ball->transform().set_local_position(ballAt);
        // A moment into the roll, so the pattern is not at its first turn.
        for (int i = 0; i < 7; ++i) world.frame(1.0f / 60.0f);

        renderer.draw(world, kTile, kTile);
        const std::vector<uint8_t> px = renderer.read_pixels(kTile, kTile);
        const int ox = (skin - 1) % kColumns * kTile, oy = (skin - 1) / kColumns * kTile;
        for (int y = 0; y < kTile; ++y)
            std::copy_n(&px[static_cast<size_t>(y) * kTile * 4], kTile * 4,
                        &sheet[(static_cast<size_t>(oy + y) * sheetW + ox) * 4]);

        EXPECT_FALSE(has_caps(px, discRadius)) << "ball " << skin << " looks like a barrel with caps at its sides";
    }
    EXPECT_TRUE(app::window::write_png(out / "balls.png", sheetW, sheetH, sheet));
}
