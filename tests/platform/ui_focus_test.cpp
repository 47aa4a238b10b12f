// The menus' keyboard focus: where it shows, how arrows move it, what Enter
// does, and which controls it may land on.
#include <map>

#include "platform/ui_fixture.h"

using namespace ui_test;

namespace {

struct PressLog : Component, PointerDownHandler, PointerUpHandler {
    std::vector<std::string>* log;
    explicit PressLog(std::vector<std::string>* l) : log(l) {}
    void on_pointer_down(const PointerEventData&) override { log->push_back(game_object()->name() + ":down"); }
    void on_pointer_up(const PointerEventData&) override { log->push_back(game_object()->name() + ":up"); }
};

// A page of six buttons, two rows of three (A B C over D E F), 200 apart.
class Focus : public UiFixture {
protected:
    std::map<std::string, Button*> b;
    std::vector<std::string> log;

    Focus() {
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        for (int i = 0; i < 6; ++i) {
            Button* btn = button(names[i], {200.0f + 200 * (i % 3), 400.0f - 200 * (i / 3), 120, 80});
            btn->on_click.add_listener([this, n = std::string(names[i])] { log.push_back(n + ":click"); });
            b[names[i]] = btn;
        }
        frame();
    }
    std::string focused() const {
        const Navigation& nav = ui->navigation();
        return nav.visible() ? nav.focused()->game_object()->name() : "-";
    }
    std::string walk(std::initializer_list<Key> keys) {
        std::string out;
        for (Key k : keys) {
            key(k);
            out += focused();
        }
        return out;
    }
};

}  // namespace

TEST_F(Focus, ArrowsShowThenMoveByPlaceAndEnterClicks) {
    EXPECT_EQ(focused(), "-");
    // The first press shows the focus on the top-left control without moving it.
    EXPECT_EQ(walk({Key::Down}), "A");
    EXPECT_EQ(walk({Key::Right, Key::Right, Key::Right, Key::Down, Key::Left, Key::Up, Key::Left, Key::Left}),
              "BCCFEBAA");
    ASSERT_TRUE(ui->navigation().highlight().has_value());
    const Rect ring = *ui->navigation().highlight();
    EXPECT_NEAR(ring.width, 120 + 2 * Navigation::kHighlightOutset, 1e-3);

    b["A"]->game_object()->add_component<PressLog>(&log);
    key(Key::Enter);
    key(Key::Space);
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:up", "A:click", "A:down", "A:up", "A:click"}));

    // The mouse hides it; the next arrow shows it where it was.
    move({10, 10});
    EXPECT_EQ(focused(), "-");
    log.clear();
    key(Key::Enter);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(walk({Key::Right}), "A");
    EXPECT_EQ(walk({Key::Right}), "B");

    // Held arrows step on with the keyboard's repeat.
    w.input().push_key(Key::Right, true);
    frame();
    w.input().push_key_repeat(Key::Right);
    frame();
    EXPECT_EQ(focused(), "C");
    w.input().push_key(Key::Right, false);
    frame();

    ui->navigation_enabled = false;
    EXPECT_EQ(walk({Key::Left}), "-");
}

TEST_F(Focus, SkipsWhatCannotBeClickedAndStaysOnThePageOnTop) {
    b["B"]->set_interactable(false);
    b["E"]->game_object()->set_active(false);
    EXPECT_EQ(walk({Key::Right, Key::Right, Key::Down, Key::Left}), "ACFD");

    // A page over them with a mask across the screen and two buttons of its own.
    auto* top = GameObject::create("Popup")->add_component<Canvas>();
    top->sorting_order = 10;
    box("Mask", {0, 0, 1280, 720}, &top->transform());
    Button* yes = button("Yes", {400, 300, 100, 60}, &top->transform());
    Button* no = button("No", {700, 300, 100, 60}, &top->transform());
    frame();
    // D is covered now: the focus goes to the popup's first control.
    EXPECT_EQ(focused(), "Yes");
    EXPECT_EQ(walk({Key::Right, Key::Right, Key::Up, Key::Left}), "NoNoNoYes");

    // Closing it hands the focus back to the control it came from on the
    // page below, and an Enter in that frame clicks nothing.
    log.clear();
    top->game_object()->set_active(false);
    key(Key::Enter);
    EXPECT_EQ(focused(), "D");
    EXPECT_TRUE(log.empty());

    // Two pages deep, and back out one at a time.
    top->game_object()->set_active(true);
    frame();
    EXPECT_EQ(focused(), "Yes");
    auto* second = GameObject::create("Second")->add_component<Canvas>();
    second->sorting_order = 20;
    box("Mask2", {0, 0, 1280, 720}, &second->transform());
    button("Ok", {600, 100, 100, 60}, &second->transform());
    frame();
    EXPECT_EQ(focused(), "Ok");
    second->game_object()->set_active(false);
    frame();
    EXPECT_EQ(focused(), "Yes");
    top->game_object()->set_active(false);
    frame();
    EXPECT_EQ(focused(), "D");
    EXPECT_EQ(walk({Key::Up}), "A");

    // A focused control destroyed hands the focus on as well.
    destroy(b["A"]->game_object());
    frame(2);
    EXPECT_EQ(focused(), "C");

    // A page whose controls come a few frames after its mask: the focus
    // waits for them, though not for ever.
    top->game_object()->set_active(true);
    yes->transform().set_local_scale({0, 0, 0});
    no->transform().set_local_scale({0, 0, 0});
    frame(20);
    EXPECT_EQ(focused(), "-");
    yes->transform().set_local_scale({1, 1, 1});
    frame();
    EXPECT_EQ(focused(), "Yes");
    yes->transform().set_local_scale({0, 0, 0});
    frame(70);
    yes->transform().set_local_scale({1, 1, 1});
    frame();
    EXPECT_EQ(focused(), "-");
    (void)yes;
    (void)no;
}

TEST_F(Focus, AGridBringsTheFocusedItemIntoView) {
    for (auto& [name, btn] : b) btn->game_object()->set_active(false);
    ScrollGridDef def;
    def.count = 2;
    ScrollGrid sg = make_scroll_grid("Grid", &canvas->transform(), def);
    auto* view = sg.scroll->game_object()->get_component<RectTransform>();
    view->anchor_min = view->anchor_max = view->pivot = {0, 0};
    view->size_delta = {210, 210};  // two rows of 100 show
    view->set_anchored_position({100, 100});
    std::vector<Button*> items;
    for (int i = 0; i < 10; ++i) items.push_back(button("Item_" + std::to_string(i), {0, 0, 1, 1}, &sg.content()->transform()));
    frame();

    EXPECT_EQ(walk({Key::Down, Key::Down, Key::Down}), "Item_0Item_2Item_4");
    // Item 4 was below the view: the list scrolled to show it whole.
    const Rect shown = view->screen_rect();
    const Rect item = items[4]->game_object()->get_component<RectTransform>()->screen_rect();
    EXPECT_GE(item.y, shown.y - 1e-3f);
    EXPECT_LE(item.y + item.height, shown.y + shown.height + 1e-3f);
    EXPECT_GT(sg.scroll->content_position().y, 0);
    EXPECT_EQ(walk({Key::Right, Key::Right, Key::Down, Key::Down, Key::Down, Key::Down}),
              "Item_5Item_5Item_7Item_9Item_9Item_9");
    EXPECT_EQ(walk({Key::Up, Key::Up, Key::Up, Key::Up}), "Item_7Item_5Item_3Item_1");
    EXPECT_NEAR(sg.scroll->normalized_position().y, 1, 1e-3);
}

TEST_F(Focus, AFieldBeingEditedKeepsTheKeys) {
    auto* go = box("Name", {200, 600, 300, 50});
    auto* field = go->add_component<InputField>();
    frame();
    EXPECT_EQ(walk({Key::Up}), "Name");
    key(Key::Enter);  // starts the edit and does not submit it
    EXPECT_TRUE(field->is_editing());
    EXPECT_EQ(walk({Key::Down}), "Name");
    key(Key::Space);
    EXPECT_TRUE(field->is_editing());
    key(Key::Enter);
    EXPECT_FALSE(field->is_editing());
    EXPECT_EQ(walk({Key::Down}), "A");
}

namespace {

// Takes Left and Right, as a paged view turns its pages with them.
struct Pager : Component, ArrowKeyHandler {
    int turned = 0;
    bool on_arrow_key(Vec2 d) override {
        if (d.x == 0) return false;
        turned += d.x > 0 ? 1 : -1;
        return true;
    }
};

}  // namespace

TEST_F(Focus, AnActiveArrowHandlerTakesTheArrowsItWantsAndTheFocusTheRest) {
    auto* pager = GameObject::create("Pager")->add_component<Pager>();
    EXPECT_EQ(walk({Key::Down}), "A");
    EXPECT_EQ(walk({Key::Right, Key::Right, Key::Down}), "AAD");
    EXPECT_EQ(pager->turned, 2);
    pager->game_object()->set_active(false);
    EXPECT_EQ(walk({Key::Right, Key::Left, Key::Left}), "EDD");
    EXPECT_EQ(pager->turned, 2);
}

TEST_F(Focus, AControlWithAFocusFrameIsFramedRoundIt) {
    GameObject* promptObj = box("Prompt", {240, 420, 40, 20});
    promptObj->get_component<Image>()->raycast_target = false;
    RectTransform* prompt = promptObj->get_component<RectTransform>();
    b["A"]->focus_frame.reset(prompt);
    EXPECT_EQ(walk({Key::Down}), "A");
    ASSERT_TRUE(ui->navigation().highlight().has_value());
    const Rect ring = *ui->navigation().highlight();
    const Rect want = prompt->screen_rect();
    EXPECT_NEAR(ring.width, want.width + 2 * Navigation::kHighlightOutset, 1e-3);
    EXPECT_NEAR(ring.center().x, want.center().x, 1e-3);
    EXPECT_NEAR(ring.center().y, want.center().y, 1e-3);
    // A hidden frame element leaves the control framed itself.
    promptObj->set_active(false);
    EXPECT_NEAR(ui->navigation().highlight()->width, 120 + 2 * Navigation::kHighlightOutset, 1e-3);
}
