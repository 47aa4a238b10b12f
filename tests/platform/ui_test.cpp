#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/ui/ui.h"
#include "platform/world.h"

using namespace zel;

namespace {

// Writes every pointer event it gets into a shared journal as "name:event".
struct Recorder : Component,
                  PointerEnterHandler,
                  PointerExitHandler,
                  PointerDownHandler,
                  PointerUpHandler,
                  PointerClickHandler {
    // Borrowed, not owned: several recorders point at the same vector, which is what puts their
    // events in one common order.
    std::vector<std::string>* journal;
    explicit Recorder(std::vector<std::string>* j) : journal(j) {}
    void note(const char* what) { journal->push_back(game_object()->name() + ":" + what); }
    void on_pointer_enter(const PointerEventData&) override { note("enter"); }
    void on_pointer_exit(const PointerEventData&) override { note("exit"); }
    void on_pointer_down(const PointerEventData&) override { note("down"); }
    void on_pointer_up(const PointerEventData&) override { note("up"); }
    void on_pointer_click(const PointerEventData&) override { note("click"); }
};

// Logs drag phases without the object's name, so in a journal shared with Recorder a bare "begin"
// stands apart from "button:down". Two of these active at once could not be told apart.
struct DragRecorder : Component, BeginDragHandler, DragHandler, EndDragHandler {
    std::vector<std::string>* journal;
    // Sum of the deltas of all drag events, which shows whether movement made before the threshold
    // was crossed is lost or counted.
    Vec2 total{0, 0};
    explicit DragRecorder(std::vector<std::string>* j) : journal(j) {}
    void on_begin_drag(const PointerEventData&) override { journal->push_back("begin"); }
    void on_drag(const PointerEventData& e) override {
        journal->push_back("drag");
        total += e.delta;
    }
    void on_end_drag(const PointerEventData&) override { journal->push_back("end"); }
};

// Compares position and size field by field. Because each test is a strict less-than, a NaN in
// either rectangle gives false, so a broken layout fails instead of passing.
bool near(Rect a, Rect b, float eps = 1e-3f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.width - b.width) < eps &&
           std::fabs(a.height - b.height) < eps;
}

// Formats a rectangle as x, y, width, height for failure messages.
std::string str(Rect r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}

// A 1280 x 720 screen at the reference resolution, so canvas units are
// pixels, and a root canvas over it.
class Ui : public ::testing::Test {
protected:
    World w;
    Canvas* canvas = nullptr;
    UiSystem* ui = nullptr;
    std::vector<std::string> journal;

    Ui() {
        // The screen size has to be known for canvas units to equal pixels, which the
        // hand-computed rectangles of most tests rest on. Tests that need another scale set a new
        // size themselves.
        w.input().set_screen_size({1280, 720});
        // Installed here, outside a frame, because install returns null when it is called from
        // within one; UiInstall below checks that.
        ui = UiSystem::install(w);
        // create is given no world, yet the canvas ends up in w: raycasts and draw lists taken
        // from w find what hangs under it.
        canvas = GameObject::create("Canvas")->add_component<Canvas>();
    }

    // An image whose rectangle is `screen` in its parent's units, measured
    // from the parent's bottom-left corner.
    GameObject* box(const std::string& name, Rect screen, Transform* parent = nullptr) {
        auto* go = GameObject::create(name, parent ? parent : &canvas->transform());
        // Adding the image also brings the RectTransform that the next line fetches; nothing adds
        // one explicitly.
        go->add_component<Image>();
        auto* rt = go->get_component<RectTransform>();
        // With both anchors and the pivot at the bottom left, size_delta is the whole size and the
        // anchored position is the offset of the lower-left corner. Any other anchors would mix
        // the parent's size into both values.
        rt->anchor_min = rt->anchor_max = {0, 0};
        rt->pivot = {0, 0};
        rt->size_delta = screen.size();
        rt->set_anchored_position(screen.min());
        return go;
    }
    Recorder* record(GameObject* go) { return go->add_component<Recorder>(&journal); }

    // Queues the event and runs one frame, so its handlers have been called by the time this
    // returns. The id tells one finger from another; move and up work the same way.
    void down(Vec2 p, int id = 0) {
        push_pointer_down(w.input(), p, id);
        w.frame(1.0f / 60);
    }
    void move(Vec2 p, int id = 0) {
        push_pointer_move(w.input(), p, id);
        w.frame(1.0f / 60);
    }
    void up(Vec2 p, int id = 0) {
        push_pointer_up(w.input(), p, id);
        w.frame(1.0f / 60);
    }
    // Hands over the events gathered so far and leaves the journal empty, so each comparison
    // covers only what happened since the previous take.
    std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Journal = std::vector<std::string>;

}  // namespace

// ---- Layout -------------------------------------------------------------------

TEST_F(Ui, RectLayoutFollowsAnchorsPivotPositionAndSize) {
    // A 400 x 200 parent in the middle of the screen: (440, 260) to (840, 460).
    auto* parent = box("parent", {440, 260, 400, 200});
    struct Case {
        const char* what;
        Vec2 anchor_min, anchor_max, pivot, position, size_delta;
        Rect expected;
    };
    // Size is the anchor span times the parent's size plus size_delta, and the pivot sits at the
    // matching point of the span plus the position. For the last case the span is the whole 400 x
    // 200 parent; pivot (1, 0) refers to its bottom-right corner (840, 260), moved by (5, 5) to
    // (845, 265), so the left edge is 845 - 400 = 445.
    const Case cases[] = {
        {"centred point", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {450, 280, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {780, 400, 50, 50}},
        {"full stretch with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {450, 280, 380, 160}},
        {"stretched across, pinned at its bottom", {0, .5f}, {1, .5f}, {.5f, 0}, {0, 10}, {0, 30},
         {440, 370, 400, 30}},
        {"pivot at its top left", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 100}, {640, 260, 100, 100}},
        {"stretched with an off-centre pivot", {0, 0}, {1, 1}, {1, 0}, {5, 5}, {0, 0}, {445, 265, 400, 200}},
    };
    for (const Case& c : cases) {
        auto* go = GameObject::create(c.what, &parent->transform());
        auto* rt = go->add_component<RectTransform>();
        rt->anchor_min = c.anchor_min;
        rt->anchor_max = c.anchor_max;
        rt->pivot = c.pivot;
        rt->size_delta = c.size_delta;
        rt->set_anchored_position(c.position);
        // No frame runs between setting the fields and this read, so the rectangle has to come
        // from the current values and not from an earlier layout pass.
        EXPECT_TRUE(near(rt->screen_rect(), c.expected)) << c.what << ": got " << str(rt->screen_rect());
    }
}

TEST_F(Ui, TransformScaleAndTurnActAboutThePivot) {
    // A 100 x 40 bar centred on the screen, its pivot in its middle.
    auto* go = box("b", {0, 0, 100, 40});
    auto* rt = go->get_component<RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    rt->set_anchored_position({640, 360});
    EXPECT_TRUE(near(rt->screen_rect(), {590, 340, 100, 40})) << str(rt->screen_rect());
    go->transform().set_local_scale({2, 0.5f, 1});
    // The pivot at (640, 360) stays put: the width doubles to 200 and starts at 640 - 100 = 540,
    // the height halves to 20 and starts at 360 - 10 = 350.
    EXPECT_TRUE(near(rt->screen_rect(), {540, 350, 200, 20})) << str(rt->screen_rect());

    go->transform().set_local_scale({1, 1, 1});
    go->transform().set_local_euler_angles({0, 0, 90});
    // A positive z angle turns counter-clockwise. The bottom-left corner lies at (-50, -20) from
    // the pivot; a quarter turn takes it to (20, -50), which is (660, 310) on the screen.
    auto corners = rt->screen_corners();
    // Its bottom-left corner has swung round to the bottom right.
    EXPECT_NEAR(corners[0].x, 660, 1e-3);
    EXPECT_NEAR(corners[0].y, 310, 1e-3);
    EXPECT_NEAR(rt->screen_rotation(), 90, 1e-3);
    // For a turned element the screen rectangle is the box around its corners, so the 100 x 40 bar
    // reports 40 x 100.
    EXPECT_TRUE(near(rt->screen_rect(), {620, 310, 40, 100})) << str(rt->screen_rect());
    EXPECT_TRUE(rt->contains_screen_point({640, 400}));   // outside the bar before the turn
    EXPECT_FALSE(rt->contains_screen_point({680, 360}));  // inside it before the turn

    // Children take both from their parent.
    go->transform().set_local_euler_angles({0, 0, 0});
    go->transform().set_local_scale({2, 2, 1});
    auto* child = box("c", {0, 0, 10, 10}, &go->transform());
    // The parent now covers 200 x 80 from (540, 320). The child sits in its bottom-left corner,
    // and its 10 x 10 units are doubled as well.
    EXPECT_TRUE(near(child->get_component<RectTransform>()->screen_rect(), {540, 320, 20, 20}))
        << str(child->get_component<RectTransform>()->screen_rect());
}

TEST_F(Ui, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // Each axis has its own ratio to 1280 x 720. Match 0 takes the width's ratio and match 1 the
    // height's, so 1280 x 1440 gives 1 or 2. Halfway the logarithms are averaged: ratios 2 and 1
    // give 2 to the power 0.5, about 1.414, where a plain average would give 1.5.
    const Case cases[] = {
        {{1280, 720}, 0, 1},  {{2560, 1440}, 0, 2}, {{640, 360}, 1, 0.5f},
        {{1280, 1440}, 0, 1}, {{1280, 1440}, 1, 2},
        {{2560, 720}, 0.5f, std::sqrt(2.0f)},  // halfway between 2 and 1 in log space
    };
    auto* full = GameObject::create("full", &canvas->transform())->add_component<RectTransform>();
    full->stretch_to_parent();
    for (const Case& c : cases) {
        w.input().set_screen_size(c.screen);
        canvas->match_width_or_height = c.match;
        EXPECT_NEAR(canvas->scale_factor(), c.scale, 1e-4) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // Whatever the factor, the canvas covers the whole screen.
        EXPECT_TRUE(near(full->screen_rect(), {0, 0, c.screen.x, c.screen.y}, 1e-2f)) << str(full->screen_rect());
    }
}

TEST_F(Ui, GridPlacesLiveChildrenInCellsAndFitsItsHeight) {
    auto* grid_go = GameObject::create("grid", &canvas->transform());
    auto* grid = grid_go->add_component<GridLayout>();
    auto* rt = grid_go->get_component<RectTransform>();
    rt->anchor_min = rt->anchor_max = {0, 1};
    rt->pivot = {0, 1};
    rt->size_delta = {230, 10};
    rt->set_anchored_position({0, 0});  // the screen's top-left corner
    grid->cell_size = {100, 50};
    grid->spacing = {10, 5};
    // The third value is the space at the top: the first row begins 10 below the screen's upper
    // edge, at 710.
    grid->padding = {5, 5, 10, 0};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraint_count = 2;
    // Replaces the height of 10 set above with whatever the rows need.
    grid->fit_height = true;

    std::vector<GameObject*> items;
    for (int i = 0; i < 6; ++i) items.push_back(box("item" + std::to_string(i), {1, 1, 1, 1}, &grid_go->transform()));
    // No frame follows, so the grid has to skip an object that is marked for destruction but has
    // not yet been cleared away.
    destroy(items[1]);  // on its way out: no longer laid out
    items[3]->set_active(false);
    // Called directly because no frame runs in this test to lay the grid out.
    grid->rebuild();

    // Four live items, two columns, filled row by row from the top left.
    const Rect expected[] = {{5, 710 - 50, 100, 50}, {}, {115, 660, 100, 50}, {}, {5, 655 - 50, 100, 50},
                             {115, 605, 100, 50}};
    // Live items close up over the gaps: items 0, 2, 4 and 5 take slots 0 to 3. Item 2 lands in
    // the second column at 5 + 100 + 10 = 115; item 4 starts the second row, whose top is 710 - 50
    // - 5 = 655. The empty rectangles for items 1 and 3 only keep the indices aligned and are not
    // compared.
    for (int i : {0, 2, 4, 5}) {
        Rect got = items[i]->get_component<RectTransform>()->screen_rect();
        EXPECT_TRUE(near(got, expected[i])) << i << ": " << str(got);
    }
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(grid->rows(), 2);
    // Top padding, two rows and the gap between them make 115; the bottom padding is 0.
    EXPECT_NEAR(rt->size().y, 10 + 50 + 5 + 50, 1e-3);
}

TEST_F(Ui, TextWrapsAlignsAndTruncates) {
    auto* go = GameObject::create("label", &canvas->transform());
    auto* text = go->add_component<Text>();
    auto* rt = go->get_component<RectTransform>();
    text->font_size = 20;  // narrow glyphs are 11 units wide, lines 24 high
    rt->size_delta = {60, 50};
    text->set_text("ab cd ef");
    text->alignment = TextAnchor::MiddleCenter;

    auto lines = text->layout();
    ASSERT_EQ(lines.size(), 2u);  // "ab cd" fits in 60 (55), "ef" goes below
    EXPECT_EQ(lines[0].text, "ab cd");
    EXPECT_EQ(lines[1].text, "ef");
    EXPECT_NEAR(lines[0].top_left.x, -27.5f, 1e-3);  // centred: (60 - 55) / 2 from the left edge at -30
    EXPECT_NEAR(lines[0].top_left.y, 24, 1e-3);      // two 24-high lines centred in 50
    // The preferred width is that of the text on one line, 8 glyphs of 11, while the preferred
    // height counts the two lines it wraps into at the current width of 60.
    EXPECT_NEAR(text->preferred_width(), 88, 1e-3);
    EXPECT_NEAR(text->preferred_height(), 48, 1e-3);

    // A third line does not fit in 50 and is dropped unless overflowing.
    text->set_text("ab cd ef gh ij");
    // The text wraps to "ab cd", "ef gh" and "ij"; three lines need 72 units, and only two fit
    // into 50.
    EXPECT_EQ(text->layout().size(), 2u);
    text->vertical_overflow = VerticalOverflow::Overflow;
    EXPECT_EQ(text->layout().size(), 3u);

    // Wide glyphs count one em and break anywhere; broken UTF-8 cannot stall.
    text->set_text("长按长按");
    // Four glyphs of 20 make 80. Three fill the width of 60 exactly, so the fourth goes to a
    // second line although there is no space to break at.
    EXPECT_NEAR(text->preferred_width(), 80, 1e-3);
    EXPECT_EQ(text->layout().size(), 2u);
    // A three-byte sequence cut short after two bytes, then a plain letter, then a byte that never
    // occurs in UTF-8. The layout must step past all of them and still return lines.
    text->set_text(std::string("\xE4\xB8", 2) + "x\xFF");
    EXPECT_FALSE(text->layout().empty());
}

// The player's text size grows a label only as far as its rectangle holds
// it, and never below its own size.
TEST_F(Ui, ALargerTextSizeGrowsEachLabelAsFarAsItFits) {
    struct Case {
        const char* text;
        int size;
        Vec2 box;
        bool wrap;
        float scale;
        int drawn;
    };
    const Case cases[] = {
        {"0", 34, {140, 50}, false, 1.5f, 41},         // 51 would need 61 high: the height stops it
        {"0", 20, {140, 100}, false, 1.5f, 30},        // room: the whole factor
        {"abcdefghij", 20, {122, 100}, false, 1.5f, 22},  // 5.5 em wide: 22 needs 121
        {"ab cd ef", 20, {60, 50}, true, 1.5f, 20},    // already two lines at 20: no growth
        {"ab", 20, {200, 200}, true, 1.25f, 25},
        {"too long for its box", 30, {50, 40}, false, 1.5f, 30},  // spilled at 1: left as it was
        {"x", 20, {200, 200}, false, 1.0f, 20},
    };
    auto* go = GameObject::create("label", &canvas->transform());
    auto* text = go->add_component<Text>();
    auto* rt = go->get_component<RectTransform>();
    for (const Case& c : cases) {
        Text::set_size_scale(c.scale);
        text->set_text(c.text);
        text->font_size = c.size;
        text->wrap = c.wrap;
        rt->size_delta = c.box;
        EXPECT_EQ(text->drawn_font_size(), c.drawn) << c.text << " at " << c.scale;
        EXPECT_FALSE(text->layout().empty()) << c.text;
    }
    Text::set_size_scale(1);
}

// A bold label grows only as far as its bold words fit: the bold face runs
// wider than the regular one the layout measures.
TEST_F(Ui, ABoldLabelGrowsOnlyAsFarAsItsBoldWordsFit) {
    auto* go = GameObject::create("label", &canvas->transform());
    auto* text = go->add_component<Text>();
    go->get_component<RectTransform>()->size_delta = {140, 100};
    text->set_text("abcdefghij");
    text->font_size = 20;
    text->wrap = false;
    Text::set_size_scale(1.5f);
    Text::set_bold_measure([](std::string_view s, int size) { return Text::measure(s, size) * 1.1f; });
    EXPECT_EQ(text->drawn_font_size(), 25) << "regular: 5.5 em of 25 is 137.5";
    text->font_style = FontStyle::Bold;
    EXPECT_EQ(text->drawn_font_size(), 23) << "bold, a tenth wider: 23 needs 139, 24 would need 145";
    Text::set_measure({});
    Text::set_size_scale(1);
}

// A bold label breaks its lines, and reports its width, by the bold face's
// measure: by the regular one its lines ran past the box they were laid in.
TEST_F(Ui, ABoldLabelWrapsByItsBoldWords) {
    auto* go = GameObject::create("label", &canvas->transform());
    auto* text = go->add_component<Text>();
    go->get_component<RectTransform>()->size_delta = {100, 100};
    text->set_text("aaaa bbbb");  // 9 characters: 99 regular at 20, 108.9 bold
    text->font_size = 20;
    text->wrap = true;
    Text::set_bold_measure([](std::string_view s, int size) { return Text::measure(s, size) * 1.1f; });
    EXPECT_EQ(text->layout().size(), 1u);
    EXPECT_NEAR(text->preferred_width(), 99.0f, 0.01f);
    text->font_style = FontStyle::Bold;
    EXPECT_EQ(text->layout().size(), 2u);
    EXPECT_NEAR(text->preferred_width(), 108.9f, 0.01f);
    Text::set_measure({});
}

// ---- Hit testing through the real pointer path --------------------------------

TEST_F(Ui, TopmostTargetTakesTheClick) {
    auto* low = box("low", {100, 100, 200, 200});
    auto* high = box("high", {150, 150, 200, 200});
    record(low);
    record(high);

    tap_widget(w, high);  // its centre is over both; the later sibling is on top
    EXPECT_EQ(take(), (Journal{"high:enter", "high:down", "high:up", "high:click"}));

    // A graphic that is no raycast target lets the pointer through.
    high->get_component<Image>()->raycast_target = false;
    tap_widget(w, high);
    // The pointer has not moved, but the object under it has changed, so the old target gets its
    // exit before the new one gets its enter.
    EXPECT_EQ(take(), (Journal{"high:exit", "low:enter", "low:down", "low:up", "low:click"}));
    high->get_component<Image>()->raycast_target = true;

    // A canvas with a higher sorting order wins over later objects.
    auto* front = GameObject::create("FrontCanvas")->add_component<Canvas>();
    front->sorting_order = 5;
    auto* popup = box("popup", {0, 0, 1280, 720}, &front->transform());
    record(popup);
    // Created last but left at the default sorting order, so it shows that creation order does not
    // outrank the popup's order of 5.
    GameObject::create("LateCanvas")->add_component<Canvas>();
    tap_widget(w, high);
    EXPECT_EQ(take(), (Journal{"low:exit", "popup:enter", "popup:down", "popup:up", "popup:click"}));

    // Hidden objects take no part.
    popup->set_active(false);
    tap_widget(w, high);
    // The popup was hovered when it was hidden, yet no "popup:exit" is journaled: an inactive
    // object gets no farewell event.
    EXPECT_EQ(take(), (Journal{"high:enter", "high:down", "high:up", "high:click"}));
    // No box reaches (5, 5). The root canvas covers the point, but it has no graphic and so is not
    // a hit by itself.
    EXPECT_EQ(UiSystem::raycast(w, {5, 5}), nullptr);
}

TEST_F(Ui, ClickNeedsDownAndUpOverTheSameTarget) {
    auto* a = box("a", {100, 100, 100, 100});
    auto* b = box("b", {300, 100, 100, 100});
    record(a);
    record(b);

    down({150, 150});
    move({350, 150});
    up({350, 150});
    // The release goes to the object that was pressed, even though the pointer is over b by then.
    // b gets only the hover change.
    EXPECT_EQ(take(), (Journal{"a:enter", "a:down", "a:exit", "b:enter", "a:up"}));

    // Pressed outside, released over b: b saw no press, so no click.
    down({700, 500});
    up({350, 150});
    // The press at an empty spot moves the pointer off b, and the release brings it back: presses
    // and releases update the hover just as moves do.
    EXPECT_EQ(take(), (Journal{"b:exit", "b:enter"}));

    // Leaving and coming back before the release still clicks.
    down({150, 150});
    move({700, 500});
    move({160, 160});
    up({160, 160});
    // Only the target at the release counts for the click, not the path in between. The leading
    // "b:exit" is left from the previous step, which ended over b.
    EXPECT_EQ(take(), (Journal{"b:exit", "a:enter", "a:down", "a:exit", "a:enter", "a:up", "a:click"}));
}

TEST_F(Ui, PressesBubbleToTheNearestHandlerAndExitFollowsTheHierarchy) {
    auto* panel = box("panel", {100, 100, 400, 400});
    auto* button_go = box("button", {50, 50, 200, 100}, &panel->transform());
    auto* label = box("label", {10, 10, 50, 50}, &button_go->transform());  // no handler of its own
    auto* button = button_go->add_component<Button>();
    record(panel);
    record(button_go);
    int clicks = 0;
    button->on_click.add_listener([&] { ++clicks; });

    tap_widget(w, label);
    EXPECT_EQ(clicks, 1);
    // Enter goes to every handler from the hit object upwards, inner ones first, whereas down, up
    // and click stop at the nearest object that handles them, so the panel sees no press. The
    // label has no handler and adds nothing.
    EXPECT_EQ(take(), (Journal{"button:enter", "panel:enter", "button:down", "button:up", "button:click"}));
    // The hover is kept as the graphic that was hit, not as the ancestor that handled the event.
    EXPECT_EQ(ui->hovered(0), label);

    // Moving onto the panel leaves the button only; leaving the panel, it too.
    move({120, 480});
    move({900, 600});
    EXPECT_EQ(take(), (Journal{"button:exit", "panel:exit"}));
    EXPECT_FALSE(ui->is_pointer_over_ui(0));
}

TEST_F(Ui, PressedButtonTintsAndLeavingReleasesItsPressedState) {
    auto* go = box("button", {100, 100, 100, 100});
    auto* button = go->add_component<Button>();
    auto* image = go->get_component<Image>();
    int clicks = 0;
    button->on_click.add_listener([&] { ++clicks; });

    down({150, 150});
    EXPECT_EQ(button->state(), SelectionState::Pressed);
    // Checked after the single frame that delivered the press, so the tint must have fully changed
    // within that frame.
    EXPECT_EQ(image->tint(), button->colors.pressed);
    move({400, 400});
    // The finger is still down here; leaving the button is enough to drop the pressed look.
    EXPECT_EQ(button->state(), SelectionState::Normal);
    up({400, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->tint(), button->colors.normal);
}

TEST_F(Ui, NonInteractableButtonIgnoresClicksButStillBlocks) {
    auto* below = box("below", {100, 100, 100, 100});
    record(below);
    auto* go = box("button", {100, 100, 100, 100});
    auto* button = go->add_component<Button>();
    record(go);  // another handler on the button's object, as a press sound would be
    int clicks = 0;
    button->on_click.add_listener([&] { ++clicks; });
    button->set_interactable(false);
    EXPECT_EQ(go->get_component<Image>()->tint(), button->colors.disabled);

    tap_widget(w, go);
    EXPECT_EQ(clicks, 0);
    // Being non-interactable silences only the button's own on_click. The other handler on the
    // same object still gets the full sequence, and the object below gets nothing.
    EXPECT_EQ(take(), (Journal{"button:enter", "button:down", "button:up", "button:click"}));

    button->set_interactable(true);
    tap_widget(w, go);
    EXPECT_EQ(clicks, 1);

    // A disabled button component no longer handles anything; its object
    // still catches the pointer through its image and recorder.
    button->set_enabled(false);
    tap_widget(w, go);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, ListenersEndWithTheirOwner) {
    auto* go = box("button", {100, 100, 100, 100});
    auto* button = go->add_component<Button>();
    auto* owner = GameObject::create("owner")->add_component<Recorder>(&journal);
    int free_calls = 0, owned_calls = 0;
    button->on_click.add_listener([&] { ++free_calls; });
    // The second argument ties the listener to a component; the first listener has none and lasts
    // as long as the button.
    button->on_click.add_listener([&] { ++owned_calls; }, owner);
    tap_widget(w, go);
    destroy(owner);
    // The next tap comes after a whole frame, so what is tested is the state once the destruction
    // has been dealt with.
    w.frame(0.016f);
    tap_widget(w, go);
    EXPECT_EQ(free_calls, 2);
    EXPECT_EQ(owned_calls, 1);
    // The orphaned listener is removed from the list, not merely skipped when the event fires.
    EXPECT_EQ(button->on_click.listener_count(), 1u);
}

TEST_F(Ui, ToggleFlipsOnClickAndShowsItsMark) {
    auto* go = box("toggle", {100, 100, 100, 100});
    auto* mark = box("mark", {10, 10, 20, 20}, &go->transform());
    // The mark is for display only; as it is no raycast target, presses on it reach the toggle's
    // own image.
    mark->get_component<Image>()->raycast_target = false;
    auto* toggle = go->add_component<Toggle>();
    toggle->set_graphic(mark->get_component<Image>());
    std::vector<bool> heard;
    toggle->on_value_changed.add_listener([&](bool on) { heard.push_back(on); });

    tap_widget(w, go);
    // A new toggle starts switched on, so the first tap turns it off.
    EXPECT_FALSE(toggle->is_on());
    EXPECT_FALSE(mark->get_component<Image>()->is_drawn());
    tap_widget(w, go);
    EXPECT_TRUE(toggle->is_on());
    EXPECT_TRUE(mark->get_component<Image>()->is_drawn());
    toggle->set_is_on(true);  // no change, no call
    // This does change the value, but silently, so the list below holds just the two taps.
    toggle->set_is_on_without_notify(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(Ui, DragsPassTheThresholdAndTakeThePressFromAButton) {
    auto* go = box("button", {100, 100, 200, 200});
    auto* button = go->add_component<Button>();
    record(go);
    auto* dragger = go->add_component<DragRecorder>(&journal);
    int clicks = 0;
    button->on_click.add_listener([&] { ++clicks; });

    // Under the threshold: a click, no drag.
    down({150, 150});
    move({155, 150});
    up({155, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(take(), (Journal{"button:enter", "button:down", "button:up", "button:click"}));

    // The same object drags and keeps its press: both drag and click.
    down({150, 150});
    move({165, 150});
    move({175, 160});
    up({175, 160});
    // The move that crosses the threshold yields both "begin" and the first "drag". On release the
    // button's up and click come before "end".
    EXPECT_EQ(take(), (Journal{"button:down", "begin", "drag", "drag", "button:up", "button:click", "end"}));
    // The full way from (150, 150) to (175, 160): the first drag reports all 15 units since the
    // press, so nothing is lost to the threshold.
    EXPECT_EQ(dragger->total, Vec2(25, 10));

    // A drag handled by a parent releases the button without a click.
    dragger->set_enabled(false);
    auto* parent_drag = canvas->game_object()->add_component<DragRecorder>(&journal);
    down({150, 150});
    move({200, 150});
    up({200, 150});
    EXPECT_EQ(clicks, 2);
    // "button:up" comes right after "begin": the press is taken away when another object starts
    // the drag, and the later release does not repeat it. The pointer is still over the button, so
    // leaving it is not the cause.
    EXPECT_EQ(take(), (Journal{"button:down", "begin", "button:up", "drag", "end"}));
    EXPECT_TRUE(parent_drag->total.x > 0);
}

TEST_F(Ui, AFingerPerIdAndALostReleaseEndsThePressWithoutAClick) {
    auto* a = box("a", {100, 100, 100, 100});
    auto* b = box("b", {300, 100, 100, 100});
    record(a);
    record(b);
    push_pointer_down(w.input(), {150, 150}, 0);
    push_pointer_down(w.input(), {350, 150}, 1);
    push_pointer_up(w.input(), {350, 150}, 1);
    // All three events are handled in this one frame, in the order they were queued, and each id
    // keeps its own press and hover.
    w.frame(0.016f);
    EXPECT_EQ(take(), (Journal{"a:enter", "a:down", "b:enter", "b:down", "b:up", "b:click"}));
    down({150, 150}, 0);  // the first finger's release never came
    // A second press with the same id first closes the old one with an up but no click. There is
    // no new "a:enter", as the pointer never left a.
    EXPECT_EQ(take(), (Journal{"a:up", "a:down"}));
}

TEST_F(Ui, EventTriggerOnlyTakesWhatItListensTo) {
    auto* area = box("area", {0, 0, 1280, 720});
    auto* trigger = area->add_component<EventTrigger>();
    int downs = 0, ups = 0;
    trigger->pointer_down.add_listener([&](const PointerEventData&) { ++downs; });
    trigger->pointer_up.add_listener([&](const PointerEventData&) { ++ups; });
    auto* parent_drag = canvas->game_object()->add_component<DragRecorder>(&journal);
    down({640, 360});
    move({700, 360});
    up({700, 360});
    EXPECT_EQ(downs, 1);
    // Exactly one up, although the drag goes to the parent and the pointer is released afterwards
    // as well.
    EXPECT_EQ(ups, 1);
    // The trigger declines drags, which go on to the parent.
    EXPECT_EQ(take(), (Journal{"begin", "drag", "end"}));
    EXPECT_EQ(parent_drag->total, Vec2(60, 0));
}

// ---- Widgets --------------------------------------------------------------------

TEST_F(Ui, SliderClampsRoundsAndNotifiesOnChange) {
    auto* go = box("slider", {100, 100, 200, 20});
    auto* slider = go->add_component<Slider>();
    std::vector<float> heard;
    slider->on_value_changed.add_listener([&](float v) { heard.push_back(v); });
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // Whole numbers round ties to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. With equal
    // ends every value becomes that end, and with the ends swapped to 10 and 0, 12 still comes out
    // as 10.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 2, 1},   {0, 1, false, -3, 0},  {0, 10, true, 3.4f, 3},
        {0, 10, true, 2.5f, 2},      {0, 10, true, 3.5f, 4}, {5, 5, false, 9, 5},  {10, 0, false, 12, 10},
    };
    for (const Case& c : cases) {
        slider->set_min_value(c.min);
        slider->set_max_value(c.max);
        slider->set_whole_numbers(c.whole);
        slider->set_value(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
    // The last case leaves the range reversed, so a plain 0 to 1 range is set again before the
    // remaining checks.
    slider->set_min_value(0);
    slider->set_max_value(1);
    slider->set_whole_numbers(false);
    slider->set_value(0.3f);
    // NaN has no place in the range and cannot be clamped; it is ignored and the former value
    // stays.
    slider->set_value(NAN);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);

    // The cases above have filled the list too. From here only the step from 0.3 to 0.5 may be
    // heard; the repeat changes nothing and the last call is silent.
    heard.clear();
    slider->set_value(0.5f);
    slider->set_value(0.5f);
    slider->set_value_without_notify(0.75f);
    EXPECT_EQ(heard, (std::vector<float>{0.5f}));
    EXPECT_FLOAT_EQ(slider->normalized_value(), 0.75f);
}

TEST_F(Ui, SliderDrivesItsFillAndFollowsThePointer) {
    auto* go = box("slider", {100, 100, 200, 20});
    auto* slider = go->add_component<Slider>();
    auto* area = GameObject::create("fill area", &go->transform())->add_component<RectTransform>();
    area->stretch_to_parent();
    auto* fill = GameObject::create("fill", &area->transform())->add_component<RectTransform>();
    fill->stretch_to_parent();
    slider->set_fill_rect(fill);
    slider->set_value(0.25f);
    // A quarter of the 200 units is 50, growing from the left edge at 100. Right to left, the same
    // share sits against the right edge, from 250 to 300.
    EXPECT_TRUE(near(fill->screen_rect(), {100, 100, 50, 20})) << str(fill->screen_rect());
    slider->set_direction(SliderDirection::RightToLeft);
    EXPECT_TRUE(near(fill->screen_rect(), {250, 100, 50, 20})) << str(fill->screen_rect());
    slider->set_direction(SliderDirection::LeftToRight);

    down({250, 110});  // three quarters along the track
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
    move({120, 110});  // dragging moves it at once, no threshold
    EXPECT_NEAR(slider->value(), 0.1f, 1e-4);
    // Far outside the slider, but the drag still belongs to it: the value follows the pointer and
    // stops at the maximum.
    move({900, 110});
    EXPECT_EQ(slider->value(), 1);
    up({900, 110});

    // A progress bar: not interactable, the pointer leaves it alone.
    slider->set_interactable(false);
    down({150, 110});
    up({150, 110});
    // The press at 150 would have meant (150 - 100) / 200 = 0.25 had the slider accepted it.
    EXPECT_EQ(slider->value(), 1);
}

namespace {
// Shoelace formula: sums the cross products of neighbouring corners, with the last one wrapping to
// the first. The absolute value makes the winding irrelevant. An empty polygon never enters the
// loop, so there is no modulo by zero, and its area is 0.
double polygon_area(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 &u = p[i], &v = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return std::fabs(a) / 2;
}

// The polygon is a fan from its first point.
bool fan_contains(const std::vector<Vec2>& p, Vec2 q) {
    auto side = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        float d1 = side(p[0], p[i], q), d2 = side(p[i], p[i + 1], q), d3 = side(p[i + 1], p[0], q);
        // The point is outside a triangle when it lies left of one edge and right of another.
        // Either winding is accepted, and a point exactly on an edge counts as inside.
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}
}  // namespace

TEST_F(Ui, FilledImagesShowTheFilledShare) {
    auto* image = box("fill", {0, 0, 100, 100})->get_component<Image>();
    image->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 inside, outside;
    };
    // Points are in the image's unit square with y upwards. For example, a vertical fill of 0.6
    // from origin 1 hangs from the top and covers y 0.4 to 1, so 0.5 is inside and 0.3 outside.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, {0.1f, 0.5f}, {0.4f, 0.5f}},
        {FillMethod::Horizontal, 1, true, 0.25f, {0.9f, 0.5f}, {0.6f, 0.5f}},
        {FillMethod::Vertical, 1, true, 0.6f, {0.5f, 0.5f}, {0.5f, 0.3f}},
        {FillMethod::Radial360, 0, true, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},   // 6 to 9 o'clock
        {FillMethod::Radial360, 0, false, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},  // 6 to 3 o'clock
        {FillMethod::Radial360, 2, true, 0.75f, {0.25f, 0.25f}, {0.25f, 0.75f}},   // from 12, the top-left quarter stays empty
        {FillMethod::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},         // corner at bottom left, from the top edge
        {FillMethod::Radial180, 0, true, 0.5f, {0.2f, 0.3f}, {0.8f, 0.3f}},        // about the bottom middle, from the left
    };
    for (const Case& c : cases) {
        image->fill_method = c.method;
        image->fill_origin = c.origin;
        image->fill_clockwise = c.clockwise;
        image->set_fill_amount(c.amount);
        auto poly = image->visible_polygon();
        // The unit square has area 1, so the area should equal the amount. A sweep by angle
        // satisfies this only at symmetric stops like those above: a sixteenth of a turn from the
        // middle, starting straight down, covers about 0.052 and not 0.0625. A radial case with
        // such an amount needs a different expected area.
        EXPECT_NEAR(polygon_area(poly), c.amount, 1e-4)
            << static_cast<int>(c.method) << "/" << c.origin << "/" << c.clockwise;
        EXPECT_TRUE(fan_contains(poly, c.inside)) << static_cast<int>(c.method) << "/" << c.origin;
        EXPECT_FALSE(fan_contains(poly, c.outside)) << static_cast<int>(c.method) << "/" << c.origin;
    }

    image->set_fill_amount(1.5f);
    EXPECT_EQ(image->fill_amount(), 1);
    image->set_fill_amount(-1);
    // Clamped to 0, the image produces no triangles at all.
    EXPECT_TRUE(image->geometry().indices.empty());
    image->set_fill_amount(NAN);
    // NaN counts as an empty fill here, unlike the slider, which keeps its old value.
    EXPECT_EQ(image->fill_amount(), 0);
}

TEST_F(Ui, ImageGeometryMapsTheSpriteRegionOntoTheScreen) {
    auto tex = std::make_shared<Texture>(128, 64);
    // The sprite is the right half of the texture's width and half of its height, so a mapping
    // that ignored the region would give other texture coordinates.
    Resources::add_asset("Texture/Test/half", [tex] { return std::make_shared<Sprite>(tex, Rect(64, 0, 64, 32)); });
    auto* image = box("img", {200, 100, 10, 10})->get_component<Image>();
    EXPECT_TRUE(image->load_sprite("Texture/Test/half"));
    {
        log::Capture quiet;
        // A failed load leaves the sprite already set in place; the native size taken below is
        // still that of the first one.
        EXPECT_FALSE(image->load_sprite("Texture/Test/missing"));
    }
    image->set_native_size();
    EXPECT_TRUE(near(image->rect_transform()->screen_rect(), {200, 100, 64, 32}));

    image->type = ImageType::Filled;
    image->fill_method = FillMethod::Horizontal;
    image->set_fill_amount(0.5f);
    UiGeometry g = image->geometry();
    // An assertion that ends the test, because vertex 2 is read by index just below.
    ASSERT_EQ(g.vertices.size(), 4u);
    EXPECT_EQ(g.indices.size(), 6u);
    EXPECT_EQ(g.vertices[2].position, Vec2(232, 132));  // top right of the shown half
    // The shown half ends 32 pixels into a region that starts at 64, so u is 96 / 128 = 0.75; the
    // region's top is at 32 of 64, so v is 0.5.
    EXPECT_EQ(g.vertices[2].uv, Vec2(0.75f, 0.5f));     // the middle of the sprite's region
}

TEST_F(Ui, ScrollViewDragsWithinItsLimitsAndClipsItsContent) {
    // A 200 x 300 viewport holding a 200 x 1000 list pinned at its top.
    auto* view_go = box("view", {100, 100, 200, 300});
    view_go->add_component<RectMask>();
    auto* scroll = view_go->add_component<ScrollView>();
    scroll->horizontal = false;
    scroll->inertia = false;
    auto* content = GameObject::create("content", &view_go->transform())->add_component<RectTransform>();
    // Pinned to the viewport's top edge with the pivot at its own top, the list is at rest at
    // position 0, and its y grows as it is pushed up.
    content->anchor_min = {0, 1};
    content->anchor_max = {1, 1};
    content->pivot = {0.5f, 1};
    content->size_delta = {0, 1000};
    content->set_anchored_position({0, 0});
    scroll->content = content;
    auto* first = box("first", {0, 950, 200, 50}, &content->transform());
    auto* last = box("last", {0, 0, 200, 50}, &content->transform());
    record(first);
    record(last);

    // The last item lies below the viewport: clipped, not hit.
    EXPECT_EQ(UiSystem::raycast(w, *widget_center(last)), nullptr);
    tap_widget(w, first);
    EXPECT_EQ(take(), (Journal{"first:enter", "first:down", "first:up", "first:click"}));

    // Pulling down at the top goes nowhere; pushing up scrolls, at most to the end.
    drag_pointer(w, {200, 300}, {200, 100});
    EXPECT_NEAR(scroll->content_position().y, 0, 1e-3);
    drag_pointer(w, {200, 120}, {200, 320});
    // All 200 units of the pointer's way arrive in the content, including the part before the drag
    // threshold.
    EXPECT_NEAR(scroll->content_position().y, 200, 1e-3);
    drag_pointer(w, {200, 120}, {200, 1500}, 10);
    // The pull of 1380 would lead to 1580, but the end is at content height minus viewport height,
    // 1000 - 300 = 700.
    EXPECT_NEAR(scroll->content_position().y, 700, 1e-3);
    // The normalized position runs the other way from the content's y: 1 is the top of the list
    // and 0 its end.
    EXPECT_NEAR(scroll->normalized_position().y, 0, 1e-4);
    // The drags passed over recorded items, so their events are thrown away before the tap is
    // checked.
    take();
    tap_widget(w, last);
    EXPECT_EQ(take(), (Journal{"last:enter", "last:down", "last:up", "last:click"}));

    scroll->set_normalized_position({0, 1});
    EXPECT_NEAR(scroll->content_position().y, 0, 1e-3);

    // Shrunk below the viewport, the list goes back to the top.
    scroll->set_content_position({0, 500});
    content->size_delta = {0, 100};
    // The changed size is noticed during a frame, not when it is assigned.
    w.frame(0.016f);
    EXPECT_NEAR(scroll->content_position().y, 0, 1e-3);
}

TEST_F(Ui, ScrollViewGlidesAfterAFlickAndStopsAtTheEnd) {
    auto* view_go = box("view", {100, 100, 200, 300});
    auto* scroll = view_go->add_component<ScrollView>();
    scroll->horizontal = false;
    auto* content = GameObject::create("content", &view_go->transform())->add_component<RectTransform>();
    content->anchor_min = {0, 1};
    content->anchor_max = {1, 1};
    content->pivot = {0.5f, 1};
    content->size_delta = {0, 1000};
    scroll->content = content;

    // Two steps in a row right before the release leave the content moving, and inertia, left at
    // its default here, carries it on.
    drag_pointer(w, {200, 120}, {200, 220}, 2);
    float released = scroll->content_position().y;
    EXPECT_GT(scroll->velocity().y, 0);
    w.frame(1.0f / 60);
    EXPECT_GT(scroll->content_position().y, released);
    // Ten seconds of frames. The speed must then be exactly zero, so the glide has to end outright
    // and not just fade towards zero.
    for (int i = 0; i < 600; ++i) w.frame(1.0f / 60);
    EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
    EXPECT_LE(scroll->content_position().y, 700 + 1e-3);
}

TEST_F(Ui, DrawListSortsByCanvasOrderThenHierarchy) {
    auto* a = box("a", {0, 0, 10, 10});
    auto* b = box("b", {0, 0, 10, 10});
    auto* nested_go = GameObject::create("nested", &a->transform());
    auto* nested = nested_go->add_component<Canvas>();
    nested_go->get_component<RectTransform>()->stretch_to_parent();
    nested->override_sorting = true;
    nested->sorting_order = 3;
    auto* n = box("n", {0, 0, 10, 10}, &nested_go->transform());
    auto* back = GameObject::create("Back")->add_component<Canvas>();
    back->sorting_order = -1;
    auto* c = box("c", {0, 0, 10, 10}, &back->transform());

    std::vector<std::string> order;
    for (auto& item : UiSystem::draw_list(w)) order.push_back(item.graphic->game_object()->name());
    // The back canvas comes first with order -1, then the root canvas's own boxes in hierarchy
    // order. n comes last because its canvas overrides sorting with 3, although its parent a
    // precedes b.
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b", "n"}));
    // All four boxes overlap at this point, and the hit is the one drawn last.
    EXPECT_EQ(UiSystem::raycast(w, {5, 5})->game_object(), n);

    // A switched-off canvas hides everything it holds.
    nested->set_enabled(false);
    EXPECT_EQ(UiSystem::raycast(w, {5, 5})->game_object(), b);
    (void)c;
}

// Pointer walks start at the outermost canvases, found again whenever the
// tree changes: a canvas made, moved under another, or taken off after a
// raycast counts at the next one.
TEST_F(Ui, RaycastsSeeCanvasesMadeMovedAndRemovedSinceTheLast) {
    auto* a = box("a", {0, 0, 100, 100});
    EXPECT_EQ(UiSystem::raycast(w, {5, 5})->game_object(), a);

    auto* front = GameObject::create("Front")->add_component<Canvas>();
    front->sorting_order = 2;
    auto* f = box("f", {0, 0, 100, 100}, &front->transform());
    // No frame has run since the previous raycast, so the new canvas must be found from the tree
    // as it is now.
    EXPECT_EQ(UiSystem::raycast(w, {5, 5})->game_object(), f);

    // Moved under another canvas, a canvas joins that canvas's batch and is
    // drawn once, after what was there.
    auto* later_go = GameObject::create("Later");
    auto* later = later_go->add_component<Canvas>();
    later->sorting_order = 4;
    auto* l = box("l", {0, 0, 100, 100}, &later_go->transform());
    EXPECT_EQ(UiSystem::raycast(w, {5, 5})->game_object(), l);
    later_go->transform().set_parent(&front->transform(), false);
    std::vector<std::string> order;
    for (auto& item : UiSystem::draw_list(w)) order.push_back(item.graphic->game_object()->name());
    // Without override_sorting the moved canvas's own order of 4 no longer counts; l is drawn with
    // its new outer canvas, right after f.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "f", "l"}));

    // A nested canvas is found through its outer one, and on its own once
    // the outer canvas is taken off; what only the outer one held is gone.
    auto* inner_go = GameObject::create("Inner", &a->transform());
    auto* inner = inner_go->add_component<Canvas>();
    inner->override_sorting = true;
    inner->sorting_order = 9;
    auto* i = box("i", {200, 200, 10, 10}, &inner_go->transform());
    EXPECT_EQ(UiSystem::raycast(w, {205, 205})->game_object(), i);
    // This destroys only the canvas component. Its object and everything below stay alive, which
    // is why the inner canvas can still be found under a while a itself is no longer drawn.
    destroy(canvas);
    w.frame(1.0f / 60);
    order.clear();
    for (auto& item : UiSystem::draw_list(w)) order.push_back(item.graphic->game_object()->name());
    EXPECT_EQ(order, (std::vector<std::string>{"f", "l", "i"}));
    EXPECT_EQ(UiSystem::raycast(w, {205, 205})->game_object(), i);
    (void)f;
}

// Hit tests keep the interface's shape between changes of shape and read
// every flag at each test: each step below flips one thing between two
// raycasts, and the second must see it.
TEST_F(Ui, KeptHitTargetsFollowEveryChangeBetweenRaycasts) {
    auto* back = box("back", {0, 0, 100, 100});
    auto* panel = GameObject::create("panel", &canvas->transform());
    panel->add_component<RectTransform>()->stretch_to_parent();
    auto* inside = box("inside", {0, 0, 100, 100}, &panel->transform());
    panel->set_active(false);
    auto top = [&] {
        Graphic* g = UiSystem::raycast(w, {5, 5});
        return g ? g->game_object()->name() : std::string("none");
    };
    EXPECT_EQ(top(), "back");
    // Hidden when the list was kept, then shown: walked all the same.
    panel->set_active(true);
    EXPECT_EQ(top(), "inside");
    // A graphic added to an object that had none, and one made anew.
    auto* lid = GameObject::create("lid", &inside->transform());
    auto* lrt = lid->add_component<RectTransform>();
    lrt->stretch_to_parent();
    EXPECT_EQ(top(), "inside");
    lid->add_component<Image>();
    EXPECT_EQ(top(), "lid");
    // Flags: not a target, disabled, hidden.
    lid->get_component<Image>()->raycast_target = false;
    EXPECT_EQ(top(), "inside");
    inside->get_component<Image>()->set_enabled(false);
    EXPECT_EQ(top(), "back");
    inside->get_component<Image>()->set_enabled(true);
    EXPECT_EQ(top(), "inside");
    inside->set_active(false);
    EXPECT_EQ(top(), "back");
    inside->set_active(true);
    // A nested canvas switched off, then sorted in front of a later canvas.
    auto* nested = panel->add_component<Canvas>();
    EXPECT_EQ(top(), "inside");
    nested->set_enabled(false);
    EXPECT_EQ(top(), "back");
    nested->set_enabled(true);
    auto* front_go = GameObject::create("Front");
    front_go->add_component<Canvas>()->sorting_order = 1;
    box("front", {0, 0, 100, 100}, &front_go->transform());
    EXPECT_EQ(top(), "front");
    nested->override_sorting = true;
    nested->sorting_order = 2;
    EXPECT_EQ(top(), "inside");
    // Destroyed: gone once the frame has ended.
    destroy(panel);
    w.frame(1.0f / 60);
    EXPECT_EQ(top(), "front");
    destroy(front_go);
    w.frame(1.0f / 60);
    EXPECT_EQ(top(), "back");
    (void)back;
}

// Uses a bare world, since the fixture would already have installed the system.
TEST(UiInstall, RefusesDuringAFrame) {
    World w;
    struct Installer : Component {
        bool tried = false;
        UiSystem* got = nullptr;
        // Runs inside World::frame, which is exactly when an install has to be refused.
        void update() override {
            tried = true;
            got = UiSystem::install(world());
        }
    };
    auto* probe = GameObject::create("probe")->add_component<Installer>();
    log::Capture cap;
    w.frame(0.016f);
    // Without this check, a component that was never updated would pass too, because got starts as
    // null.
    EXPECT_TRUE(probe->tried);
    EXPECT_EQ(probe->got, nullptr);
    EXPECT_TRUE(cap.contains("UiSystem::install"));
    UiSystem* s = UiSystem::install(w);
    EXPECT_NE(s, nullptr);
    // A second install returns the existing system and creates no other.
    EXPECT_EQ(UiSystem::install(w), s);
}

TEST_F(Ui, ElementsUnderAHiddenCanvasLayOutAsOnceShown) {
    // Twice the reference size on both axes, so a layout that missed the canvas scale while the
    // canvas is hidden would come out at half size.
    w.input().set_screen_size({2560, 1440});
    auto* hidden = GameObject::create("Hidden");
    hidden->set_active(false);
    hidden->add_component<Canvas>();  // not awake yet: no RectTransform of its own
    auto* img = GameObject::create("img", &hidden->transform())->add_component<Image>();
    img->rect_transform()->stretch_to_parent();
    EXPECT_TRUE(near(img->rect_transform()->screen_rect(), {0, 0, 2560, 1440}));
    img->rect_transform()->anchor_min = img->rect_transform()->anchor_max = {0, 0};
    img->rect_transform()->pivot = {0, 0};
    img->rect_transform()->size_delta = {100, 50};
    EXPECT_TRUE(near(img->rect_transform()->screen_rect(), {0, 0, 200, 100}));  // at twice the reference size
    hidden->set_active(true);
    EXPECT_TRUE(near(img->rect_transform()->screen_rect(), {0, 0, 200, 100}));
}

// The rows the world need not draw under an opaque band: only what really
// covers them counts, and the framebuffer's pixel size scales the answer.
TEST_F(Ui, OnlyAnOpaqueFullWidthBottomBandHidesTheWorld) {
    GameObject* band = box("Band", {0, 0, 1280, 56});
    Image* im = band->get_component<Image>();
    im->set_color(Color(0.1f, 0.1f, 0.1f, 1));
    w.frame(1.0f / 60);
    // The band is opaque and spans the full width, but hiding the world must also be asked for
    // with set_hides_world.
    EXPECT_EQ(Image::world_rows_hidden(w, 1280, 720), 0) << "not marked";
    im->set_hides_world(true);
    w.frame(1.0f / 60);
    EXPECT_EQ(Image::world_rows_hidden(w, 1280, 720), 56);
    // The canvas still measures 1280 x 720; asked about a framebuffer twice as high, the 56 units
    // become 112 rows.
    EXPECT_EQ(Image::world_rows_hidden(w, 2560, 1440), 112) << "framebuffer pixels";

    // One way to spoil the band and the step that restores it. The lambdas refer to the test's
    // locals, so they must not outlive it.
    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    auto* rt = band->get_component<RectTransform>();
    // Each change breaks a single condition and is undone before the next, so a result of 0 can be
    // put down to that condition alone. A new case needs an undo that fully restores the band, or
    // those after it fail.
    const std::vector<Case> cases = {
        {"see-through", [&] { im->set_color(Color(0.1f, 0.1f, 0.1f, 0.9f)); },
         [&] { im->set_color(Color(0.1f, 0.1f, 0.1f, 1)); }},
        {"narrower than the window", [&] { rt->size_delta = {1200, 56}; }, [&] { rt->size_delta = {1280, 56}; }},
        {"off the bottom edge", [&] { rt->set_anchored_position({0, 10}); }, [&] { rt->set_anchored_position({0, 0}); }},
        {"textured", [&] { im->set_sprite(std::make_shared<Sprite>(std::make_shared<Texture>(2, 2), Rect(0, 0, 2, 2))); },
         [&] { im->set_sprite(nullptr); }},
        {"hidden", [&] { band->set_active(false); }, [&] { band->set_active(true); }},
        {"unmarked", [&] { im->set_hides_world(false); }, [&] { im->set_hides_world(true); }},
    };
    for (const Case& c : cases) {
        c.change();
        w.frame(1.0f / 60);
        EXPECT_EQ(Image::world_rows_hidden(w, 1280, 720), 0) << c.what;
        c.undo();
        w.frame(1.0f / 60);
        // Proves the undo worked and that the band counts again after a frame, so no case hides
        // behind the one before it.
        EXPECT_EQ(Image::world_rows_hidden(w, 1280, 720), 56) << "after " << c.what;
    }
    // A fractional top edge leaves its partly covered row to the world.
    rt->size_delta = {1280, 40.5f};
    w.frame(1.0f / 60);
    // Rounded down from 40.5: reporting 41 would leave half a row that neither the band nor the
    // world fills.
    EXPECT_EQ(Image::world_rows_hidden(w, 1280, 720), 40);
}
