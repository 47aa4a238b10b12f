// Toggles in groups and one-line text fields, through the real input path.
#include "platform/ui_fixture.h"

using namespace ui_test;

namespace {

// Fixture whose toggles all report to one list, as "name:on" or "name:off", so a test can check
// the order of notices across toggles as well as their content.
class Toggles : public UiFixture {
protected:
    std::vector<std::string> heard;
    Toggle* make(const std::string& name, float x, bool on, ToggleGroup* group) {
        auto* t = box(name, {x, 100, 80, 80})->add_component<Toggle>();
        // State and group are set before the listener is added, so a new toggle's own setup never
        // reaches heard. Toggles made earlier are already listening and do report if the newcomer
        // displaces them.
        t->set_is_on_without_notify(on);
        t->set_group(group);
        t->on_value_changed.add_listener([this, name](bool v) { heard.push_back(name + (v ? ":on" : ":off")); });
        return t;
    }
};

}  // namespace

TEST_F(Toggles, AGroupKeepsOneOnAndTellsEachToggleThatChanged) {
    auto* group = GameObject::create("Group")->add_component<ToggleGroup>();
    Toggle* a = make("a", 100, true, group);
    Toggle* b = make("b", 200, false, group);
    Toggle* c = make("c", 300, false, group);

    tap_widget(w, b->game_object());
    // The toggle that was tapped reports first, then the one it displaced.
    EXPECT_EQ(heard, (std::vector<std::string>{"b:on", "a:off"}));
    EXPECT_EQ(group->active_toggles(), (std::vector<Toggle*>{b}));
    heard.clear();
    tap_widget(w, b->game_object());  // the one that is on stays on
    EXPECT_TRUE(b->is_on());
    EXPECT_TRUE(heard.empty());

    c->set_interactable(false);
    tap_widget(w, c->game_object());
    EXPECT_FALSE(c->is_on());

    // With this set, tapping the toggle that is on turns it off, so the group may end with none
    // on.
    group->allow_switch_off = true;
    tap_widget(w, b->game_object());
    EXPECT_FALSE(group->any_on());

    // Joining while on wins over the member that was on.
    a->set_is_on(true);
    heard.clear();
    // d is already on when it joins, so a gives way. Only "a:off" is heard because d's listener is
    // added after the join.
    Toggle* d = make("d", 400, true, group);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:off"}));
    EXPECT_EQ(group->active_toggles(), (std::vector<Toggle*>{d}));

    destroy(d->game_object());
    frame();
    EXPECT_FALSE(group->any_on());
    a->set_group(nullptr);
    b->set_is_on(true);
    a->set_is_on(true);
    EXPECT_TRUE(b->is_on());  // a left the group
}

namespace {

// A text field with its label and placeholder wired up. Changes, submits and ends go to one log,
// so their relative order can be checked.
class Field : public UiFixture {
protected:
    InputField* field = nullptr;
    Text* label = nullptr;
    Image* hint = nullptr;
    std::vector<std::string> log;

    Field() {
        auto* go = box("Field", {100, 300, 400, 60});
        field = go->add_component<InputField>();
        label = GameObject::create("Text", &go->transform())->add_component<Text>();
        label->rect_transform()->stretch_to_parent();
        label->font_size = 20;
        label->alignment = TextAnchor::MiddleLeft;
        // The label and the placeholder lie over the field, so both are kept from catching the
        // pointer in its place.
        label->raycast_target = false;
        hint = box("Placeholder", {0, 0, 400, 60}, &go->transform())->get_component<Image>();
        hint->raycast_target = false;
        field->text_component = label;
        field->placeholder = hint;
        field->set_text_without_notify("");
        field->on_value_changed.add_listener([this](const std::string& t) { log.push_back("change " + t); });
        field->on_submit.add_listener([this](const std::string& t) { log.push_back("submit " + t); });
        field->on_end_edit.add_listener([this](const std::string& t) { log.push_back("end " + t); });
        box("Elsewhere", {700, 300, 100, 100});
        frame();
    }
    // The world outlives this fixture's members; an edit still open would
    // report to a log already gone.
    ~Field() override { field->on_end_edit.remove_all_listeners(); }
    void type(const std::string& utf8) {
        w.input().push_text(utf8);
        frame();
    }
    // Takes the label's last child to be the caret, so call it only once editing has given the
    // label one.
    float caret_x() { return label->game_object()->children().back()->get_component<RectTransform>()->screen_center().x; }
};

}  // namespace

TEST_F(Field, AClickStartsEditingAndKeysEditAtTheCaret) {
    EXPECT_TRUE(hint->is_drawn());
    type("ignored");  // not editing yet
    EXPECT_EQ(field->text(), "");

    tap_widget(w, field->game_object());
    ASSERT_TRUE(field->is_editing());
    EXPECT_EQ(ui->editing(), field->game_object());
    EXPECT_FALSE(hint->is_drawn());
    EXPECT_TRUE(field->caret_visible());
    // The caret's place in an empty field, the baseline for seeing it move right as text goes in.
    const float empty_x = caret_x();

    type("h\xC3\xA9llo");  // five characters, six bytes
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    EXPECT_EQ(field->caret_position(), 5);
    EXPECT_EQ(label->text(), field->text());
    EXPECT_GT(caret_x(), empty_x);

    key(Key::Backspace);
    // Backspace left four characters with the caret after them; two steps left put it at 2, so X
    // lands between the accented letter and "ll".
    key(Key::Left);
    key(Key::Left);
    type("X\t\n");  // control characters never go in
    EXPECT_EQ(field->text(), "h\xC3\xA9Xll");
    key(Key::Left);
    key(Key::Backspace);  // the two-byte letter goes whole
    EXPECT_EQ(field->text(), "hXll");
    // The caret is at 1, after the h, so Delete takes the X and leaves "hll". Home and End then
    // place the A and the "!" at either end.
    key(Key::Delete);
    key(Key::Home);
    type("A");
    key(Key::End);
    type("!");
    EXPECT_EQ(field->text(), "Ahll!");

    log.clear();
    key(Key::Enter);
    EXPECT_EQ(log, (std::vector<std::string>{"submit Ahll!", "end Ahll!"}));
    EXPECT_FALSE(field->is_editing());
    EXPECT_EQ(ui->editing(), nullptr);
    EXPECT_FALSE(field->caret_visible());
}

TEST_F(Field, TheLimitCountsCharactersAndEveryWayOutEndsTheEdit) {
    field->character_limit = 4;
    // Five two-byte letters are cut to four: eight bytes remain, so the limit is not a byte count.
    field->set_text("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(field->text(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    tap_widget(w, field->game_object());
    type("zz");
    EXPECT_EQ(field->text(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    key(Key::Backspace);
    // Backspace freed one place, so only the first of the three letters fits.
    type("abc");
    // The literal is split because a hex escape takes in every hex digit after it: an "a" straight
    // after \xA9 would become part of the escape.
    EXPECT_EQ(field->text(), "\xC3\xA9\xC3\xA9\xC3\xA9" "a");

    log.clear();
    tap_widget(w, field->game_object());  // a press on the field itself keeps editing
    EXPECT_TRUE(field->is_editing());
    tap_widget(w, w.find("Elsewhere"));
    // Leaving by a press elsewhere reports the end of the edit but no submit.
    EXPECT_EQ(log, (std::vector<std::string>{"end \xC3\xA9\xC3\xA9\xC3\xA9" "a"}));
    EXPECT_FALSE(field->is_editing());

    tap_widget(w, field->game_object());
    // Deactivating the field in mid-edit must also clear the interface's record of what is being
    // edited.
    field->game_object()->set_active(false);
    EXPECT_FALSE(field->is_editing());
    EXPECT_EQ(ui->editing(), nullptr);
    field->game_object()->set_active(true);

    tap_widget(w, field->game_object());
    key(Key::Escape);
    EXPECT_FALSE(field->is_editing());

    field->set_interactable(false);
    tap_widget(w, field->game_object());
    EXPECT_FALSE(field->is_editing());
}

TEST_F(Field, TheCaretBlinks) {
    field->caret_blink_rate = 1;  // lit half a second, dark half a second
    tap_widget(w, field->game_object());
    type("ab");
    EXPECT_TRUE(field->caret_visible());
    // 36 frames at 1/60 s are 0.6 s, past the lit half second and short of the full second when it
    // would light again.
    frame(36);
    EXPECT_FALSE(field->caret_visible());
    key(Key::Left);  // moving it lights it again
    EXPECT_TRUE(field->caret_visible());
}
