// Drawing between fixed steps: the drawn pose blends the last two step poses,
// changes made outside the steps show at once, and the simulation never sees
// the blend.
#include <gtest/gtest.h>

#include "platform/interpolation.h"
#include "platform/world.h"

using namespace zel;

namespace {

// One unit along z and 10 degrees about z on every fixed step.
struct Stepper : Component {
    void fixed_update() override {
        transform().translate({0, 0, 1});
        transform().rotate(Vec3{0, 0, 10});
    }
};

struct Fixture {
    World w;
    GameObject* go = GameObject::create("moving");
    Interpolation* blend = go->add_component<Interpolation>();
    Fixture() { go->add_component<Stepper>(); }

    float drawn_z() {
        DrawPoses drawn(w);
        return go->transform().position().z;
    }
    float drawn_turn() {
        DrawPoses drawn(w);
        return go->transform().local_euler_angles().z;
    }
};

}  // namespace

TEST(Interpolation, DrawnPoseBlendsTheLastTwoStepsByTheTimePastTheLast) {
    Fixture f;
    f.w.frame(0.02f);  // one step: z 1, turn 10
    f.w.frame(0.02f);  // two steps in: z 2, turn 20
    struct Case {
        float dt;
        float z, turn;  // drawn
    };
    // Each frame below adds to the clock; the simulated pose moves only on whole steps.
    for (const Case& c : {Case{0.005f, 1.25f, 12.5f}, Case{0.01f, 1.75f, 17.5f}, Case{0.01f, 2.25f, 22.5f}}) {
        f.w.frame(c.dt);
        EXPECT_NEAR(f.drawn_z(), c.z, 1e-4f);
        EXPECT_NEAR(f.drawn_turn(), c.turn, 1e-3f);
    }
    // Outside the scope the transform holds the simulated pose, exactly.
    EXPECT_FLOAT_EQ(f.go->transform().position().z, 3.0f);
}

TEST(Interpolation, ChangesOutsideTheStepsShowAtOnceAndTeleportSkipsTheGlide) {
    Fixture f;
    f.w.frame(0.02f);
    f.w.frame(0.01f);  // half a step past z 1
    ASSERT_NEAR(f.drawn_z(), 0.5f, 1e-4f);

    // A move made in a frame, as a drag's turn is, is added to the blend as it is.
    f.go->transform().translate({0, 0, 100}, Space::World);
    EXPECT_NEAR(f.drawn_z(), 100.5f, 1e-4f);

    // A jump inside a step would glide; teleport() draws it where it is.
    f.blend->teleport();
    EXPECT_NEAR(f.drawn_z(), 101.0f, 1e-4f);
}

TEST(Interpolation, StillObjectsAndDisabledBlendsDrawAsSimulated) {
    Fixture f;
    f.w.frame(0.03f);
    f.blend->set_enabled(false);
    EXPECT_FLOAT_EQ(f.drawn_z(), f.go->transform().position().z);

    // Switched on again it starts from where it is, not from a stale step.
    f.blend->set_enabled(true);
    EXPECT_FLOAT_EQ(f.drawn_z(), f.go->transform().position().z);

    // A world without any interpolated object draws without a blend at all.
    World empty;
    auto* still = GameObject::create("still");
    empty.frame(0.01f);
    DrawPoses drawn(empty);
    EXPECT_EQ(still->transform().position(), Vec3(0, 0, 0));
}
