// The platform pieces the effects stand on: skeletons, curves, damped moves,
// immediate labels and raycast filters.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/curve.h"
#include "platform/math.h"
#include "platform/scene/skeleton.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/ui.h"
#include "platform/world.h"

using namespace zel;

namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// An arm: a root bone at (10, 0), a forearm 20 along it, a 4 x 2 hand
// picture centred on the forearm's tip.
Skeleton arm() {
    Skeleton s;
    s.bones.push_back({.name = "root", .x = 10});
    s.bones.push_back({.name = "fore", .parent = 0, .x = 20});
    auto hand = std::make_shared<RegionAttachment>("hand");
    hand->width = 4, hand->height = 2;
    hand->renderer_object = std::make_shared<AtlasRegion>();
    hand->set_uvs(0, 1, 1, 0, false);
    hand->update_offset();
    s.slots.push_back({.name = "hand", .bone = 1, .attachment = hand});
    SkeletonAnimationClip wave{"wave", 2, {}};
    // Keys of bone 0: it turns from 0 to 90 degrees at 1 s and back at 2 s. The zeros between time
    // and angle leave the root at its x of 10, so they count from the pose it was built with.
    wave.timelines.push_back({0, {{0, 0, 0, 0}, {1, 0, 0, 90}, {2, 0, 0, 0}}});
    s.animations.push_back(wave);
    return s;
}

TEST(Skeleton, BonesChainTheirPosesAndSlotsFollowTheirBone) {
    World w;
    auto* anim = GameObject::create("arm")->add_component<SkeletonAnimation>();
    anim->skeleton = arm();
    anim->transform().set_local_position({0, 0, 5});
    anim->skeleton.apply(nullptr, 0);
    auto corners = anim->slot_corners(anim->skeleton.slots[0]);
    ASSERT_TRUE(corners);
    // The hand's centre is at x 10 + 20 = 30 and the corners lie 2 across and 1 up or down from
    // it; z comes from the object's transform.
    expectNear((*corners)[0], {28, -1, 5});  // bottom left of the hand at x 30
    expectNear((*corners)[2], {32, 1, 5});

    // Half way through the wave the root has turned 90 degrees: the forearm
    // points up from (10, 0).
    ASSERT_TRUE(anim->set_animation("wave", true));
    for (int i = 0; i < 4; ++i) w.frame(0.25f);
    EXPECT_NEAR(anim->animation_time(), 1, 1e-5);
    corners = anim->slot_corners(anim->skeleton.slots[0]);
    // The corner lies at (-2, -1) from the hand's centre. A quarter turn makes that (1, -2), and
    // the centre is now at (10, 20), which gives (11, 18).
    expectNear((*corners)[0], {11, 18, 5});  // the hand turned with it
    // A looping clip wraps round.
    for (int i = 0; i < 5; ++i) w.frame(0.25f);
    // Nine frames of 0.25 s make 2.25 s; taking off the clip's length of 2 s leaves 0.25.
    EXPECT_NEAR(anim->animation_time(), 0.25f, 1e-5);
    EXPECT_FALSE(anim->set_animation("run", true));
}

TEST(Skeleton, RegionOffsetsTurnAndScaleAboutTheAttachmentCentre) {
    RegionAttachment r("r");
    r.width = 10, r.height = 4, r.x = 5, r.y = 0, r.rotation = 90, r.scale_x = 2;
    // Scale comes before the turn: the bottom left corner (-10, -2) turns to (2, -10), and adding
    // the position (5, 0) gives (7, -10). In the other order the picture would be 8 wide and 10
    // tall.
    r.update_offset();
    // 20 x 4 turned a quarter: 4 wide, 20 tall, centred at (5, 0).
    EXPECT_NEAR(r.offset()[0], 7, 1e-4);    // bottom left, x
    EXPECT_NEAR(r.offset()[1], -10, 1e-4);  // bottom left, y
    EXPECT_NEAR(r.offset()[4], 3, 1e-4);    // top right, x
    EXPECT_NEAR(r.offset()[5], 10, 1e-4);
    r.set_uvs(0.25f, 0.5f, 0.75f, 1, true);
    EXPECT_EQ(r.uvs[0], 0.75f);  // a rotated region starts from the far corner
}

TEST(Skeleton, ColourAlphaFadesTheWholeFigure) {
    World w;
    auto* anim = GameObject::create("arm")->add_component<SkeletonAnimation>();
    anim->set_alpha(0.25f);
    EXPECT_EQ(anim->skeleton.color.a, 0.25f);
    EXPECT_EQ(anim->alpha(), 0.25f);
}

TEST(AnimationCurve, HermiteBetweenKeysFlatOutside) {
    // The middle key comes last in the list, so the curve has to order its keys by time:
    // last_time() is 1, not 0.5.
    const AnimationCurve bump({{0, 0, 0, 0}, {1, 0, 0, 0}, {0.5f, 1, 0, 0}});
    EXPECT_EQ(bump.last_time(), 1);
    EXPECT_FLOAT_EQ(bump.evaluate(-1), 0);
    EXPECT_FLOAT_EQ(bump.evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(bump.evaluate(0.25f), 0.5f);  // zero tangents: smoothstep
    // A quarter of the way from 0 to 0.5: 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(bump.evaluate(0.125f), 0.15625f, 1e-6);
    EXPECT_FLOAT_EQ(bump.evaluate(2), 0);
    // Tangents equal to the slope between the keys make the cubic a straight line.
    const AnimationCurve ramp({{0, 0, 1, 1}, {1, 1, 1, 1}});
    EXPECT_NEAR(ramp.evaluate(0.3f), 0.3f, 1e-6);
    EXPECT_EQ(AnimationCurve().evaluate(3), 0);
}

TEST(SmoothDamp, ReachesTheTargetWithoutOvershootInAboutItsTime) {
    for (float target : {0.0f, 1000.0f}) {
        float v = 0, x = 500;
        float prev = x;
        for (int i = 0; i < 600; ++i) {
            x = smooth_damp(x, target, v, 0.5f, 1.0f / 60);
            // x starts at 500, between the two targets, so one run climbs and the other falls; no
            // step may turn back or pass the target.
            EXPECT_TRUE(target > 500 ? x >= prev && x <= target : x <= prev && x >= target);
            prev = x;
            if (i == 60) { EXPECT_NEAR(x, target, 500 * 0.45f); }  // most of the way after 1 s
        }
        EXPECT_NEAR(x, target, 1e-3);
    }
}

TEST(ImmediateGui, LabelsLastOneFrame) {
    World w;
    // Asked for before frame() starts, this label is gone when the frame ends, while one asked for
    // in update() stays readable until the next frame drops it.
    gui_label(w, {1, 2, 3, 4}, "between frames");
    w.frame(0.016f);
    EXPECT_TRUE(immediate_gui(w).labels().empty());

    struct Asker : Component {
        int left = 2;
        void update() override {
            if (left-- > 0) gui_label(world(), {10, 10, 100, 20}, "hello", {.font_size = 20});
        }
    };
    GameObject::create("asker")->add_component<Asker>();
    w.frame(0.016f);
    ASSERT_EQ(immediate_gui(w).labels().size(), 1u);
    EXPECT_EQ(immediate_gui(w).labels()[0].style.font_size, 20);
    w.frame(0.016f);
    EXPECT_EQ(immediate_gui(w).labels().size(), 1u);
    w.frame(0.016f);
    EXPECT_TRUE(immediate_gui(w).labels().empty());
}

struct LeftHalfOnly : Component, RaycastFilter {
    bool is_raycast_location_valid(Vec2 screen) const override { return screen.x < 640; }
};

TEST(RaycastFilter, TurnsAwayHitsWhereItSaysAndNowhereWhenDisabled) {
    World w;
    UiSystem::install(w);
    auto* canvas = GameObject::create("Canvas");
    canvas->add_component<Canvas>();
    auto* under = GameObject::create("under", &canvas->transform());
    ensure_rect_transform(under)->size_delta = {1280, 720};
    under->add_component<Image>();
    auto* over = GameObject::create("over", &canvas->transform());
    ensure_rect_transform(over)->size_delta = {1280, 720};
    over->add_component<Image>();
    auto* filter = over->add_component<LeftHalfOnly>();
    // The later sibling lies on top, and left of x 640 its filter agrees. At x 1000 the filter
    // refuses and the search goes on to the image below.
    EXPECT_EQ(UiSystem::raycast(w, {100, 100})->game_object(), over);
    EXPECT_EQ(UiSystem::raycast(w, {1000, 100})->game_object(), under);
    filter->set_enabled(false);
    EXPECT_EQ(UiSystem::raycast(w, {1000, 100})->game_object(), over);
}

}  // namespace
