// An hour of endless run: the window never holds more than ten segments and
// nothing the run makes (objects, components, delayed calls, routines,
// tweens) piles up.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/run/run_fixture.h"

using runtest::RunTest;

namespace {
struct Peak {
    size_t objects = 0, components = 0, calls = 0, routines = 0, tweens = 0;
    void take(const zel::ObjectCounts& c, size_t tw) {
        objects = std::max(objects, c.objects);
        components = std::max(components, c.components);
        calls = std::max(calls, c.delayed_calls);
        routines = std::max(routines, c.routines);
        tweens = std::max(tweens, tw);
    }
};
}  // namespace

TEST_F(RunTest, AnHourOfEndlessRunStaysWithinItsWindow) {
    speed = 30;
    startRun(0);
    gm->m_isWudi = true;  // nothing clears it but a revive's timer: the run never ends
    constexpr float dt = 0.05f;
    constexpr int kFrames = static_cast<int>(3600 / dt);
    const int tenMinutes = static_cast<int>(600 / dt);
    Peak early, late;
    size_t widest = 0;
    auto& tw = zel::tweens(*world);
    for (int f = 0; f < kFrames; ++f) {
        world->frame(dt);
        widest = std::max({widest, s.view->m_tunnels.size(), s.view->m_trapRoot->transform().child_count()});
        if (f % 20 != 0) continue;
        if (f >= tenMinutes / 2 && f < tenMinutes) early.take(world->counts(), tw.live_count());
        if (f >= kFrames - tenMinutes) late.take(world->counts(), tw.live_count());
    }
    ASSERT_TRUE(gm->m_isGameStart);
    EXPECT_LE(widest, 10u);
    EXPECT_FLOAT_EQ(s.view->m_ballAni->m_duration, 201);  // 57 rises of 3; past 200 it rises no more
    // The rig kept up with the track all along.
    EXPECT_LT(rigZ(), static_cast<float>(s.view->m_tunnelStartNewZ));
    EXPECT_GT(gm->m_gamePoints, 10000);
    // Gems and trap motions come and go at random: allow a handful more at the end.
    EXPECT_LE(late.objects, early.objects + 8);
    EXPECT_LE(late.components, early.components + 16);
    EXPECT_LE(late.calls, early.calls);
    EXPECT_LE(late.routines, early.routines);
    EXPECT_LE(late.tweens, early.tweens + 4);
}
