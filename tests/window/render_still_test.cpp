// A frame the same as the last one made is left unmade, and only then: each
// kind of change (a moved mesh, a material, an interface colour, a text, a
// new texture, the target's size) makes the frame again, and a frame made
// after unmade ones is the picture a plain draw gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "render_fixture.h"

using namespace zel;
using namespace render_test;

namespace {

class StillFrames : public RenderFixture {
protected:
    MeshRenderer* quad = nullptr;
    Image* panel = nullptr;
    Text* label = nullptr;

    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GameObject::create("Camera")->add_component<Camera>()->background_color = Color::rgb255(20, 40, 200);
        GameObject::create("Sun")->add_component<Light>();
        auto* go = GameObject::create("Quad");
        go->transform().set_position({0, 0, 5});
        quad = go->add_component<MeshRenderer>(Mesh::quad(2, 2), std::make_shared<Material>("Standard", Color::rgb255(230, 20, 20)));
        auto* canvas = GameObject::create("Canvas")->add_component<Canvas>();
        canvas->scale_mode = ScaleMode::ConstantPixelSize;
        panel = add<Image>("Panel", canvas->transform(), {10, 10, 40, 30});
        panel->set_color(Color(0, 1, 0, 1));
        label = add<Text>("Label", canvas->transform(), {60, 80, 90, 30});
        label->font_size = 16;
        label->set_text("Paused");
    }
    void TearDown() override { Text::set_measure({}); }

    template <class G>
    G* add(const std::string& name, Transform& parent, Rect rect) {
        auto* g = GameObject::create(name, &parent)->add_component<G>();
        auto* rt = g->game_object()->template get_component<RectTransform>();
        rt->anchor_min = rt->anchor_max = {0, 0};
        rt->pivot = {0, 0};
        rt->size_delta = rect.size();
        rt->set_anchored_position(rect.min());
        return g;
    }
    bool still() { return renderer.draw_if_changed(world, kWidth, kHeight); }
    // The first frames build shaders and upload what they draw, and the
    // frame after that may still set what those left unset; then the same
    // world gives the same frame.
    void settle() {
        ASSERT_TRUE(still());
        int made = 1;
        while (still()) ASSERT_LE(++made, 3) << "a still world never gave a still frame";
    }
    std::vector<uint8_t> read() { return renderer.read_pixels(kWidth, kHeight); }
};

TEST_F(StillFrames, TheSameFrameIsMadeOnceAndTheTargetKeepsIt) {
    settle();
    const std::vector<uint8_t> first = read();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(still()) << "frame " << i;
    EXPECT_EQ(read(), first);
    EXPECT_FALSE(renderer.stats().made);
    renderer.forget_last_frame();
    EXPECT_TRUE(still());
    EXPECT_TRUE(renderer.stats().made);
    EXPECT_EQ(read(), first);
}

TEST_F(StillFrames, EveryKindOfChangeMakesTheFrameAsAPlainDrawWould) {
    auto tex = std::make_shared<Texture>(2, 2);
    tex->set_pixel(0, 0, Color(1, 1, 0, 1));
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"mesh moved", [&] { quad->transform().set_position({0.5f, 0, 5}); }},
        {"material colour", [&] { quad->shared_material()->set_color(Color(0, 0, 1, 1)); }},
        {"interface colour", [&] { panel->set_color(Color(1, 0, 1, 1)); }},
        {"text", [&] { label->set_text("Resume"); }},
        {"new texture", [&] { panel->set_sprite(std::make_shared<Sprite>(tex, Rect(0, 0, 2, 2))); }},
        {"hidden", [&] { panel->game_object()->set_active(false); }},
    };
    settle();
    for (const auto& [what, change] : changes) {
        ASSERT_FALSE(still()) << "before " << what;
        const std::vector<uint8_t> before = read();
        change();
        EXPECT_TRUE(still()) << what;
        const std::vector<uint8_t> made = read();
        EXPECT_NE(made, before) << what << " changed no pixel: the case shows nothing";
        draw();
        EXPECT_EQ(made, pixels) << what;
        // A plain draw goes to GL unrecorded (the browser's GL is not driven
        // through the recording), so the next frame is made once more, and
        // then there is nothing new to make.
        EXPECT_TRUE(still()) << "after a plain draw, " << what;
        EXPECT_FALSE(still()) << "after " << what;
    }
}

TEST_F(StillFrames, AnotherTargetSizeMakesTheFrame) {
    settle();
    ASSERT_TRUE(renderer.set_offscreen(kWidth / 2, kHeight / 2));
    EXPECT_TRUE(renderer.draw_if_changed(world, kWidth / 2, kHeight / 2));
    int made = 1;
    while (renderer.draw_if_changed(world, kWidth / 2, kHeight / 2)) ASSERT_LE(++made, 3);
    ASSERT_TRUE(renderer.set_offscreen(kWidth, kHeight));
    EXPECT_TRUE(still());
}

}  // namespace
