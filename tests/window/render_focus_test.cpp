// The keyboard focus's frame, drawn for real around the focused button.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/window/screenshot.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "render_fixture.h"

using namespace zel;
using namespace render_test;

TEST_F(RenderFixture, TheFocusFrameShowsAroundTheFocusedButtonOnly) {
    UiSystem* ui = UiSystem::install(world);
    GameObject::create("Camera")->add_component<Camera>()->background_color = Color::rgb255(20, 40, 200);
    auto* canvas = GameObject::create("Canvas")->add_component<Canvas>();
    canvas->scale_mode = ScaleMode::ConstantPixelSize;
    for (int i = 0; i < 2; ++i) {
        auto* img = GameObject::create("B" + std::to_string(i), &canvas->transform())->add_component<Image>();
        img->set_color(Color::rgb255(60, 60, 60));
        auto* rt = img->rect_transform();
        rt->anchor_min = rt->anchor_max = rt->pivot = {0, 0};
        rt->size_delta = {40, 30};
        rt->set_anchored_position({20.0f + 80 * i, 45});
        img->game_object()->add_component<Button>();
    }
    world.frame(1.0f / 60);
    draw();
    const Rgba plain = at(18, 60);
    world.input().push_key(Key::Right, true);
    world.frame(1.0f / 60);
    ASSERT_TRUE(ui->navigation().visible());
    draw();
    if (const char* dir = std::getenv("ZELVRIN_SHOT_DIR"))
        app::window::write_png(std::string(dir) + "/focus.png", kWidth, kHeight, pixels);
    // Just outside the first button's left edge: the light ring.
    const Rgba ring = at(17, 60);
    EXPECT_GT(ring.r, 200) << str(ring);
    EXPECT_GT(ring.g, 200) << str(ring);
    EXPECT_TRUE(close(at(97, 60), plain)) << str(at(97, 60));  // not round the second
    EXPECT_TRUE(close(at(40, 60), Rgba{60, 60, 60, 255}));   // the button itself shows as it was
}
