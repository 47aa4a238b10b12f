/*
 * Steps the rotators and the camera follower through a world frame by frame and compares their
 * angle or position with values worked out from their settings. A test passes its settings to
 * spawn, which applies them before the frame that starts the component; run then advances whole
 * frames, and z() or yaw() reads the result. The helpers share obj, which holds the object spawned
 * last, so an earlier object is out of their reach once spawn is called again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/world.h"
#include "run/motion/CameraFlow.h"
#include "run/motion/Roata1Animation.h"
#include "run/motion/Roata1AnimationY.h"
#include "run/motion/Roata1AnimationZ1.h"
#include "run/motion/Roata1AnimationZ2.h"
#include "run/motion/Roata1AnimationZ_a.h"

#include "support/angles.h"

namespace {

constexpr float kDt = 0.05f;

class MotionTest : public ::testing::Test {
protected:
    void SetUp() override { world = std::make_unique<zel::World>(); }

    // Adds the component and runs the frame in which it starts; a motion begun
    // in start() counts from the next frame on.
    template <class T>
    T* spawn(std::function<void(T&)> setup = {}) {
        // The setup must run before world->frame, since the component starts in that frame and
        // reads its fields there. Time in the tests counts from the end of this frame.
        obj = zel::GameObject::create("mover");
        T* c = obj->add_component<T>();
        if (setup) setup(*c);
        world->frame(kDt);
        return c;
    }
    void run(float seconds) {
        // The quotient of two floats can fall just under a whole number, for example for 0.45 /
        // 0.05. Rounding gives 9 frames where truncation could give 8.
        const int n = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < n; ++i) world->frame(kDt);
    }
    float z() const { return signedDeg(obj->transform().local_euler_angles().z); }
    // The turn about the local y axis, read from where local +z points.
    float yaw() const {
        // A turn of +90 about y carries +z to +x, so atan2(1, 0) gives 90. The direction is used
        // because an Euler triple can express one rotation in several ways.
        const zel::Vec3 f = obj->transform().local_rotation() * zel::Vec3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    }

    std::unique_ptr<zel::World> world;
    zel::GameObject* obj = nullptr;
};

TEST_F(MotionTest, SwingGoesOutBothWaysAndReturnsEveryCycle) {
    spawn<Roata1AnimationZ1>([](Roata1AnimationZ1& r) { r.m_pause = 1; });
    // Four seconds of swing and the pause of 1 make the cycle. The samples at 4 s and 5 s are both
    // 0 because the second one falls at the end of the pause.
    const float expected[] = {50, 0, -50, 0, 0, 50, 0, -50, 0, 0};  // one sample per second, 5 s cycle
    for (float e : expected) {
        run(1);
        EXPECT_NEAR(z(), e, 0.05);
    }
}

TEST_F(MotionTest, SwingWithNegativeDoubleFactorGoesToMinusHundredFirst) {
    // The factor scales the 50 degree swing: 50 * -2 = -100, reached after one second. The value
    // of -50 at half a second shows the turn is linear, and two seconds later the far side stands
    // at +100.
    spawn<Roata1AnimationZ1>([](Roata1AnimationZ1& r) { r.m_desiner = -2; });
    run(0.5f);
    EXPECT_NEAR(z(), -50, 0.05);
    run(0.5f);
    EXPECT_NEAR(z(), -100, 0.05);
    run(2);
    EXPECT_NEAR(z(), 100, 0.05);
    run(1);
    EXPECT_NEAR(z(), 0, 0.05);
}

TEST_F(MotionTest, SpinAboutYWaitsForItsDelay) {
    for (float delay : {0.0f, 0.5f}) {
        SCOPED_TRACE(delay);
        spawn<Roata1AnimationY>([delay](Roata1AnimationY& r) { r.m_delay = delay; });
        if (delay > 0) {
            run(0.45f);
            EXPECT_NEAR(yaw(), 0, 1e-3);
            run(0.05f);  // the scheduled call runs; its sequence counts from the next frame
        }
        // A quarter of a second is a quarter turn. One more second adds a full turn and shows the
        // same 90.
        run(0.25f);
        EXPECT_NEAR(yaw(), 90, 0.05);
        run(1.0f);
        EXPECT_NEAR(yaw(), 90, 0.05) << "one full turn per second, without end";
        // The loop spawns a second object, so the first is removed to keep it from turning on in
        // the same world.
        zel::destroy(obj);
    }
}

TEST_F(MotionTest, SpinAboutZTurnsNegativeAndIgnoresThePause) {
    spawn<Roata1AnimationZ2>([](Roata1AnimationZ2& r) {
        // With a duration of 2, half a second gives -90 and two seconds bring it back to 0. A
        // pause of 5 would still hold it at 0 at the last sample if it were used.
        r.m_pause = 5;
        r.m_duration = 2;
    });
    run(0.5f);
    EXPECT_NEAR(z(), -90, 0.05);
    run(1.5f);
    EXPECT_NEAR(z(), 0, 0.05);
    run(0.5f);
    EXPECT_NEAR(z(), -90, 0.05) << "the next turn follows at once";
}

TEST_F(MotionTest, StillRotatorOnlySchedulesItsRoutine) {
    auto* r = spawn<Roata1Animation>([](Roata1Animation& a) { a.m_delay = 1; });
    // The call is pending during the delay and gone once it has run. With no delay nothing is left
    // pending after the starting frame.
    EXPECT_TRUE(r->is_invoking("doEf"));
    run(2);
    EXPECT_FALSE(r->is_invoking("doEf"));
    EXPECT_NEAR(z(), 0, 1e-4);
    auto* now = spawn<Roata1Animation>();
    EXPECT_FALSE(now->is_invoking("doEf"));
}

TEST_F(MotionTest, OneTimeTurnRunsItsStepsOnceAfterItsDelay) {
    spawn<Roata1AnimationZ_a>([](Roata1AnimationZ_a& r) {
        // m_desiner multiplies both steps: 2 * 30 = 60 after the first second, then 2 * -15 takes
        // it to 30, where it stays.
        r.m_delay = 1;
        r.m_desiner = 2;
        r.m_rVal = 30;
        r.m_rrVal = -15;
    });
    run(0.95f);
    EXPECT_NEAR(z(), 0, 1e-4);
    run(0.05f);
    run(1);
    EXPECT_NEAR(z(), 60, 0.05);
    run(1);
    EXPECT_NEAR(z(), 30, 0.05);
    run(3);
    EXPECT_NEAR(z(), 30, 0.05);
}

TEST_F(MotionTest, RotatorsStopWithTheirObject) {
    auto* r = spawn<Roata1AnimationZ2>();
    run(0.2f);
    ASSERT_TRUE(r->sequence().valid());
    // The handle is copied before the destroy, as the component must not be read afterwards.
    zel::Sequence seq = r->sequence();
    zel::destroy(obj);
    run(0.1f);
    EXPECT_FALSE(seq.valid());
}

TEST_F(MotionTest, FollowerKeepsItsOffsetAndNeverTurns) {
    auto* target = zel::GameObject::create("rig");
    target->transform().set_position({0, 1, 5});
    auto* flow = spawn<CameraFlow>([&](CameraFlow& f) {
        f.target.reset(target);
        f.transform().set_position({0, 3, -2});
        f.transform().set_local_euler_angles({15, 0, 0});
    });
    // The offset is target minus follower: (0, 1, 5) - (0, 3, -2) = (0, -2, 7). After the target
    // moves to z 25, the follower belongs at 25 - 7 = 18.
    EXPECT_EQ(flow->offset, zel::Vec3(0, -2, 7));
    const zel::Quat rot = obj->transform().rotation();

    target->transform().translate({0, 0, 20}, zel::Space::World);
    target->transform().set_local_euler_angles({0, 0, 70});
    world->frame(kDt);
    EXPECT_NEAR(obj->transform().position().z, 18, 1e-4);
    EXPECT_NEAR(obj->transform().position().y, 3, 1e-4);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(obj->transform().rotation(), rot)), 1, 1e-5);

    zel::destroy(target);
    world->frame(kDt);  // a lost target leaves the follower where it is
    EXPECT_NEAR(obj->transform().position().z, 18, 1e-4);
}

}  // namespace
