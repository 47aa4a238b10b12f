/*
 * Sends simulated pointer input to the button components and checks what comes out: sounds played,
 * log lines, the control's scale, and events or listener calls. A test builds its controls,
 * presses, taps or leaves them through the world's input, and runs frames so that timers and newly
 * shown objects are handled. Counts are compared exactly, which catches a reaction that comes
 * twice as well as one that is missing. The scale cases call the pointer handlers directly,
 * because a control of zero width cannot be hit.
 */
#include <any>
#include <string>
#include <vector>

#include "screens/widgets/AddBtnPressComponent.h"
#include "screens/widgets/LongPressOrClickEventTrigger.h"
#include "screens/widgets/OnButtonAudio.h"
#include "screens/widgets/OnButtonPressed.h"

#include "widgets_fixture.h"

namespace {

using widgettest::WidgetTest;

class ButtonsTest : public WidgetTest {
protected:
    // The helpers take a component for convenience but act on its object. Tests assert the result,
    // so a pointer that misses its control fails there and is not mistaken for a control that
    // stayed silent.
    bool press(zel::Component* c) { return zel::press_widget(*world_, c->game_object()); }
    bool release(zel::Component* c) { return zel::release_widget(*world_, c->game_object()); }
    bool tap(zel::Component* c) { return zel::tap_widget(*world_, c->game_object()); }
    // Moves the held pointer off every control, to where nothing is.
    void leave() {
        // The pointer is still held down afterwards; a test that needs the release has to push it
        // itself.
        zel::push_pointer_move(world_->input(), {2, 2});
        frame();
    }
    int longPressLines() const {
        int n = 0;
        // Only a line whose whole text matches is counted; the comparison adds 1 or 0.
        for (const auto& l : log_.lines()) n += l.text == "长按";
        return n;
    }
    zel::log::Capture log_;
};

TEST_F(ButtonsTest, PanelPlaysTheClickOnEveryButtonOncePerPressAlsoOnesShownLater) {
    zel::GameObject* panel = element("Panel", {0, 0}, nullptr, {1000, 600});
    panel->add_component<AddBtnPressComponent>();
    std::vector<zel::Button*> buttons;
    // The centres run from -400 to 400 in steps of 200, so each tap finds its own button.
    for (int i = 0; i < 5; ++i) buttons.push_back(button("b" + std::to_string(i), {-400.0f + 200 * i, 0}, panel));
    zel::Button* late = button("late", {0, 200}, panel);
    // Hidden before the first frame, so the panel's start finds it inactive.
    late->game_object()->set_active(false);
    auto* toggle = element("toggle", {0, -200}, panel)->add_component<zel::Toggle>();
    frame();

    int expected = 0;
    for (zel::Button* b : buttons) {
        ASSERT_TRUE(tap(b));
        EXPECT_EQ(played("button"), ++expected) << b->game_object()->name();
        // Exactly one sound component per button; a second one would double the sound on each
        // press.
        EXPECT_EQ(b->game_object()->get_components<OnButtonAudio>().size(), 1u);
    }
    ASSERT_TRUE(tap(toggle));
    EXPECT_EQ(played("button"), ++expected);
    // Held across frames the press still sounds once.
    ASSERT_TRUE(press(buttons[0]));
    frame();
    ASSERT_TRUE(release(buttons[0]));
    EXPECT_EQ(played("button"), ++expected);

    // While hidden, the button has no sound component. It gets one in the frame after being shown,
    // so that frame must run before the tap.
    EXPECT_EQ(late->game_object()->get_component<OnButtonAudio>(), nullptr);
    late->game_object()->set_active(true);
    frame();
    ASSERT_TRUE(tap(late));
    EXPECT_EQ(played("button"), ++expected);
}

TEST_F(ButtonsTest, SoundSwitchedOffPlaysNothing) {
    zel::Button* b = button("b", {0, 0});
    b->game_object()->add_component<OnButtonAudio>();
    AudioManager::m_isStop = true;
    // The tap must land, so that the silence comes from the switch and not from a miss.
    ASSERT_TRUE(tap(b));
    EXPECT_EQ(played("button"), 0);
}

TEST_F(ButtonsTest, HoldingLogsALongPressOncePerPress) {
    zel::Button* b = button("b", {0, 0});
    b->game_object()->add_component<OnButtonAudio>();
    auto* pressed = button("p", {200, 0})->game_object()->add_component<OnButtonPressed>();
    // The same steps run for both components that log a long press, each on its own button.
    for (zel::Component* c : {static_cast<zel::Component*>(b), static_cast<zel::Component*>(pressed)}) {
        log_.clear();
        ASSERT_TRUE(press(c));
        // 0.15 s is still too short, while the further 0.5 s brings the hold to 0.65 s, which is
        // long enough.
        seconds(0.15);
        EXPECT_EQ(longPressLines(), 0);
        seconds(0.5);
        EXPECT_EQ(longPressLines(), 1);
        ASSERT_TRUE(release(c));
        ASSERT_TRUE(tap(c));  // a short press logs nothing
        // Waiting after the tap shows that the release ended the timing and no late line follows.
        seconds(0.5);
        EXPECT_EQ(longPressLines(), 1);
    }
}

TEST_F(ButtonsTest, PressShrinksKeepingTheMirrorAndReleaseRestores) {
    struct Case {
        zel::Vec3 start, down, up;
    };
    // Only the signs of x and y are kept. The sizes are fixed, so {2, 2, 3} goes down to 0.92 on
    // all axes, not to 1.84, and comes up as 1, not as its starting size.
    const Case cases[] = {
        {{1, 1, 1}, {0.92f, 0.92f, 0.92f}, {1, 1, 1}},
        {{-1, 1, 1}, {-0.92f, 0.92f, 0.92f}, {-1, 1, 1}},
        {{1, -1, 1}, {0.92f, -0.92f, 0.92f}, {1, -1, 1}},
        {{-1, -1, 1}, {-0.92f, -0.92f, 0.92f}, {-1, -1, 1}},
        {{2, 2, 3}, {0.92f, 0.92f, 0.92f}, {1, 1, 1}},
        // A zero counts on both sides; the first matching case decides.
        {{0, -1, 1}, {-0.92f, -0.92f, 0.92f}, {-1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y);
        auto* p = button("b", {0, 0})->game_object()->add_component<OnButtonPressed>();
        p->transform().set_local_scale(c.start);
        frame();
        // A zero-width control takes no hit: drive the handlers directly.
        p->on_pointer_down({});
        EXPECT_EQ(p->transform().local_scale(), c.down);
        p->on_pointer_up({});
        EXPECT_EQ(p->transform().local_scale(), c.up);
        // Each case gets a new button, and the frame after the destruction clears the old one away
        // before the next is built in the same place.
        zel::destroy(p->game_object());
        frame();
    }
}

TEST_F(ButtonsTest, LeavingEndsThePressButKeepsTheSizeUntilRelease) {
    auto* p = button("b", {0, 0})->game_object()->add_component<OnButtonPressed>();
    ASSERT_TRUE(press(p));
    leave();
    EXPECT_FALSE(p->isDown);
    EXPECT_EQ(p->transform().local_scale().x, 0.92f);
    // The release happens away from the control and still restores its size, so it reaches the
    // control that took the press.
    zel::push_pointer_up(world_->input(), {2, 2});
    frame();
    EXPECT_EQ(p->transform().local_scale().x, 1.0f);
}

// Records the events in order. Both lists grow together, so the same index in each belongs to one
// event.
struct Clicks {
    std::vector<std::string> keys;
    std::vector<zel::GameObject*> objects;
    void onButton(const std::any& a) { record("COMMON_BUTTON_CLICK", a); }
    void onClose(const std::any& a) { record("COMMON_CLOSEBUTTON_CLICK", a); }
    void record(const char* key, const std::any& a) {
        keys.emplace_back(key);
        // any_cast throws unless the payload is exactly a GameObject pointer, so the payload's
        // type is checked along with its value.
        objects.push_back(std::any_cast<zel::GameObject*>(a));
    }
};

TEST_F(ButtonsTest, CloseButtonTriggersTheCloseKeyAndOthersTheButtonKey) {
    Clicks clicks;
    EventsMgr::Instance().AttachEvent("COMMON_BUTTON_CLICK", CommonEvent(&clicks, &Clicks::onButton));
    EventsMgr::Instance().AttachEvent("COMMON_CLOSEBUTTON_CLICK", CommonEvent(&clicks, &Clicks::onClose));
    auto* close = button("close", {-200, 0})->game_object()->add_component<OnButtonPressed>();
    // Differs from the other button's name only in its capital letter, which is enough to make it
    // an ordinary button: the name is compared case-sensitively.
    auto* other = button("Close", {200, 0})->game_object()->add_component<OnButtonPressed>();
    ASSERT_TRUE(tap(close));
    ASSERT_TRUE(tap(other));
    EXPECT_EQ(clicks.keys, (std::vector<std::string>{"COMMON_CLOSEBUTTON_CLICK", "COMMON_BUTTON_CLICK"}));
    EXPECT_EQ(clicks.objects, (std::vector<zel::GameObject*>{close->game_object(), other->game_object()}));
}

TEST_F(ButtonsTest, LongPressFiresOnceAndSwallowsTheClickAQuickTapOnlyClicks) {
    auto* t = element("hold", {0, 0})->add_component<LongPressOrClickEventTrigger>();
    int longs = 0, clicks = 0;
    t->onLongPress.add_listener([&] { ++longs; });
    t->onClick.add_listener([&] { ++clicks; });
    frame();

    ASSERT_TRUE(press(t));
    seconds(0.6);
    EXPECT_EQ(longs, 1);
    // Holding on for another 0.6 s must not fire it again.
    seconds(0.6);
    EXPECT_EQ(longs, 1);
    ASSERT_TRUE(release(t));
    EXPECT_EQ(clicks, 0);

    // The click swallowed after the long press affects that press alone; the next short tap clicks
    // as usual.
    ASSERT_TRUE(tap(t));
    EXPECT_EQ(longs, 1);
    EXPECT_EQ(clicks, 1);

    // A press that slides off and ends elsewhere never counts as long.
    ASSERT_TRUE(press(t));
    leave();
    // As long as the hold that did fire above, so the missing long press is due to leaving.
    seconds(0.6);
    EXPECT_EQ(longs, 1);
}

}  // namespace
