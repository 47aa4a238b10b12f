// A trap the ball sat in while invincible still ends the run when the ball
// leaves it after the invincibility is over: leaving counts as touching.
#include <gtest/gtest.h>

#include "game/run/run_fixture.h"
#include "platform/physics.h"
#include "run/BallView.h"

using runtest::RunTest;

TEST_F(RunTest, LeavingATrapAfterInvincibilityEndsTheRun) {
    startRun(0);  // the rig stands still: the ball stays where it starts
    gm->m_isWudi = true;
    zel::GameObject* trap = runtest::makeVolume("Trap", "Trap", &s.view->m_trapRoot->transform(),
                                                {0, runtest::kBallY, rigZ()}, {2, 2, 2}, true);
    frames(5);
    ASSERT_TRUE(gm->m_isGameStart) << "entering and staying are ignored while invincible";

    // No step sees the ball inside any more: only the exit is left to report.
    gm->m_isWudi = false;
    trap->transform().set_local_position({0, runtest::kBallY, rigZ() + 50});
    trap->get_component<zel::Collider>()->reset_motion();  // a teleport, not a sweep through the ball
    ballBody()->get_component<zel::Collider>()->reset_motion();
    frames(1);
    EXPECT_FALSE(gm->m_isGameStart);
    EXPECT_FALSE(trap->get_component<zel::Collider>()->participates());
}
