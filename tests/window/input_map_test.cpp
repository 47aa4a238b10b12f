#include "app/window/input_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace app::window;
using zel::Key;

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
        {SDL_SCANCODE_Q, std::nullopt},     {SDL_SCANCODE_F1, std::nullopt},      {SDL_SCANCODE_UNKNOWN, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(key_for_scancode(c.code), c.key) << SDL_GetScancodeName(c.code);
}

TEST(WindowPointer, MouseTurnsToBottomLeftOrigin) {
    const Size screen{1280, 720};
    EXPECT_EQ(mouse_to_screen(0, 0, screen), zel::Vec2(0.5f, 719.5f));        // top left pixel
    EXPECT_EQ(mouse_to_screen(1279, 719, screen), zel::Vec2(1279.5f, 0.5f));  // bottom right pixel
    EXPECT_EQ(mouse_to_screen(640, 360, screen), zel::Vec2(640.5f, 359.5f));
}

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
    const SDL_FingerID a = 0x7f001234, b = 42, c = -9;
    EXPECT_EQ(ids.down(a), 1);
    EXPECT_EQ(ids.down(b), 2);
    EXPECT_EQ(ids.down(a), 1);  // a repeated down keeps its id
    EXPECT_EQ(ids.find(b), 2);
    EXPECT_EQ(ids.find(c), std::nullopt);
    EXPECT_EQ(ids.up(a), 1);
    EXPECT_EQ(ids.up(a), std::nullopt);
    EXPECT_EQ(ids.down(c), 1);  // the freed id goes to the next finger
    EXPECT_NE(ids.down(c), kMousePointerId);
}

TEST(WindowSteering, StickHasADeadZoneAndReachesFullPush) {
    EXPECT_EQ(stick_axis(0), 0);
    EXPECT_EQ(stick_axis(7000), 0);
    EXPECT_EQ(stick_axis(-7000), 0);
    EXPECT_FLOAT_EQ(stick_axis(32767), 1);
    EXPECT_FLOAT_EQ(stick_axis(-32768), -1);
    const float half = stick_axis(20384);
    EXPECT_GT(half, 0.4f);
    EXPECT_LT(half, 0.6f);
    EXPECT_FLOAT_EQ(stick_axis(-20384), -half);
}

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
    EXPECT_EQ(wheel_delta(std::numeric_limits<float>::quiet_NaN(), 2, false), zel::Vec2(0, 2));
}
