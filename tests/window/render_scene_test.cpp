// The 3D pass, drawn offscreen and read back.
#include <gtest/gtest.h>

#include <optional>

#include "platform/scene/scene.h"
#include "render_fixture.h"

using namespace zel;
using namespace render_test;

namespace {

const Color kSky = Color::rgb255(20, 40, 200);
const Color kRed = Color::rgb255(230, 20, 20);

// Adds the scene helpers to RenderFixture. A test builds objects, calls draw() and then reads
// pixels with at() or center(), where x runs from the left and y from the bottom. The reads show
// the latest draw, so a colour to compare against must be kept in a variable before drawing again.
class SceneDraw : public RenderFixture {
protected:
    // Sets nothing but the background. Position, view angle, depth and fog range stay at their
    // defaults, and the tests count on these: a camera at the origin looking along +z with a 60
    // degree view from top to bottom.
    Camera* add_camera(Color bg, const std::string& name = "Camera") {
        auto* cam = GameObject::create(name)->add_component<Camera>();
        cam->background_color = bg;
        return cam;
    }
    // A quad facing the default camera, centred at pos.
    MeshRenderer* add_quad(Vec3 pos, Vec2 size, Color c, const std::string& shader = "Unlit/Color",
                           bool transparent = false) {
        auto* go = GameObject::create("Quad");
        go->transform().set_position(pos);
        // A material of its own for every quad, so changing shared_material() in a test touches
        // that one quad.
        auto mat = std::make_shared<Material>(shader, c);
        mat->transparent = transparent;
        return go->add_component<MeshRenderer>(Mesh::quad(size.x, size.y), mat);
    }
    Rgba center() const { return at(kWidth / 2, kHeight / 2); }
};

TEST_F(SceneDraw, BackgroundAtTheCornersAndAQuadInTheMiddle) {
    add_camera(kSky);
    add_quad({0, 0, 5}, {2, 2}, kRed);
    draw();
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_TRUE(close(at(x, y), rgba(kSky))) << x << "," << y << " " << str(at(x, y));
    EXPECT_TRUE(close(center(), rgba(kRed))) << str(center());
    // 2 units at 5 with a 60 degree view: 2 / (2 * 5 * tan 30) of the height.
    const int half = static_cast<int>(kHeight * 2 / (2 * 5 * std::tan(glm::radians(30.0f))) / 2);
    // With a height of 120, half is 240 / 5.77 / 2 = 20.8, cut to 20. The probes sit two pixels to
    // either side of it, at rows 78 and 82, which leaves room for the cut and for rounding at the
    // edge.
    EXPECT_TRUE(close(at(kWidth / 2, kHeight / 2 + half - 2), rgba(kRed)));
    EXPECT_TRUE(close(at(kWidth / 2, kHeight / 2 + half + 2), rgba(kSky)));
    EXPECT_GE(renderer.stats().draw_calls, 1);
    EXPECT_EQ(renderer.stats().cameras, 1);
}

TEST_F(SceneDraw, LitSurfacesKeepTheirHueAndShadeWithTheLight) {
    add_camera(kSky);
    add_quad({0, 0, 5}, {2, 2}, kRed, "Standard");
    auto* sun = GameObject::create("Sun")->add_component<Light>();
    // Straight into the quad's face, then from behind it.
    sun->transform().set_rotation(quat_from_euler({0, 0, 0}));
    draw();
    Rgba front = center();
    EXPECT_GT(front.r, 150) << str(front);
    EXPECT_LT(front.g, front.r / 2);
    // At zero rotation the light shines along +z, onto the side of the quad the camera sees. After
    // half a turn about y it shines along -z onto the far side, which leaves the visible face
    // without direct light.
    sun->transform().set_rotation(quat_from_euler({0, 180, 0}));
    draw();
    Rgba back = center();
    EXPECT_LT(back.r, front.r - 40) << str(back) << " vs " << str(front);
    EXPECT_GT(back.r, back.b) << "ambient and rim still show the red";
}

// Each set of lights compiles its own shader: a point light's reach and
// fall-off, and lights adding up, must hold in every one of them.
TEST_F(SceneDraw, PointLightsFallOffWithinTheirRangeAndLightsAddUp) {
    add_camera(kSky);
    add_quad({0, 0, 5}, {6, 6}, Color::rgb255(200, 200, 200), "Standard");
    auto* sun = GameObject::create("Sun")->add_component<Light>();
    sun->intensity = 0.5f;
    sun->transform().set_rotation(quat_from_euler({0, 0, 0}));
    draw();
    const Rgba sun_only = center();

    auto* lamp = GameObject::create("Lamp")->add_component<Light>();
    lamp->type = LightType::Point;
    lamp->range = 4;
    lamp->transform().set_position({-1.5f, 0, 4});
    draw();
    const Rgba near_lamp = at(kWidth / 2 - kWidth / 8, kHeight / 2);
    const Rgba far_side = at(kWidth - kWidth / 16, kHeight / 2);
    EXPECT_GT(center().r, sun_only.r + 20) << str(center()) << " vs " << str(sun_only);
    EXPECT_GT(near_lamp.r, far_side.r + 20) << str(near_lamp) << " vs " << str(far_side);

    // Out of its range the lamp adds nothing.
    lamp->transform().set_position({0, 0, -20});
    // The quad's centre at z = 5 is now 25 units from the lamp, far past its range of 4.
    draw();
    EXPECT_TRUE(close(center(), sun_only)) << str(center()) << " vs " << str(sun_only);

    // A lamp alone, and a second one beside it.
    sun->set_enabled(false);
    lamp->transform().set_position({0, 0, 4});
    draw();
    const Rgba one_lamp = center();
    EXPECT_GT(one_lamp.r, 60) << str(one_lamp);
    auto* lamp2 = GameObject::create("Lamp2")->add_component<Light>();
    lamp2->type = LightType::Point;
    lamp2->range = 4;
    // The same place and range as the first lamp, so a gain at the centre comes from adding the
    // two up, not from a better position.
    lamp2->transform().set_position({0, 0, 4});
    draw();
    EXPECT_GT(center().r, one_lamp.r + 20) << str(center()) << " vs " << str(one_lamp);
}

TEST_F(SceneDraw, BackFacesAreCulledUnlessTheMaterialSaysOtherwise) {
    add_camera(kSky);
    MeshRenderer* q = add_quad({0, 0, 5}, {2, 2}, kRed);
    q->transform().set_rotation(quat_from_euler({0, 180, 0}));
    draw();
    EXPECT_TRUE(close(center(), rgba(kSky))) << str(center());
    q->shared_material()->set_float("_Cull", 0);
    draw();
    EXPECT_TRUE(close(center(), rgba(kRed))) << str(center());
}

// Layer mask, visibility flag and active state each hide the quad by themselves. The previous
// switch is put back before the next is tried, so that a blank frame has one possible cause.
TEST_F(SceneDraw, CullingMaskHidesLayersAndHiddenRenderersDrawNothing) {
    Camera* cam = add_camera(kSky);
    MeshRenderer* q = add_quad({0, 0, 5}, {2, 2}, kRed);
    q->game_object()->set_layer(8);
    cam->culling_mask = kAllLayers & ~layer_bit(8);
    draw();
    EXPECT_TRUE(close(center(), rgba(kSky)));
    cam->culling_mask = layer_bit(8);
    draw();
    EXPECT_TRUE(close(center(), rgba(kRed)));
    q->set_visible(false);
    draw();
    EXPECT_TRUE(close(center(), rgba(kSky)));
    q->set_visible(true);
    q->game_object()->set_active(false);
    draw();
    EXPECT_TRUE(close(center(), rgba(kSky)));
}

TEST_F(SceneDraw, CamerasDrawByDepthIntoTheirViewports) {
    const Color green = Color::rgb255(20, 200, 40);
    Camera* over = add_camera(green, "Over");
    over->depth = 1;
    // The viewport is given in fractions of the frame: x from 0.5 and half as wide means columns
    // 80 to 159 of 160. The probe at 10 falls to the lower camera and the one at 150 to the upper.
    over->viewport = {0.5f, 0, 0.5f, 1};
    add_camera(kSky, "Under");  // made later but drawn first
    draw();
    EXPECT_TRUE(close(at(10, 60), rgba(kSky))) << str(at(10, 60));
    EXPECT_TRUE(close(at(150, 60), rgba(green))) << str(at(150, 60));
    EXPECT_EQ(renderer.stats().cameras, 2);

    // A camera that clears only depth leaves the one below showing.
    over->clear_flags = ClearFlags::DepthOnly;
    // Without a colour clear the green background is not painted, so the sky that Under drew
    // before stays in the right half.
    draw();
    EXPECT_TRUE(close(at(150, 60), rgba(kSky))) << str(at(150, 60));
}

TEST_F(SceneDraw, NoCameraShowsBlack) {
    add_quad({0, 0, 5}, {2, 2}, kRed);
    draw();
    EXPECT_TRUE(close(center(), {0, 0, 0, 255}));
}

// The glass has the same shader in each case, so the material's transparent flag decides between
// blending and covering while the queue varies. Half red over blue gives 0.5 * 255 = 127.5 in both
// channels, hence 128, 0, 128, with a tolerance of 4 for rounding.
TEST_F(SceneDraw, TransparentSurfacesBlendOverWhatIsBehindWhateverTheOrderMade) {
    const struct {
        const char* what;
        bool transparent;
        std::optional<int> queue;
        Rgba expect;
    } cases[] = {
        {"transparent", true, std::nullopt, {128, 0, 128, 255}},
        {"transparent in a geometry queue still blends", true, kRenderQueueGeometry, {128, 0, 128, 255}},
        {"opaque in a transparent queue ignores its alpha", false, kRenderQueueTransparent, {255, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        // Empties the scene first, or the quads of the case before would still be in front of the
        // camera and mix into the centre pixel.
        world.shutdown();
        add_camera(kSky);
        MeshRenderer* glass = add_quad({0, 0, 4}, {2, 2}, Color(1, 0, 0, 0.5f), "Unlit/Transparent", c.transparent);
        if (c.queue) glass->shared_material()->set_render_queue(*c.queue);
        add_quad({0, 0, 6}, {4, 4}, Color(0, 0, 1, 1));  // farther, made later
        draw();
        EXPECT_TRUE(close(center(), c.expect, 4)) << c.what << ": " << str(center());
    }
    // Behind an opaque surface a transparent one does not show.
    add_quad({0, 0, 8}, {2, 2}, Color(0, 1, 0, 0.5f), "Unlit/Transparent", true);
    // The red quad at z = 4 and the blue one at z = 6 are left over from the last case. Both are
    // opaque and nearer than the green one at z = 8, so blending must still respect the depth they
    // wrote.
    draw();
    EXPECT_LT(center().g, 10) << str(center());
}

TEST_F(SceneDraw, TexturesSampleRowZeroAtTheBottomAndFollowChanges) {
    add_camera(kSky);
    auto tex = std::make_shared<Texture>(2, 2);
    tex->filter = FilterMode::Point;
    tex->set_pixel(0, 0, Color(1, 0, 0, 1));  // bottom left
    tex->set_pixel(1, 0, Color(0, 1, 0, 1));
    tex->set_pixel(0, 1, Color(0, 0, 1, 1));
    tex->set_pixel(1, 1, Color(1, 1, 1, 1));
    MeshRenderer* q = add_quad({0, 0, 5}, {2, 2}, Color::white());
    q->shared_material()->set_main_texture(tex);
    draw();
    // The quad is about 41 pixels wide around (80, 60), so each of the four texels covers about 20
    // by 20 pixels. A step of 10 lands in the middle of a texel, away from the seams. The fixed 80
    // and 60 hold for a frame of 160 by 120.
    const int d = 10;
    EXPECT_TRUE(close(at(80 - d, 60 - d), {255, 0, 0, 255})) << str(at(80 - d, 60 - d));
    EXPECT_TRUE(close(at(80 + d, 60 - d), {0, 255, 0, 255})) << str(at(80 + d, 60 - d));
    EXPECT_TRUE(close(at(80 - d, 60 + d), {0, 0, 255, 255})) << str(at(80 - d, 60 + d));
    // The counters cover the last draw, not the whole test: 1 here, then 0 after a draw with
    // nothing changed.
    EXPECT_EQ(renderer.stats().texture_uploads, 1);
    draw();
    EXPECT_EQ(renderer.stats().texture_uploads, 0) << "uploaded once, drawn from the copy after";

    tex->set_pixel(0, 0, Color(1, 1, 0, 1));
    tex->mark_changed();
    draw();
    EXPECT_EQ(renderer.stats().texture_uploads, 1);
    EXPECT_TRUE(close(at(80 - d, 60 - d), {255, 255, 0, 255})) << str(at(80 - d, 60 - d));

    // A material scale of 2 repeats a repeating texture twice across.
    tex->wrap = WrapMode::Repeat;
    q->shared_material()->set_main_texture_scale({2, 2});
    // Pixel 77 lies about 0.44 of the way across the quad. Scaled by 2 that is 0.88, in the second
    // column, and likewise in the second row, so the white texel shows where yellow stood before.
    draw();
    EXPECT_TRUE(close(at(80 - 3, 60 - 3), {255, 255, 255, 255})) << str(at(80 - 3, 60 - 3));
}

// Smooth textures carry every smaller level down to one texel: drawn far
// smaller than painted, a fine checker shows the mean of its two colours
// (a missing level would read black), whatever the sizes, even or odd.
TEST_F(SceneDraw, SmoothTexturesDrawnSmallShowTheMeanOfTheirTexels) {
    add_camera(kSky);
    MeshRenderer* q = add_quad({0, 0, 5}, {2, 2}, Color::white());
    // Square, oblong, odd, and one texel wide. At 1 by 200 the width is down to one texel from the
    // start while the height still has to be halved to the end.
    for (auto [w, h] : {std::pair{64, 64}, {128, 32}, {45, 27}, {1, 200}}) {
        auto tex = std::make_shared<Texture>(w, h);
        tex->filter = FilterMode::Bilinear;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) tex->set_pixel(x, y, (x + y) % 2 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
        q->shared_material()->set_main_texture(tex);
        // 2 units at 40: about five pixels across.
        q->game_object()->transform().set_position({0, 0, 40});
        draw();
        const Rgba c = center();
        EXPECT_NEAR(c.r, 128, 24) << w << "x" << h << " " << str(c);
        EXPECT_NEAR(c.b, 128, 24) << w << "x" << h << " " << str(c);
        EXPECT_LT(c.g, 60) << w << "x" << h << " " << str(c);
    }
}

TEST_F(SceneDraw, ChangedMeshesAreUploadedAgain) {
    add_camera(kSky);
    MeshRenderer* q = add_quad({0, 0, 5}, {2, 2}, Color::white());
    q->mesh->set_color(Color(0, 1, 0, 1));
    q->mesh->mark_changed();
    draw();
    EXPECT_TRUE(close(center(), {0, 255, 0, 255})) << str(center());
    q->mesh->set_color(Color(1, 0, 1, 1));
    q->mesh->mark_changed();
    draw();
    EXPECT_EQ(renderer.stats().mesh_uploads, 1);
    EXPECT_TRUE(close(center(), {255, 0, 255, 255})) << str(center());
}

TEST_F(SceneDraw, BrokenAssetsAreReportedAndDrawNothingWrong) {
    add_camera(kSky);
    MeshRenderer* q = add_quad({0, 0, 5}, {2, 2}, Color::white());
    auto bad = std::make_shared<Mesh>(*q->mesh);
    bad->indices.back() = 999;
    q->mesh = bad;
    log::Capture cap;
    draw();
    EXPECT_TRUE(close(center(), rgba(kSky)));
    EXPECT_TRUE(cap.contains("not valid"));

    // A texture whose pixels were cut short shows as missing, not as
    // memory read past its end.
    q->mesh = Mesh::quad(2, 2);
    auto tex = std::make_shared<Texture>(64, 64);
    // Leaves 16 entries where 64 * 64 = 4096 texels are claimed. Width and height stay as they
    // were, so the renderer has to compare the two before it hands the pixels on.
    tex->pixels_for_writing().resize(16);
    tex->mark_changed();
    q->shared_material()->set_main_texture(tex);
    draw();
    EXPECT_TRUE(close(center(), {255, 0, 255, 255})) << str(center());
    EXPECT_TRUE(cap.contains("bytes for 64x64"));
}

TEST_F(SceneDraw, FogFadesFarSurfacesTowardsTheBackground) {
    add_camera(kSky);
    add_quad({0, 0, 100}, {60, 60}, kRed);
    zel::render::SceneLook look;
    // The quad at 100 is past the end at 50, so the fog is complete and the quad takes on the
    // camera's background colour. This first draw relies on fog being on in a fresh SceneLook.
    look.fog_start = 10;
    look.fog_end = 50;
    renderer.set_look(look);
    draw();
    EXPECT_TRUE(close(center(), rgba(kSky), 3)) << str(center());
    look.fog = false;
    renderer.set_look(look);
    draw();
    EXPECT_TRUE(close(center(), rgba(kRed))) << str(center());
}

TEST_F(SceneDraw, ACamerasOwnFogRangeOverridesTheLook) {
    Camera* cam = add_camera(kSky);
    add_quad({0, 0, 30}, {30, 30}, kRed);
    draw();  // the look's fog starts at 40
    EXPECT_TRUE(close(center(), rgba(kRed))) << str(center());
    // At a distance of 30 the quad is nearer than the look's start of 40 but beyond this camera's
    // end of 20. It goes from no fog to full fog without any change to the look.
    cam->fog_start = 5;
    cam->fog_end = 20;
    draw();
    EXPECT_TRUE(close(center(), rgba(kSky), 3)) << str(center());
}

// A wall lit at its vertices, finely tessellated, shows what the same wall
// lit at each pixel shows, rim and fog and the texture included; a wall of
// one ring along its length does not, which the comparison must be able
// to see.
TEST_F(SceneDraw, AVertexLitTubeShowsThePixelLitPictureWithinAFewLevels) {
    Camera* cam = add_camera(kSky);
    cam->transform().set_position({0, 1.5f, -2});
    cam->transform().set_rotation(quat_from_euler({8, 0, 0}));
    cam->fog_start = 6;
    cam->fog_end = 40;
    GameObject::create("Sun")->add_component<Light>()->transform().set_rotation(quat_from_euler({35, 0, 0}));
    auto texture = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) texture->set_pixel(x, y, (y / 8) % 2 ? kRed : Color::rgb255(240, 240, 250));
    auto tube_of = [&](int rings) {
        TubeSection s;
        s.inner_radius = 4;
        s.outer_radius = 4.4f;
        s.length = 20;
        s.segments = 48;
        s.rings = rings;
        return Mesh::tube_section(s);
    };
    auto mat = std::make_shared<Material>("Standard", Color::rgb255(200, 220, 255));
    mat->set_main_texture(texture);
    auto* tube = GameObject::create("Tube")->add_component<MeshRenderer>(tube_of(8), mat);
    tube->transform().set_position({0, 0, -4});
    draw();
    const std::vector<uint8_t> per_pixel = pixels;
    auto worst_against_per_pixel = [&] {
        int worst = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            if (i % 4 != 3) worst = std::max(worst, std::abs(int(pixels[i]) - int(per_pixel[i])));
        return worst;
    };
    mat->shader = "VertexLit";
    draw();
    EXPECT_LE(worst_against_per_pixel(), 6);
    // Not all fog or all sky: the wall shows both stripes.
    EXPECT_GT(count_unlike(rgba(kSky), 0, 0, kWidth, kHeight), kWidth * kHeight / 2);
    tube->mesh = tube_of(1);
    draw();
    EXPECT_GT(worst_against_per_pixel(), 12);
}

TEST_F(SceneDraw, DrawScaleShrinksTheMeshAboutItsCentreAndZeroHidesIt) {
    add_camera(kSky);
    MeshRenderer* quad = add_quad({0, 0, 5}, {2, 2}, kRed);
    const int half = static_cast<int>(kHeight * 2 / (2 * 5 * std::tan(glm::radians(30.0f))) / 2);
    quad->draw_scale = 0.5f;
    draw();
    EXPECT_TRUE(close(center(), rgba(kRed))) << "still centred where it was";
    // The half-size edge is about 10 pixels from the centre, and the probes are at 7 and 13. At
    // full size the quad would reach 20 pixels and cover both, so the second probe fails if the
    // scale is ignored.
    EXPECT_TRUE(close(at(kWidth / 2, kHeight / 2 + half / 2 - 3), rgba(kRed)));
    EXPECT_TRUE(close(at(kWidth / 2, kHeight / 2 + half / 2 + 3), rgba(kSky)));
    EXPECT_EQ(quad->transform().lossy_scale(), Vec3(1)) << "the object keeps its size";
    quad->draw_scale = 0;
    draw();
    EXPECT_TRUE(close(center(), rgba(kSky))) << str(center());
}

TEST_F(SceneDraw, ParticlesFaceTheCameraAndTrailsDrawARibbon) {
    add_camera(kSky);
    auto* ps = GameObject::create("Sparks")->add_component<ParticleSystem>();
    ps->transform().set_position({0, 0, 5});
    ps->shape = EmitterShape::Point;
    // With no speed and no emission rate, the one particle from emit(1) sits still at the emitter,
    // in the middle of the view.
    ps->start_speed = 0;
    ps->start_size = 1.5f;
    ps->start_color = Color(1, 1, 0, 1);
    ps->emission_rate = 0;
    ps->emit(1);
    draw();
    EXPECT_TRUE(close(center(), {255, 255, 0, 255}, 4)) << str(center());

    ps->clear();
    auto* trail_go = GameObject::create("Trail");
    auto* trail = trail_go->add_component<TrailRenderer>();
    trail->start_width = trail->end_width = 0.5f;
    trail->start_color = trail->end_color = Color(0, 1, 1, 1);
    trail->min_vertex_distance = 0.01f;
    // Across the view from left to right, one step a frame.
    for (int i = 0; i <= 10; ++i) {
        // From x = -2 to 2 in steps of 0.4, crossing the centre at step 5. Each step is longer
        // than min_vertex_distance and is followed by a frame, in which the trail can take up the
        // new position.
        trail_go->transform().set_position({-2.0f + 0.4f * static_cast<float>(i), 0, 5});
        world.frame(0.016f);
    }
    ASSERT_GE(trail->points().size(), 2u);
    draw();
    EXPECT_TRUE(close(center(), {0, 255, 255, 255}, 4)) << str(center());
    EXPECT_TRUE(close(at(kWidth / 2, kHeight - 5), rgba(kSky)));
}

}  // namespace
