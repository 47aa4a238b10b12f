// The run drawn between fixed steps: the camera the player sees advances on
// every frame, by the same amount each frame, at 60 and at 144 Hz, while the
// rig that the rules read still moves only on the fixed steps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/run/run_fixture.h"
#include "platform/interpolation.h"

using runtest::RunTest;

namespace {

// What a window host draws: the world's poses inside a DrawPoses scope.
float drawnCameraZ(zel::World& w, zel::Camera& camera) {
    const zel::DrawPoses drawn(w);
    return camera.transform().position().z;
}

}  // namespace

TEST_F(RunTest, DrawnCameraAdvancesEvenlyOnEveryFrameAt60And144Hz) {
    for (int hz : {60, 144}) {
        SCOPED_TRACE(hz);
        speed = 12;
        startRun(0);
        const float dt = 1.0f / static_cast<float>(hz);
        std::vector<float> advances;
        std::vector<float> simulated;
        float last = drawnCameraZ(*world, *s.camera);
        for (int i = 0; i < hz; ++i) {
            world->frame(dt);
            const float z = drawnCameraZ(*world, *s.camera);
            advances.push_back(z - last);
            last = z;
            simulated.push_back(rigZ());
        }
        const float expected = speed * dt;
        for (size_t i = 1; i < advances.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(advances[i], expected, expected * 0.05f);
        }
        // The rules' rig moves in whole steps of 0.02 s and stands still on the
        // frames that run none.
        int stills = 0;
        for (size_t i = 1; i < simulated.size(); ++i) {
            const float steps = (simulated[i] - simulated[i - 1]) / (speed * zel::Time::kFixedStep);
            EXPECT_NEAR(steps, std::round(steps), 1e-2f);
            stills += simulated[i] == simulated[i - 1];
        }
        EXPECT_GT(stills, hz == 60 ? 5 : 80);
        gm->endGame(false);
    }
}
