// The effects together on one interface, drawn at 640 x 360 through the real
// components: a tutorial spotlight over a start button, a shaking gem badge,
// sparks clipped to a panel and the frame-rate label. With ZELVRIN_FX_SHOTS
// set to a folder the frame is also written there as effects-demo.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/window/screenshot.h"
#include "effects/MyMask.h"
#include "effects/Noise_UI.h"
#include "effects/RectGuidanceController.h"
#include "effects/ShowFPS.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "render_fixture.h"

using namespace zel;
using namespace render_test;

namespace {

constexpr int kW = 640, kH = 360;

Text* label(Transform& parent, const std::string& s, int size) {
    auto* go = GameObject::create("Label", &parent);
    auto* t = go->add_component<Text>();
    go->get_component<RectTransform>()->stretch_to_parent();
    t->set_text(s);
    t->font_size = size;
    t->font_style = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycast_target = false;
    return t;
}

TEST(EffectsDemo, SpotlightShakeClipAndFrameRateOnOneScreen) {
    if (!GlContext::get()) GTEST_SKIP() << GlContext::why_not();
    World world;
    render::Renderer renderer;
    ASSERT_TRUE(renderer.init(gl_loader));
    ASSERT_TRUE(renderer.set_offscreen(kW, kH));
    world.input().set_screen_size({kW, kH});

    // 100 canvas units a world unit, as the mask assumes: the reference
    // 1280 x 720 canvas spans 12.8 x 7.2 units.
    auto* cam = GameObject::create("Camera")->add_component<Camera>();
    cam->background_color = Color::rgb255(36, 52, 92);
    cam->orthographic = true;
    cam->orthographic_size = 3.6f;
    cam->transform().set_position({0, 0, -10});
    auto* canvasObj = GameObject::create("Canvas");
    canvasObj->add_component<Canvas>();
    canvasObj->transform().set_local_scale(Vec3(0.01f));
    Transform& root = canvasObj->transform();

    // A panel of sparks rising from its floor, cut at its edges.
    Image* panel = ui_image("SparkPanel", root, {-330, -60}, {420, 300}, Color(1, 1, 1, 0.12f));
    panel->game_object()->add_component<MyMask>();
    auto* sparks = GameObject::create("Sparks", &panel->transform());
    sparks->transform().set_local_scale(Vec3(100));  // world units below the canvas's scale
    sparks->transform().set_local_position({0, -190, 0});
    sparks->transform().set_local_euler_angles({-90, 0, 0});
    auto* ps = sparks->add_component<ParticleSystem>();
    ps->start_speed = FloatRange(1.2f, 2.4f);
    ps->start_lifetime = 2.5f;
    ps->start_size = FloatRange(0.12f, 0.3f);
    ps->emission_rate = 60;
    ps->shape_angle = 35;
    ps->start_color = Color::rgb255(255, 200, 60);
    ps->end_color = Color::rgb255(255, 80, 40, 120);
    ps->set_shared_material(std::make_shared<Material>("Particles/Additive"));

    // The start button the tutorial points at, and a gem badge that shakes.
    Image* start = ui_image("StartButton", root, {300, -120}, {300, 110}, Color::rgb255(250, 170, 40));
    label(start->transform(), "START", 44)->set_color(Color::white());
    Image* badge = ui_image("GemBadge", root, {300, 140}, {220, 80}, Color::rgb255(60, 200, 150));
    label(badge->transform(), "+25", 40);
    auto* noise = badge->game_object()->add_component<Noise_UI>();
    noise->graphic = badge;
    noise->intensity = 2.5f;

    Image* mask = ui_image("GuideMask", root, {0, 0}, {1280, 720}, Color(0, 0, 0, 0.72f));
    auto* guide = mask->game_object()->add_component<RectGuidanceController>();
    mask->game_object()->add_component<GuidanceEventPenetrate>();
    GameObject::create("Fps")->add_component<ShowFPS>();

    world.frame(1.0f / 60);
    guide->setGuideTarget(start);
    ASSERT_TRUE(guide->showGuide());
    for (int i = 0; i < 150; ++i) world.frame(1.0f / 60);  // the hole shrinks, the sparks fill the panel
    const char* dir = std::getenv("ZELVRIN_FX_SHOTS");
    if (dir) {
        renderer.draw(world, kW, kH);
        EXPECT_TRUE(app::window::write_png(std::filesystem::path(dir) / "effects-demo-still.png", kW, kH,
                                           renderer.read_pixels(kW, kH)));
    }
    noise->Shake();
    for (int i = 0; i < 24; ++i) world.frame(1.0f / 60);  // mid-shake

    renderer.draw(world, kW, kH);
    const std::vector<uint8_t> px = renderer.read_pixels(kW, kH);
    ASSERT_EQ(px.size(), static_cast<size_t>(kW * kH * 4));
    auto at = [&](int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(kH - 1 - y) * kW + static_cast<size_t>(x)) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    if (dir) {
        EXPECT_TRUE(app::window::write_png(std::filesystem::path(dir) / "effects-demo.png", kW, kH, px));
    }

    // The button shows bright through the hole; the rest of the screen is dimmed.
    const Rgba button = at(kW / 2 + 150 - 60, kH / 2 - 60);
    EXPECT_GT(button.r, 200) << str(button);
    const Rgba dimmed = at(kW / 2, kH / 2 + 150);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 120) << str(dimmed);
    // No spark above the panel's top edge (canvas y 90, screen y 225).
    int above = 0, inside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 10; x < 160; ++x) {
            const Rgba c = at(x, y);
            // Dimmed by the mask, but still warm against the cold background.
            const bool spark = c.r > 40 && c.r > c.b + 20;
            if (spark) (y > 226 ? above : inside)++;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(above, 0);
}

}  // namespace
