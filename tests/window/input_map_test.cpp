/*
 * Pins down how raw SDL input becomes what the game reads: keys, pointer positions, finger ids, a
 * steering axis and wheel turns. Most tests feed a conversion function a table of inputs, with
 * out-of-range and NaN values among them. The ones about key timing go further and pass events
 * through deliver_key into a zel::Input, then call begin_frame and read the key state. That order
 * matters, since a frame sees the events delivered before it begins.
 */
#include "app/window/input_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

using namespace app::window;
using zel::Key;

// Several scancodes may share one key, as both Enter keys do, and a scancode the game has no use
// for gives nullopt.
TEST(WindowKeys, ScancodesByPlaceOnTheKeyboard) {
    const struct {
        SDL_Scancode code;
        std::optional<Key> key;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_AC_BACK, Key::Escape}, {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},   {SDL_SCANCODE_UP, Key::Up},           {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_A, Key::A},           {SDL_SCANCODE_D, Key::D},             {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_S, Key::S},           {SDL_SCANCODE_SPACE, Key::Space},     {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, Key::Enter}, {SDL_SCANCODE_F11, Key::F11},        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_DELETE, Key::Delete}, {SDL_SCANCODE_HOME, Key::Home},
        {SDL_SCANCODE_END, Key::End},       {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_Q, std::nullopt},     {SDL_SCANCODE_F1, std::nullopt},      {SDL_SCANCODE_UNKNOWN, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(key_for_scancode(c.code), c.key) << SDL_GetScancodeName(c.code);
}

// A mouse position names a whole pixel, so the result is that pixel's centre, with y counted from
// the bottom: row 719 of 720 gives 720 - 719 - 0.5 = 0.5. Halves are exact in float, so plain
// equality is enough.
TEST(WindowPointer, MouseTurnsToBottomLeftOrigin) {
    const Size screen{1280, 720};
    EXPECT_EQ(mouse_to_screen(0, 0, screen), zel::Vec2(0.5f, 719.5f));        // top left pixel
    EXPECT_EQ(mouse_to_screen(1279, 719, screen), zel::Vec2(1279.5f, 0.5f));  // bottom right pixel
    EXPECT_EQ(mouse_to_screen(640, 360, screen), zel::Vec2(640.5f, 359.5f));
}

// Fingers come as fractions of the screen from its top left, with no half-pixel shift: 0.25 down a
// 600 high screen is 150 from the top, hence y = 450. Values outside 0 to 1 are held to the edge,
// and NaN is taken as 0, so it ends at the top left corner.
TEST(WindowPointer, FingersScaleToTheScreenAndStayOnIt) {
    const Size screen{800, 600};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float nx, ny;
        zel::Vec2 want;
    } cases[] = {
        {0, 0, {0, 600}},        {1, 1, {800, 0}},     {0.5f, 0.25f, {400, 450}},
        {-0.2f, 1.3f, {0, 0}},   {1.5f, -0.5f, {800, 600}}, {nan, nan, {0, 600}},
    };
    for (const auto& c : cases) {
        const zel::Vec2 p = finger_to_screen(c.nx, c.ny, screen);
        EXPECT_FLOAT_EQ(p.x, c.want.x) << c.nx << "," << c.ny;
        EXPECT_FLOAT_EQ(p.y, c.want.y) << c.nx << "," << c.ny;
    }
}

TEST(WindowPointer, FingerIdsAreSmallStableAndReused) {
    FingerIds ids;
    // SDL's finger ids can be large or negative, so they can't serve as small pointer numbers
    // themselves.
    const SDL_FingerID a = 0x7f001234, b = 42, c = -9;
    EXPECT_EQ(ids.down(a), 1);
    EXPECT_EQ(ids.down(b), 2);
    EXPECT_EQ(ids.down(a), 1);  // a repeated down keeps its id
    EXPECT_EQ(ids.find(b), 2);
    EXPECT_EQ(ids.find(c), std::nullopt);
    EXPECT_EQ(ids.up(a), 1);
    EXPECT_EQ(ids.up(a), std::nullopt);
    // Finger b still holds 2 here, so c must get the lowest free number, not the one after the
    // highest in use.
    EXPECT_EQ(ids.down(c), 1);  // the freed id goes to the next finger
    EXPECT_NE(ids.down(c), kMousePointerId);
}

TEST(WindowSteering, StickHasADeadZoneAndReachesFullPush) {
    EXPECT_EQ(stick_axis(0), 0);
    EXPECT_EQ(stick_axis(7000), 0);
    EXPECT_EQ(stick_axis(-7000), 0);
    // The negative side of the stick reaches one step further than the positive, yet both ends
    // must give exactly one in size.
    EXPECT_FLOAT_EQ(stick_axis(32767), 1);
    EXPECT_FLOAT_EQ(stick_axis(-32768), -1);
    // Plain division would give 20384 / 32767 = 0.62 and miss the upper bound: the travel beyond
    // the dead zone has to be stretched over 0 to 1, so that steering starts from nothing at its
    // edge.
    const float half = stick_axis(20384);
    EXPECT_GT(half, 0.4f);
    EXPECT_LT(half, 0.6f);
    EXPECT_FLOAT_EQ(stick_axis(-20384), -half);
}

// All sources are added first and the sum is then limited to -1 to 1. Right key plus a stick at
// 0.7 makes 1.7 and gives 1; left key plus a stick at 0.5 gives -0.5; left on both keyboard and
// pad makes -2 and gives -1. A NaN stick counts as 0, so the pad's right still steers fully.
TEST(WindowSteering, KeysPadAndStickSumWithinOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        bool left, right;
        float stick;
        bool pad_left, pad_right;
        float want;
    } cases[] = {
        {false, false, 0, false, false, 0},     {true, false, 0, false, false, -1},
        {false, true, 0, false, false, 1},      {true, true, 0, false, false, 0},
        {false, false, 0.4f, false, false, 0.4f}, {false, true, 0.7f, false, false, 1},
        {true, false, 0.5f, false, false, -0.5f}, {false, false, 0, true, false, -1},
        {true, false, 0, true, false, -1},      {false, false, nan, false, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(steer_axis(c.left, c.right, c.stick, c.pad_left, c.pad_right), c.want)
            << c.left << c.right << " " << c.stick << " " << c.pad_left << c.pad_right;
}

TEST(WindowPointer, WheelTurnsUpAndRightWhateverTheSystemFlips) {
    EXPECT_EQ(wheel_delta(0, 1, false), zel::Vec2(0, 1));
    EXPECT_EQ(wheel_delta(0, -1, true), zel::Vec2(0, 1));  // "natural" scrolling reports the finger's way
    EXPECT_EQ(wheel_delta(0.25f, -0.5f, false), zel::Vec2(0.25f, -0.5f));
    // A NaN on one axis is dropped to 0 without losing the other axis.
    EXPECT_EQ(wheel_delta(std::numeric_limits<float>::quiet_NaN(), 2, false), zel::Vec2(0, 2));
}

// Six frames of a held Escape, with auto-repeats on the fifth and sixth: the
// game sees it held in the first frame only (a repeat is no new step back),
// while the arrow beside it is held throughout.
TEST(WindowKeys, EscapeReachesTheGameForOneFramePerPressAndNoneForItsRepeats) {
    EXPECT_EQ(key_delivery(Key::Escape, true, false), KeyDelivery::Pulse);
    EXPECT_EQ(key_delivery(Key::Escape, true, true), KeyDelivery::Ignore);
    // The release of Escape has nothing left to do, since its pulse already ends by itself.
    EXPECT_EQ(key_delivery(Key::Escape, false, false), KeyDelivery::Ignore);
    EXPECT_EQ(key_delivery(Key::Left, true, true), KeyDelivery::Repeat);
    EXPECT_EQ(key_delivery(Key::Left, false, false), KeyDelivery::Up);

    zel::Input in;
    struct Frame {
        bool esc_down, esc_repeat, esc_up;
    };
    // The entry at index 5 carries a repeat and the release together, and the empty last one shows
    // that neither brings Escape back.
    const Frame frames[] = {{true, false, false}, {}, {}, {}, {false, true, false}, {false, true, true}, {}};
    std::vector<int> esc_held, left_held;
    for (size_t i = 0; i < std::size(frames); ++i) {
        const Frame& f = frames[i];
        // Left goes down once and gets no repeats, so its held state has to last on its own until
        // the release.
        if (i == 0) deliver_key(in, Key::Left, true, false);
        if (f.esc_down) deliver_key(in, Key::Escape, true, false);
        if (f.esc_repeat) deliver_key(in, Key::Escape, true, true);
        if (f.esc_up) {
            deliver_key(in, Key::Escape, false, false);
            deliver_key(in, Key::Left, false, false);
        }
        // Events delivered above belong to the frame opened here, which is why Left already reads
        // 0 at index 5, the frame of its release.
        in.begin_frame();
        esc_held.push_back(in.key_held(Key::Escape));
        left_held.push_back(in.key_held(Key::Left));
    }
    EXPECT_EQ(esc_held, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(left_held, (std::vector<int>{1, 1, 1, 1, 1, 0, 0}));
}

// Pad buttons don't fold into the keyboard's keys: B is PadB and not Escape, and the pad's left is
// PadLeft and not Left, so the game can tell the two devices apart.
TEST(WindowKeys, ControllerButtonsAreKeysOfTheirOwn) {
    const struct {
        int button;
        std::optional<Key> key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_B, Key::PadB},              {SDL_CONTROLLER_BUTTON_BACK, Key::PadBack},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PadRight},
        {SDL_CONTROLLER_BUTTON_A, Key::PadA},              {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
        {SDL_CONTROLLER_BUTTON_X, Key::PadX},              {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadLB},
        {SDL_CONTROLLER_BUTTON_GUIDE, std::nullopt},       {SDL_CONTROLLER_BUTTON_LEFTSTICK, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(key_for_controller_button(c.button), c.key) << c.button;
}

// A tap quicker than a frame: its press and release reach the game between
// the same two frames, and the frame still sees the key go down, for the
// keys that arrive as they are and for the back key's pulse alike.
TEST(WindowKeys, ATapBetweenTwoFramesStillCounts) {
    for (const Key key : {Key::Enter, Key::Space, Key::Left, Key::Escape}) {
        // A new Input for each key, so that nothing held from the one before can make the checks
        // pass.
        zel::Input in;
        deliver_key(in, key, true, false);
        deliver_key(in, key, false, false);
        in.begin_frame();
        EXPECT_TRUE(in.key_pressed(key)) << static_cast<int>(key);
        EXPECT_TRUE(in.key_pressed_anew(key)) << static_cast<int>(key);
        // The release came before the first frame, so it must have taken effect by the second;
        // otherwise a quick tap would leave the key stuck down.
        in.begin_frame();
        EXPECT_FALSE(in.key_held(key)) << static_cast<int>(key) << " stayed down";
    }
}
