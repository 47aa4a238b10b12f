// What the effects ask of the backend, drawn offscreen and read back: the
// interface shake and hole materials, the world-rectangle clip, sorting
// orders, skeleton slots and the immediate-mode label. With
// ZELVRIN_FX_SHOTS set to a folder, the demo test also leaves a PNG there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/window/screenshot.h"
#include "platform/scene/scene.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui.h"
#include "render_fixture.h"

using namespace zel;
using namespace render_test;

namespace {

const Color kSky = Color::rgb255(20, 40, 200);
const Rgba kSkyPx = rgba(kSky);
const Color kRed = Color::rgb255(230, 20, 20);

// Only the label test draws text, so it alone asks for this and the other tests run without the
// fonts.
bool have_fonts() { return std::filesystem::exists(std::string(render::kDefaultFontDir) + "/DejaVuSans.ttf"); }

class EffectsDraw : public RenderFixture {
protected:
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        RenderFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only, so it has
        // to be asked for here before anything is built.
        if (IsSkipped() || HasFatalFailure()) return;
        camera = GameObject::create("Camera")->add_component<Camera>();
        camera->background_color = kSky;
        canvas = GameObject::create("Canvas")->add_component<Canvas>();
        canvas->scale_mode = ScaleMode::ConstantPixelSize;  // canvas units are pixels from the centre
    }
    // A centre-anchored image: pos its centre from the screen's.
    Image* image(Vec2 pos, Vec2 size, Color c) { return ui_image("Image", canvas->transform(), pos, size, c); }
    // A camera looking at the xy plane with 100 pixels a unit, the centre at 0.
    void flat_camera() {
        camera->orthographic = true;
        // The orthographic size is half the view's height in units: 120 / 200 = 0.6, so 120 pixels
        // span 1.2 units, which makes 100 pixels a unit.
        camera->orthographic_size = kHeight / 200.0f;
        camera->transform().set_position({0, 0, -10});
    }
    // Each quad gets a material of its own, so a test can set values on one without changing
    // another.
    MeshRenderer* quad(Vec3 pos, Vec2 size, Color c, bool transparent = false) {
        auto* go = GameObject::create("Quad");
        go->transform().set_position(pos);
        auto mat = std::make_shared<Material>("Unlit/Color", c);
        mat->transparent = transparent;
        return go->add_component<MeshRenderer>(Mesh::quad(size.x, size.y), mat);
    }
    // The smallest box around the pixels that differ from bg by more than 8 in some channel, as
    // left, bottom, right, top, with both ends included. A centred 40 by 40 image gives 60, 40,
    // 99, 79, so right minus left is 39. When nothing differs it stays at 160, 120, -1, -1.
    std::array<int, 4> ink_box(Rgba bg = kSkyPx) const {
        std::array<int, 4> box{kWidth, kHeight, -1, -1};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!close(at(x, y), bg, 8)) {
                    box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
                }
        return box;
    }
};

TEST_F(EffectsDraw, ShakeMovesTheWholeGraphicByItsStrengthAndStillAtZero) {
    Image* img = image({0, 0}, {40, 40}, Color(1, 0, 0, 1));
    draw();
    // Measured with the image's default material, as the place and size that the shaken boxes are
    // compared with.
    const auto rest = ink_box();
    auto mat = std::make_shared<Material>(ui_shader::kShake);
    img->set_material(mat);
    mat->set_float("_ShakeStrength", 0);
    // The progress is away from zero on purpose: only the zero strength can then account for the
    // image staying still.
    mat->set_float("_ProgressRate", 0.3f);
    draw();
    EXPECT_EQ(ink_box(), rest);

    // At full strength (a 10-pixel shake per 720 screen pixels, here 120)
    // times 6, the box moves but keeps its size.
    mat->set_float("_ShakeStrength", 6);
    int moved = 0;
    for (float p : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        mat->set_float("_ProgressRate", p);
        draw();
        const auto box = ink_box();
        EXPECT_EQ(box[2] - box[0], rest[2] - rest[0]);
        // 10 * 120 / 720 is about 1.67 pixels, times 6 makes 10, and one more is left for rounding
        // to whole pixels.
        EXPECT_LE(std::abs(box[0] - rest[0]), 11);
        moved += box != rest;
    }
    // The shake may pass through its rest position, so two of the five progress values may leave
    // the box where it was.
    EXPECT_GE(moved, 3);
}

TEST_F(EffectsDraw, HoleClearsTheMaskInsideItsRectangleInCanvasUnits) {
    Image* mask = image({0, 0}, {kWidth, kHeight}, Color(0, 0, 0, 1));
    auto mat = std::make_shared<Material>(ui_shader::kRectHole);
    mat->set_vector("_Center", {20, 10, 0, 0});
    // The sliders are half the hole's width and height. Around the centre at pixel 100, 70 it
    // reaches from x 80 to 120 and y 60 to 80, so 117, 77 is clear while 123, 70 and 100, 57 are
    // still masked.
    mat->set_float("_SliderX", 20);
    mat->set_float("_SliderY", 10);
    mask->set_material(mat);
    draw();
    const int cx = kWidth / 2 + 20, cy = kHeight / 2 + 10;
    EXPECT_TRUE(close(at(cx, cy), kSkyPx)) << str(at(cx, cy));
    EXPECT_TRUE(close(at(cx + 17, cy + 7), kSkyPx)) << str(at(cx + 17, cy + 7));
    EXPECT_TRUE(close(at(cx + 23, cy), {0, 0, 0, 255})) << str(at(cx + 23, cy));
    EXPECT_TRUE(close(at(cx, cy - 13), {0, 0, 0, 255}));
    EXPECT_TRUE(close(at(5, 5), {0, 0, 0, 255}));
    // Without the material the mask is whole.
    mask->set_material(nullptr);
    draw();
    EXPECT_TRUE(close(at(cx, cy), {0, 0, 0, 255}));
}

TEST_F(EffectsDraw, ClipRectangleKeepsOnlyWhatLiesInsideInWorldXy) {
    flat_camera();
    // At 100 pixels a unit the quad fills the whole 160 by 120 view, so any sky seen below is the
    // clip's work.
    MeshRenderer* q = quad({0, 0, 0}, {1.6f, 1.2f}, kRed);
    auto* ps = GameObject::create("Sparks")->add_component<ParticleSystem>();
    // With no speed, no steady emission and a point shape, emit(1) leaves a single particle right
    // at the object's position. It is 30 pixels wide, from x 35 to 65 off the centre, and stands
    // one unit nearer the camera than the quad.
    ps->start_speed = 0;
    ps->start_size = 0.3f;
    ps->emission_rate = 0;
    ps->shape = EmitterShape::Point;
    ps->start_color = Color(0, 1, 0, 1);
    ps->transform().set_position({0.5f, 0, -1});
    auto pmat = std::make_shared<Material>("Particles/Default");
    ps->set_shared_material(pmat);
    ps->emit(1);
    // The clip is set on each material, so the quad and the particles both need the same four
    // values.
    for (Material* m : {q->shared_material().get(), pmat.get()}) {
        m->set_float("_MinX", -0.2f);
        m->set_float("_MaxX", 0.55f);
        m->set_float("_MinY", -0.1f);
        m->set_float("_MaxY", 0.1f);
    }
    draw();
    // The red quad shows from x -20 to 55 pixels and y -10 to 10 around the centre.
    EXPECT_TRUE(close(at(80, 60), rgba(kRed))) << str(at(80, 60));
    EXPECT_TRUE(close(at(80 - 25, 60), kSkyPx)) << str(at(55, 60));
    EXPECT_TRUE(close(at(80, 60 + 15), kSkyPx));
    // The green particle at x 50 is cut at 55 on its right and at +-10 in y.
    EXPECT_TRUE(close(at(80 + 52, 60), {0, 255, 0, 255})) << str(at(132, 60));
    // Without the clip the particle would reach x 65 and y 15, so the samples at 60 here and at 13
    // below lie within its own square and only the clip can remove them.
    EXPECT_TRUE(close(at(80 + 60, 60), kSkyPx)) << str(at(140, 60));
    EXPECT_TRUE(close(at(80 + 50, 60 + 13), kSkyPx));
}

// The quads share their place, size and transparency. First a is raised and must win, then b is
// raised above it and must win, so the order of creation cannot explain both results.
TEST_F(EffectsDraw, HigherSortingOrderDrawsOnTopOfTheSameQueue) {
    flat_camera();
    MeshRenderer* a = quad({0, 0, 0}, {0.6f, 0.6f}, Color(1, 0, 0, 1), true);
    MeshRenderer* b = quad({0, 0, 0}, {0.6f, 0.6f}, Color(0, 1, 0, 1), true);
    a->set_sorting_order(1);
    draw();
    EXPECT_TRUE(close(at(80, 60), {255, 0, 0, 255})) << str(at(80, 60));
    b->set_sorting_order(2);
    draw();
    EXPECT_TRUE(close(at(80, 60), {0, 255, 0, 255})) << str(at(80, 60));
}

TEST_F(EffectsDraw, SkeletonDrawsItsSlotsInOrderAndFadesWithItsColour) {
    flat_camera();
    auto* anim = GameObject::create("Figure")->add_component<SkeletonAnimation>();
    anim->transform().set_local_scale(Vec3(0.01f));  // skeleton units are pixels
    Skeleton& s = anim->skeleton;
    s.bones.push_back({.name = "root"});
    // Adds a 40 by 40 square of one colour, centred x units from the root. The renderer gets to
    // its texture from the attachment through the region, the page and the page's material.
    auto slot_with = [&](const char* name, Color c, float x) {
        auto tex = std::make_shared<Texture>(2, 2, c);
        auto page = std::make_shared<AtlasPage>();
        page->renderer_object = std::make_shared<Material>("Sprites/Default");
        page->renderer_object->set_main_texture(tex);
        auto region = std::make_shared<AtlasRegion>();
        region->page = page;
        auto att = std::make_shared<RegionAttachment>(name);
        att->width = 40, att->height = 40, att->x = x;
        att->renderer_object = region;
        att->set_uvs(0, 1, 1, 0, false);
        att->update_offset();
        s.slots.push_back({.name = name, .attachment = att});
    };
    slot_with("back", Color(1, 0, 0, 1), 0);
    slot_with("front", Color(0, 0, 1, 1), 20);
    draw();
    // The back square spans x -20 to 20 and the front one 0 to 40, so -15 lies in the back one
    // alone and 10 lies in both.
    EXPECT_TRUE(close(at(80 - 15, 60), {255, 0, 0, 255})) << str(at(65, 60));
    EXPECT_TRUE(close(at(80 + 10, 60), {0, 0, 255, 255})) << str(at(90, 60));  // the later slot over the earlier
    anim->set_alpha(0);
    draw();
    // This point is covered by both slots, so sky here means that both have faded.
    EXPECT_TRUE(close(at(80 + 10, 60), kSkyPx));
}

TEST_F(EffectsDraw, ImmediateLabelDrawsOverTheInterfaceForOneFrame) {
    if (!have_fonts()) GTEST_SKIP() << "no DejaVu fonts";
    // A black image over the whole screen gives the label some interface to be drawn over.
    image({0, 0}, {kWidth, kHeight}, Color(0, 0, 0, 1));
    gui_label(world, {4, 4, 120, 24}, "FPS:60.00", {.font_size = 16, .color = Color(1, 1, 0, 1)});
    draw();
    // Yellow ink in the top left band only.
    int top = 0, rest = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgba c = at(x, y);
            // The conditional yields the counter itself, so the increment goes to top for the 26
            // highest rows left of x 110, and to rest for yellow found elsewhere.
            if (c.r > 200 && c.g > 200 && c.b < 80) (y >= kHeight - 26 && x < 110 ? top : rest)++;
        }
    EXPECT_GT(top, 40);
    EXPECT_EQ(rest, 0);
    // The label is not asked for again after this frame, so the next draw must show the black
    // image where the text was.
    world.frame(0.016f);
    draw();
    EXPECT_TRUE(close(at(20, kHeight - 12), {0, 0, 0, 255}));
}

}  // namespace
