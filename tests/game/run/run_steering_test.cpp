// The first touch, the drag rules and the desktop keys.
#include <gtest/gtest.h>

#include "game/run/run_fixture.h"

using runtest::RunTest;

namespace {
using zel::PointerEvent;
using Type = zel::PointerEvent::Type;
}  // namespace

// Delivers touches the way a host does, in two parts: the pointer event goes into the input queue
// and the view's handler is called directly. press runs no frame, so the first sample is taken by
// the next moveTo, which runs exactly one.
class SteeringTest : public RunTest {
protected:
    void press(zel::Vec2 at) {
        world->input().push_pointer({Type::Down, at});
        s.view->onTouchEnter();
    }
    void moveTo(zel::Vec2 at) {
        world->input().push_pointer({Type::Move, at});
        frames(1);
    }
};

// Until the touch, 100 frames must leave the rig and the window where they were. After it, the
// first move only records a position and the second covers 100 px, which at 0.35 degrees per pixel
// turns the rig by 35.
TEST_F(SteeringTest, LevelWaitsForTheFirstTouchWhichAlsoSteers) {
    speed = 30;
    startRun(1);
    const auto layout = windowZ();
    frames(100);
    EXPECT_FALSE(gm->m_isGameStart);
    EXPECT_FLOAT_EQ(rigZ(), 0);
    EXPECT_EQ(windowZ(), layout);
    EXPECT_TRUE(s.overlay->active_self());
    s.view->onTouchMove({900, 10, 0});  // a drag before the start does nothing
    EXPECT_EQ(s.view->m_touchPos, zel::Vec2(0, 0));

    press({640, 360});
    EXPECT_TRUE(gm->m_isGameStart);
    EXPECT_FALSE(s.overlay->active_self());
    EXPECT_TRUE(s.view->m_isMouseDown);
    moveTo({640, 360});
    moveTo({740, 360});
    EXPECT_NEAR(rigTurn(), 35, 1e-3);
    EXPECT_GT(rigZ(), 0);
}

// Each case starts a new run so that its turn is measured from zero.
TEST_F(SteeringTest, DragRules) {
    struct Case {
        const char* name;
        std::vector<zel::Vec2> path;  // one pointer position per frame after the press at (500, 300)
        float turn;
    };
    std::vector<zel::Vec2> slow, zeroes, vertical;
    // These steps add up to 270 px, or 94.5 degrees if they accumulated. The expected zero shows
    // that the reference position follows the pointer even on frames too small to turn.
    for (int i = 1; i <= 300; ++i) slow.push_back({500 + 0.9f * i, 300});
    for (int i = 0; i < 40; ++i) zeroes.push_back({0, 0});
    // If the origin had been taken as a sample, this jump of 100 px would turn the rig by 35
    // degrees.
    zeroes.push_back({100, 0});  // leaving the origin is again a first sample
    for (int i = 1; i <= 10; ++i) vertical.push_back({500, 300 + 50.0f * i});
    const std::vector<Case> cases{
        {"first sample only records, wherever it is", {{1200, 300}}, 0},
        {"100 px right in one frame", {{500, 300}, {600, 300}}, 35},
        {"100 px left in one frame", {{500, 300}, {400, 300}}, -35},
        {"0.9 px a frame never turns", slow, 0},
        {"exactly 1 px turns", {{500, 300}, {501, 300}}, 0.35f},
        {"a pointer held at the origin is no sample", zeroes, 0},
        {"vertical movement", vertical, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRun(1);
        world->input().push_pointer({Type::Down, {500, 300}});
        s.view->onTouchEnter();
        for (zel::Vec2 p : c.path) moveTo(p);
        EXPECT_NEAR(rigTurn(), c.turn, 1e-3);
    }
}

// onTouchExit clears the mouse flag only during a run, so ending the run first leaves the flag
// set. The revive has to deal with that leftover, as the next test checks.
TEST_F(SteeringTest, ReleaseStopsTheDragOnlyWhileRunning) {
    startRun(1);
    press({500, 300});
    moveTo({500, 300});
    world->input().push_pointer({Type::Up, {500, 300}});
    s.view->onTouchExit();
    EXPECT_FALSE(s.view->m_isMouseDown);
    moveTo({700, 300});
    EXPECT_NEAR(rigTurn(), 0, 1e-3);

    press({700, 300});
    gm->endGame(false);
    s.view->onTouchExit();
    EXPECT_TRUE(s.view->m_isMouseDown);  // the release went by while the run was stopped
}

TEST_F(SteeringTest, ReviveForgetsAPointerLiftedWhileStopped) {
    startRun(0);
    press({500, 300});
    moveTo({500, 300});
    gm->endGame(false);
    world->input().push_pointer({Type::Up, {500, 300}});
    s.view->onTouchExit();
    frames(1);
    gm->reStartGame();
    // The mouse wanders with no button held: the rig must not follow it.
    moveTo({600, 300});
    // Two moves are needed, because the first after a revive could pass as a mere first sample. A
    // drag still held would turn the rig by 70 degrees on this one.
    moveTo({800, 300});
    EXPECT_NEAR(rigTurn(), 0, 1e-3);
    EXPECT_FALSE(s.view->m_isMouseDown);
}

// The turn depends on time held: half a second of Right gives half of perSecond, and A for as long
// brings it back to zero. An axis at -0.5 steers at half speed, hence the quarter.
TEST_F(SteeringTest, KeysAndStickSteerAtASteadyDragSpeed) {
    startRun(0);
    const float perSecond = MainView::kTurnPerPixel * MainView::kKeyDragPixelsPerSecond;
    world->input().push_key(zel::Key::Right, true);
    frames(25);  // half a second
    EXPECT_NEAR(rigTurn(), perSecond * 0.5f, 0.05f);
    world->input().push_key(zel::Key::Right, false);
    world->input().push_key(zel::Key::A, true);
    frames(25);
    EXPECT_NEAR(rigTurn(), 0, 0.05f);
    world->input().push_key(zel::Key::A, false);
    world->input().set_axis(-0.5f);
    frames(25);
    EXPECT_NEAR(rigTurn(), -perSecond * 0.25f, 0.05f);
    // A host that also feeds the keys into the axis does not double the speed.
    world->input().push_key(zel::Key::Left, true);
    world->input().set_axis(-1);
    // The rig is already turned by the axis step above, so only the difference from here counts.
    // Key and axis together must give one full-speed turn to the left, not two.
    const float before = rigTurn();
    frames(25);
    EXPECT_NEAR(rigTurn() - before, -perSecond * 0.5f, 0.05f);
}

TEST_F(SteeringTest, ASteeringKeyStartsALevelAsTheFirstTouchWould) {
    startRun(1);
    world->input().push_key(zel::Key::Up, true);  // not a start or steering key
    frames(5);
    EXPECT_FALSE(gm->m_isGameStart);
    world->input().push_key(zel::Key::Right, true);
    // All 26 frames count, 0.52 s in total, so the frame that starts the level already steers.
    frames(26);
    EXPECT_TRUE(gm->m_isGameStart);
    EXPECT_FALSE(s.overlay->active_self());
    EXPECT_FALSE(s.view->m_isMouseDown);
    EXPECT_NEAR(rigTurn(), MainView::kTurnPerPixel * MainView::kKeyDragPixelsPerSecond * 0.52f, 0.05f);
}

// Space and Right stay held for half a second after the loss, so neither a fresh press nor a held
// key may restart or turn the run.
TEST_F(SteeringTest, KeysNeitherStartNorSteerAStoppedRun) {
    startRun(0);
    gm->endGame(false);
    world->input().push_key(zel::Key::Space, true);
    world->input().push_key(zel::Key::Right, true);
    frames(25);
    EXPECT_FALSE(gm->m_isGameStart);
    EXPECT_NEAR(rigTurn(), 0, 1e-4);
}
