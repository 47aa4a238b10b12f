// Pointers held across frames: any held pointer keeps the press, and the
// position follows the one held longest, the finger that steers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"

namespace {

using Type = zel::PointerEvent::Type;

// One step of a case: the events pushed before a single begin_frame(), then the state to be read
// after it.
struct Frame {
    std::vector<zel::PointerEvent> events;
    bool down;           // pointer_down() after the frame
    zel::Vec2 position;  // pointer_position() after the frame
};

struct Case {
    std::string name;
    std::vector<Frame> frames;
};

// Pointers are told apart by id, which must stay the same from press to release; in the cases the
// mouse is 0 and fingers count from 1.
zel::PointerEvent down(int id, float x, float y) { return {Type::Down, {x, y}, id}; }
zel::PointerEvent move(int id, float x, float y) { return {Type::Move, {x, y}, id}; }
zel::PointerEvent up(int id, float x, float y) { return {Type::Up, {x, y}, id}; }

}  // namespace

// Held pointers queue in the order they went down, and the position is that of the oldest. The
// others are still followed: finger 2 moves to (410, 300) while finger 1 steers, and when 1 lifts
// at (105, 100) the position becomes (410, 300). After the last release it stays where that
// pointer was lifted. A pointer that is not down sets the position only while none is held.
TEST(InputPointers, HeldPointersKeepThePressAndTheFirstSteers) {
    const std::vector<Case> cases = {
        {"one mouse press",
         {{{move(0, 5, 5)}, false, {5, 5}},
          {{down(0, 10, 10)}, true, {10, 10}},
          {{move(0, 20, 10)}, true, {20, 10}},
          {{up(0, 25, 12)}, false, {25, 12}}}},
        {"second finger lifted while the first holds",
         {{{down(1, 100, 100)}, true, {100, 100}},
          {{down(2, 400, 300)}, true, {100, 100}},
          {{move(2, 420, 300), move(1, 110, 100)}, true, {110, 100}},
          {{up(2, 420, 300)}, true, {110, 100}},
          {{move(1, 130, 100)}, true, {130, 100}},
          {{up(1, 130, 100)}, false, {130, 100}}}},
        {"first finger lifted: the next oldest steers from where it is",
         {{{down(1, 100, 100), down(2, 400, 300), down(3, 700, 50)}, true, {100, 100}},
          {{move(2, 410, 300)}, true, {100, 100}},
          {{up(1, 105, 100)}, true, {410, 300}},
          {{move(3, 720, 50)}, true, {410, 300}},
          {{move(2, 450, 300)}, true, {450, 300}},
          {{up(2, 450, 300)}, true, {720, 50}},
          {{up(3, 730, 50)}, false, {730, 50}}}},
        {"press and release within one frame",
         {{{down(1, 100, 100), up(1, 100, 100)}, false, {100, 100}},
          {{down(1, 50, 60), down(2, 70, 80), up(1, 50, 60)}, true, {70, 80}}}},
        {"a release or move of a pointer never seen down changes nothing while one is held",
         {{{up(4, 9, 9)}, false, {9, 9}},
          {{down(1, 100, 100)}, true, {100, 100}},
          {{up(4, 300, 300), move(5, 310, 300)}, true, {100, 100}},
          {{move(0, 1, 1)}, true, {100, 100}},
          {{up(1, 100, 100)}, false, {100, 100}}}},
        {"a repeated press of a held pointer keeps its place and needs one release",
         {{{down(1, 100, 100), down(2, 200, 200)}, true, {100, 100}},
          {{down(2, 210, 200)}, true, {100, 100}},
          {{up(1, 100, 100)}, true, {210, 200}},
          {{up(2, 210, 200)}, false, {210, 200}}}},
    };
    for (const Case& c : cases) {
        // A new Input for each case, but one for all its frames, so that holds carry over from
        // frame to frame.
        zel::Input in;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            for (const auto& e : f.events) in.push_pointer(e);
            // The whole frame's events go in first, and the state read below is the one after the
            // last of them, so a press and release in one frame read as not down.
            in.begin_frame();
            EXPECT_EQ(in.pointer_down(), f.down) << c.name << ", frame " << i;
            EXPECT_EQ(in.pointer_position(), f.position) << c.name << ", frame " << i;
        }
    }
}

TEST(InputPointers, AFrameWithoutEventsKeepsTheHoldAndGivesNoEvents) {
    zel::Input in;
    in.push_pointer(down(1, 10, 10));
    in.push_pointer(down(2, 20, 20));
    in.begin_frame();
    ASSERT_EQ(in.pointer_events().size(), 2u);
    // Nothing was pushed since the last call, so the events go while the hold and the first
    // finger's position stay.
    in.begin_frame();
    EXPECT_TRUE(in.pointer_events().empty());
    EXPECT_TRUE(in.pointer_down());
    EXPECT_EQ(in.pointer_position(), zel::Vec2(10, 10));
}

TEST(InputKeys, PulsesHoldOneFrameAndRepeatsCountAsPresses) {
    using zel::Key;
    zel::Input in;
    struct Step {
        const char* what;
        void (*push)(zel::Input&);
        bool held, pressed, repeated;
    };
    // The steps share one Input and depend on their order. A pulse is held, pressed and repeated
    // for one frame and lets go by itself, while a real press stays held until its release. An
    // auto-repeat shows in key_repeated() but not in key_pressed().
    const Step steps[] = {
        {"pulse", [](zel::Input& i) { i.push_key_pulse(Key::Escape); }, true, true, true},
        {"the frame after", [](zel::Input&) {}, false, false, false},
        {"two pulses in a row", [](zel::Input& i) { i.push_key_pulse(Key::Escape); }, true, true, true},
        {"the second", [](zel::Input& i) { i.push_key_pulse(Key::Escape); }, true, true, true},
        {"and after", [](zel::Input&) {}, false, false, false},
        {"a real press", [](zel::Input& i) { i.push_key(Key::Escape, true); }, true, true, true},
        {"still held", [](zel::Input&) {}, true, false, false},
        {"auto-repeat", [](zel::Input& i) { i.push_key_repeat(Key::Escape); }, true, false, true},
        {"release, then a late repeat",
         [](zel::Input& i) {
             i.push_key(Key::Escape, false);
             // The key is already up, so this late repeat must not bring it back.
             i.push_key_repeat(Key::Escape);
         },
         false, false, false},
    };
    for (const Step& s : steps) {
        s.push(in);
        in.begin_frame();
        EXPECT_EQ(in.key_held(Key::Escape), s.held) << s.what;
        EXPECT_EQ(in.key_pressed(Key::Escape), s.pressed) << s.what;
        EXPECT_EQ(in.key_repeated(Key::Escape), s.repeated) << s.what;
    }
}

TEST(InputKeys, WheelAndTypedTextLastOneFrame) {
    zel::Input in;
    in.push_wheel({{10, 20}, {0, -1}});
    // The escapes are the two bytes of one UTF-8 character; pushed pieces are joined in order with
    // their bytes unchanged.
    in.push_text("h\xC3\xA9");
    in.push_text("!");
    in.begin_frame();
    ASSERT_EQ(in.wheel_events().size(), 1u);
    EXPECT_EQ(in.wheel_events()[0].delta, zel::Vec2(0, -1));
    EXPECT_EQ(in.text_input(), "h\xC3\xA9!");
    in.begin_frame();
    EXPECT_TRUE(in.wheel_events().empty());
    EXPECT_TRUE(in.text_input().empty());
}

TEST(InputKeys, ATakenKeyIsGoneForTheRestOfTheFrameOnly) {
    using zel::Key;
    zel::Input in;
    in.push_key(Key::Escape, true);
    in.push_key(Key::P, true);
    in.begin_frame();
    // The three queries must go quiet together, or a later reader could still act on the same
    // press.
    in.take_key(Key::Escape);
    EXPECT_FALSE(in.key_held(Key::Escape) || in.key_pressed(Key::Escape) || in.key_repeated(Key::Escape));
    EXPECT_TRUE(in.key_pressed(Key::P)) << "only the key taken";
    // A fresh press in a later frame counts again.
    in.push_key(Key::Escape, false);
    // The key had not been let go since its first press, so the release comes first to make this
    // press a new one.
    in.push_key(Key::Escape, true);
    in.begin_frame();
    EXPECT_TRUE(in.key_pressed(Key::Escape));
}

TEST(InputFocus, ALossShowsForOneFrameEvenWhenTheWindowIsBackBeforeIt) {
    zel::Input in;
    struct Step {
        const char* what;
        std::vector<bool> events;
        bool focused, lost;
    };
    // An Input starts out focused. focused() is the latest state and focus_lost() a one-frame
    // event, so a loss and a return within one frame end up focused with the loss still shown.
    const Step steps[] = {
        {"start", {}, true, false},
        {"lost", {false}, false, true},
        {"still away", {}, false, false},
        {"back", {true}, true, false},
        {"away and back between two frames", {false, true}, true, true},
        {"after", {}, true, false},
    };
    for (const Step& s : steps) {
        for (bool f : s.events) in.push_focus(f);
        in.begin_frame();
        EXPECT_EQ(in.focused(), s.focused) << s.what;
        EXPECT_EQ(in.focus_lost(), s.lost) << s.what;
    }
}

TEST(InputKeys, APulseFromAutoRepeatIsAPressButNotANewOne) {
    using zel::Key;
    zel::Input in;
    in.push_key_pulse(Key::Escape);
    in.begin_frame();
    EXPECT_TRUE(in.key_pressed(Key::Escape) && in.key_pressed_anew(Key::Escape));
    // The true marks the pulse as coming from auto-repeat: key_pressed() still answers yes, but
    // key_pressed_anew() does not.
    in.push_key_pulse(Key::Escape, true);
    in.begin_frame();
    EXPECT_TRUE(in.key_pressed(Key::Escape));
    EXPECT_FALSE(in.key_pressed_anew(Key::Escape));
    in.push_key(Key::P, true);
    in.begin_frame();
    EXPECT_TRUE(in.key_pressed_anew(Key::P));
    // P is still held, so its repeat is no new press either.
    in.push_key_repeat(Key::P);
    in.begin_frame();
    EXPECT_FALSE(in.key_pressed_anew(Key::P));
}
