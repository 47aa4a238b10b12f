// A grid of buttons inside a scroll view: what a press, a drag, a fling and
// the wheel do, and what the clip lets through.
#include <cmath>

#include "platform/ui_fixture.h"

using namespace ui_test;

namespace {

// A 400 x 300 viewport at (100, 100) over 12 cells of 100 x 100, three to a
// row, 10 apart and 10 in from the edges: 4 rows, content 450 high, so
// the list scrolls 150 units.
class ScrollGridTest : public UiFixture {
protected:
    ScrollGrid sg;
    std::vector<Button*> items;
    std::vector<int> clicks = std::vector<int>(12, 0);

    ScrollGridTest() {
        ScrollGridDef def;
        def.cell_size = {100, 100};
        def.spacing = {10, 10};
        def.padding = {10, 10, 10, 10};
        def.count = 3;
        sg = make_scroll_grid("Grid", &canvas->transform(), def);
        auto* view = sg.scroll->game_object()->get_component<RectTransform>();
        view->anchor_min = view->anchor_max = view->pivot = {0, 0};
        view->size_delta = {400, 300};
        view->set_anchored_position({100, 100});
        for (int i = 0; i < 12; ++i) {
            auto* b = button("Item_" + std::to_string(i), {0, 0, 10, 10}, &sg.content()->transform());
            b->on_click.add_listener([this, i] { ++clicks[i]; });
            items.push_back(b);
        }
        frame();
    }
    Vec2 centre(int i) const { return *widget_center(items[i]->game_object()); }
    float y() const { return sg.scroll->content_position().y; }
};

}  // namespace

TEST_F(ScrollGridTest, ContentGrowsWithItsItemsAndTheClipDecidesWhatIsHit) {
    EXPECT_NEAR(sg.content()->size().y, 450, 1e-3);
    EXPECT_EQ(sg.grid->columns(), 3);
    EXPECT_NEAR(centre(0).x, 160, 1e-3);
    EXPECT_NEAR(centre(0).y, 340, 1e-3);
    EXPECT_NEAR(centre(5).x, 380, 1e-3);  // third column, second row
    EXPECT_NEAR(centre(5).y, 230, 1e-3);
    EXPECT_NEAR(sg.scroll->normalized_position().y, 1, 1e-4);

    // Row 3 lies wholly below the view; row 2 (y 70..170) straddles its bottom edge.
    tap_widget(w, items[9]->game_object());
    tap_widget(w, items[6]->game_object());  // its centre, y 120, is inside
    push_pointer_down(w.input(), {160, 80});
    push_pointer_up(w.input(), {160, 80});  // on item 6, but outside the view
    frame();
    EXPECT_EQ(clicks[9], 0);
    EXPECT_EQ(clicks[6], 1);

    // More items: the content follows at the next layout.
    button("Item_12", {0, 0, 10, 10}, &sg.content()->transform());
    frame();
    EXPECT_NEAR(sg.content()->size().y, 560, 1e-3);
}

TEST_F(ScrollGridTest, ADragPastTheThresholdScrollsInsteadOfClicking) {
    sg.scroll->inertia = false;
    const Vec2 c = centre(4);
    // A wobble under the threshold is still a click, and nothing scrolls.
    down(c);
    move(c + Vec2(0, UiSystem::kDragThreshold - 4));
    up(c + Vec2(0, UiSystem::kDragThreshold - 4));
    EXPECT_EQ(clicks[4], 1);
    EXPECT_EQ(y(), 0);

    down(c);
    move(c + Vec2(0, 20));
    move(c + Vec2(0, 40));
    up(c + Vec2(0, 40));
    EXPECT_EQ(clicks[4], 1);
    EXPECT_NEAR(y(), 40, 1e-3);
    EXPECT_FALSE(items[4]->is_pressed());
}

TEST_F(ScrollGridTest, WheelMovesByNotchesWithinTheEnds) {
    const Vec2 over_item = centre(4);
    wheel(over_item, {0, -1});  // towards the user: further down the list
    EXPECT_NEAR(y(), 60, 1e-3);
    wheel({50, 50}, {0, -1});  // outside the view
    EXPECT_NEAR(y(), 60, 1e-3);
    wheel(over_item, {0, -5});
    EXPECT_NEAR(y(), 150, 1e-3);
    EXPECT_NEAR(sg.scroll->normalized_position().y, 0, 1e-4);
    wheel(over_item, {0, 0.5f});  // a touchpad's half notch
    EXPECT_NEAR(y(), 120, 1e-3);
    wheel(over_item, {0, 9});
    EXPECT_NEAR(y(), 0, 1e-3);

    // Unrestricted content goes where the wheel sends it.
    sg.scroll->movement = ScrollMovement::Unrestricted;
    wheel(over_item, {0, 1});
    EXPECT_NEAR(y(), -60, 1e-3);
}

TEST_F(ScrollGridTest, AHorizontalListTakesTheVerticalWheel) {
    ScrollGridDef def;
    def.vertical = false;
    def.count = 1;
    ScrollGrid row = make_scroll_grid("Row", &canvas->transform(), def);
    auto* view = row.scroll->game_object()->get_component<RectTransform>();
    view->anchor_min = view->anchor_max = view->pivot = {0, 0};
    view->size_delta = {300, 120};
    view->set_anchored_position({600, 500});
    for (int i = 0; i < 6; ++i) box("Cell", {0, 0, 1, 1}, &row.content()->transform());
    frame();
    EXPECT_NEAR(row.content()->size().x, 6 * 100 + 5 * 10, 1e-3);
    wheel({700, 560}, {0, -1});
    EXPECT_NEAR(row.scroll->content_position().x, -60, 1e-3);
    EXPECT_NEAR(row.scroll->content_position().y, 0, 1e-3);
}

TEST_F(ScrollGridTest, ElasticEndsGiveLessThanThePullAndSpringBack) {
    ASSERT_EQ(sg.scroll->movement, ScrollMovement::Elastic);
    const Vec2 c = centre(1);
    down(c);
    for (int i = 1; i <= 10; ++i) move(c - Vec2(0, 12.0f * i));  // pulled 120 down past the top
    EXPECT_LT(y(), -10);
    EXPECT_GT(y(), -60);
    up(c - Vec2(0, 120));
    frame(60);
    EXPECT_NEAR(y(), 0, 1e-3);
    EXPECT_EQ(sg.scroll->velocity(), Vec2(0, 0));
    EXPECT_EQ(clicks[1], 0);
}

TEST_F(ScrollGridTest, AFlingSlowsToAStopAndTheWheelStopsItAtOnce) {
    sg.scroll->movement = ScrollMovement::Clamped;
    drag_pointer(w, {300, 120}, {300, 180}, 3);
    EXPECT_GT(sg.scroll->velocity().y, 0);
    frame();
    const float gliding = y();
    EXPECT_GT(gliding, 60);
    wheel(centre(4), {0, 1});
    EXPECT_EQ(sg.scroll->velocity(), Vec2(0, 0));
    const float stopped = y();
    frame(10);
    EXPECT_EQ(y(), stopped);

    drag_pointer(w, {300, 120}, {300, 150}, 3);
    for (int i = 0; i < 600 && sg.scroll->velocity() != Vec2(0, 0); ++i) frame();
    EXPECT_EQ(sg.scroll->velocity(), Vec2(0, 0));
    const float rest = y();
    frame(30);
    EXPECT_EQ(y(), rest);
    EXPECT_LE(rest, 150 + 1e-3);
}

TEST_F(ScrollGridTest, RevealAndNormalizedPosition) {
    EXPECT_TRUE(sg.scroll->reveal(items[11]->game_object()->get_component<RectTransform>(), 5));
    EXPECT_NEAR(y(), 145, 1e-3);  // its bottom 5 above the view's
    EXPECT_TRUE(sg.scroll->reveal(items[10]->game_object()->get_component<RectTransform>(), 5));
    EXPECT_NEAR(y(), 145, 1e-3);  // already in view
    EXPECT_TRUE(sg.scroll->reveal(items[0]->game_object()->get_component<RectTransform>(), 5));
    EXPECT_NEAR(y(), 5, 1e-3);
    EXPECT_FALSE(sg.scroll->reveal(canvas->game_object()->get_component<RectTransform>()));

    const struct {
        float set, want_y;
    } cases[] = {{0, 150}, {1, 0}, {0.5f, 75}, {-3, 150}, {7, 0}};
    for (const auto& c : cases) {
        sg.scroll->set_normalized_position({0, c.set});
        EXPECT_NEAR(y(), c.want_y, 1e-3) << c.set;
        EXPECT_NEAR(sg.scroll->normalized_position().y, clamp01(c.set), 1e-4) << c.set;
    }
    sg.scroll->set_normalized_position({0, std::nanf("")});
    EXPECT_NEAR(y(), 0, 1e-3);
}
