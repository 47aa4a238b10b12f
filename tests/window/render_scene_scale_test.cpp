// The scene drawn at a share of the target's pixels and stretched, with the
// interface over it at full size; and the choice of that share from the
// frames' timing.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/scene_resolution.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "render_fixture.h"

using namespace zel;
using namespace render_test;
using zel::render::SceneResolution;

namespace {

const Color kSky = Color::rgb255(20, 40, 200);
const Color kRed = Color::rgb255(230, 20, 20);
const Color kPanel = Color::rgb255(20, 220, 40);

class SceneScale : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GameObject::create("Camera")->add_component<Camera>()->background_color = kSky;
        auto* quad = GameObject::create("Quad");
        quad->transform().set_position({0, 0, 5});
        quad->add_component<MeshRenderer>(Mesh::quad(2, 2), std::make_shared<Material>("Unlit/Color", kRed));
        auto* canvas = GameObject::create("Canvas")->add_component<Canvas>();
        canvas->scale_mode = ScaleMode::ConstantPixelSize;
        // Edges on odd pixels, over the plain sky: a stretched interface
        // would smear them.
        auto* panel = GameObject::create("Panel", &canvas->transform())->add_component<Image>();
        place(panel, {11, 7}, {31, 21});
        panel->set_color(kPanel);
        auto* label = GameObject::create("Label", &canvas->transform())->add_component<Text>();
        place(label, {100, 90}, {58, 24});
        label->font_size = 15;
        label->set_text("Paused");
    }
    void TearDown() override { Text::set_measure({}); }

    static void place(Graphic* g, Vec2 min, Vec2 size) {
        auto* rt = g->game_object()->get_component<RectTransform>();
        rt->anchor_min = rt->anchor_max = {0, 0};
        rt->pivot = {0, 0};
        rt->size_delta = size;
        rt->set_anchored_position(min);
    }
    // Pixels of the scene that are neither the quad's red nor the sky: the
    // soft edge a stretched scene has and a full-size one has not.
    int blended() const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 60; x < kWidth; ++x)
                if (!close(at(x, y), rgba(kRed), 6) && !close(at(x, y), rgba(kSky), 6)) ++n;
        return n;
    }
};

TEST_F(SceneScale, AScaledSceneIsStretchedUnderAnInterfaceThatStaysSharp) {
    draw();
    const std::vector<uint8_t> full = pixels;
    const int full_blend = blended();

    renderer.set_scene_scale(0.5f);
    draw();
    // The scene: the same picture, softer at the quad's edges.
    EXPECT_TRUE(close(at(kWidth / 2, kHeight / 2), rgba(kRed))) << str(at(kWidth / 2, kHeight / 2));
    EXPECT_TRUE(close(at(kWidth - 2, 2), rgba(kSky))) << str(at(kWidth - 2, 2));
    EXPECT_GT(blended(), full_blend + 20) << "the scene was not drawn at half size";
    // The interface: every pixel as at full size, edges on the same pixels.
    EXPECT_TRUE(close(at(11, 7), rgba(kPanel))) << str(at(11, 7));
    EXPECT_TRUE(close(at(41, 27), rgba(kPanel))) << str(at(41, 27));
    EXPECT_TRUE(close(at(10, 15), rgba(kSky))) << str(at(10, 15));
    EXPECT_TRUE(close(at(42, 15), rgba(kSky))) << str(at(42, 15));
    int text_differs = 0;
    for (int y = 88; y < 116; ++y)
        for (int x = 98; x < 158; ++x) {
            const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c) text_differs += std::abs(full[i + c] - pixels[i + c]) > 2;
        }
    EXPECT_EQ(text_differs, 0) << "the text is not drawn at full size";

    // Back to every pixel: exactly the first picture.
    renderer.set_scene_scale(1.0f);
    draw();
    EXPECT_EQ(pixels, full);
}

TEST_F(SceneScale, ScalesOutsideTheRangeAreClamped) {
    renderer.set_scene_scale(0.0f);
    EXPECT_FLOAT_EQ(renderer.scene_scale(), 0.1f);
    renderer.set_scene_scale(3.0f);
    EXPECT_FLOAT_EQ(renderer.scene_scale(), 1.0f);
    renderer.set_scene_scale(std::nanf(""));
    EXPECT_FLOAT_EQ(renderer.scene_scale(), 1.0f);
    draw();  // a tenth of 160 x 120 still draws
    renderer.set_scene_scale(0.01f);
    draw();
    EXPECT_TRUE(close(at(kWidth / 2, kHeight / 2), rgba(kRed))) << str(at(kWidth / 2, kHeight / 2));
}

// --- the choice of scale ---------------------------------------------------

constexpr double kBudget = 1000.0 / 60.0;

float feed(SceneResolution& r, double ms, double for_ms) {
    for (double t = 0; t < for_ms; t += ms) r.frame(ms);
    return r.scale();
}

TEST(SceneResolutionChoice, SlowFramesLowerTheScaleDownToItsFloorAndNoFurther) {
    SceneResolution r(1.0f / 3, 1, 0.8f, kBudget);
    feed(r, 50, 50.0 * SceneResolution::kBatch);
    const float once = r.scale();
    EXPECT_LT(once, 0.8f);
    EXPECT_GT(once, 0.8f * 0.7f) << "one slow batch should not fall to the floor at once";
    feed(r, 50, 20000);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f / 3);
}

TEST(SceneResolutionChoice, SteadyFramesStepUpOnlyAfterAWhileAndStopAtTheTop) {
    SceneResolution r(0.25f, 1, 0.5f, kBudget);
    feed(r, kBudget, SceneResolution::kProbeAfterMs * 0.8);
    EXPECT_FLOAT_EQ(r.scale(), 0.5f);
    feed(r, kBudget, SceneResolution::kProbeAfterMs);
    EXPECT_NEAR(r.scale(), 0.5f * SceneResolution::kStepUp, 1e-4);
    feed(r, kBudget, 120000);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
    // Frames near the budget hold the scale where it is.
    SceneResolution near(0.25f, 1, 0.5f, kBudget);
    feed(near, kBudget * 1.2, 60000);
    EXPECT_FLOAT_EQ(near.scale(), 0.5f);
}

TEST(SceneResolutionChoice, AStepUpThatIsTooSlowIsTakenBackAndNotTriedAgainAtOnce) {
    // A device that holds 60 Hz up to 0.6 and takes 30 ms a frame above.
    SceneResolution r(0.25f, 1, 0.55f, kBudget);
    auto device = [](float scale) { return scale <= 0.6f ? kBudget : 30.0; };
    float highest = 0;
    int tries = 0;
    float last = r.scale();
    for (double t = 0; t < 60000;) {
        const double ms = device(r.scale());
        r.frame(ms);
        t += ms;
        if (r.scale() > 0.6f && last <= 0.6f) ++tries;
        highest = std::max(highest, r.scale());
        last = r.scale();
    }
    EXPECT_GT(highest, 0.6f) << "it never tried a step up";
    EXPECT_LE(r.scale(), 0.6f);
    // Backoffs of 10, 20 and 40 s leave room for few tries in a minute.
    EXPECT_LE(tries, 4);
}

TEST(SceneResolutionChoice, StallsAndGapsMoveNothing) {
    SceneResolution r(0.25f, 1, 0.5f, kBudget);
    // One stalled frame in each batch; the rest hold 60 Hz just short of a step up.
    for (int i = 0; i < 5 * SceneResolution::kBatch; ++i) r.frame(i % SceneResolution::kBatch == 3 ? 300 : kBudget);
    EXPECT_FLOAT_EQ(r.scale(), 0.5f);
    r.frame(5000);  // the page was away
    r.frame(-1);
    r.frame(std::nan(""));
    EXPECT_FLOAT_EQ(r.scale(), 0.5f);
}

TEST(SceneResolutionChoice, TheStartFitsTheScreensPixelsWithinItsBounds) {
    struct Case {
        double pixels, start_pixels;
        float lowest, want;
    };
    for (const Case& c : {Case{1170.0 * 2532, 1e6, 1.0f / 3, 0.5812f},  // a phone at ratio 3
                          Case{1280.0 * 720, 1e6, 1, 1},                // a laptop page at ratio 1
                          Case{8000.0 * 8000, 1e6, 1.0f / 3, 1.0f / 3}, // the floor holds
                          Case{0, 1e6, 0.5f, 1}})                       // no screen yet
        EXPECT_NEAR(SceneResolution::start_for(c.pixels, c.start_pixels, c.lowest), c.want, 1e-3) << c.pixels;
    // A page at ratio 1 has no room below every pixel.
    SceneResolution flat(1, 1, 1, kBudget);
    feed(flat, 60, 10000);
    EXPECT_FLOAT_EQ(flat.scale(), 1.0f);
}

}  // namespace
