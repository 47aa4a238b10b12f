/*
 * Tests the tween engine by stepping a world through fixed frames and comparing positions, colours
 * and callback order with values worked out by hand. A tween or sequence is created through the
 * world's Tweens object, configured by chained calls, and then driven by each frame until it
 * completes, is killed or loses its target. The handles do not keep a tween going; after its end
 * they simply turn invalid, and the live count shows whether anything is left behind. Most tests
 * choose linear easing so that the expected value is a plain fraction of the way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/tween.h"
#include "platform/world.h"

using namespace zel;

namespace {

// A colour holder, as interface images and texts are.
struct Swatch : Component, ColorTarget {
    // Four different channels, so a change to the wrong one shows up.
    Color c{0.2f, 0.4f, 0.6f, 1.0f};
    Color get_color() const override { return c; }
    void set_color(const Color& v) override { c = v; }
};

// Not a component, so it has no game object to die with; its lifetime is that of the shared
// pointer that holds it.
struct PlainSwatch : ColorTarget {
    Color c{1, 1, 1, 1};
    Color get_color() const override { return c; }
    void set_color(const Color& v) override { c = v; }
};

// Makes a tween from inside update(), as game components do.
struct Starter : Component {
    std::function<void()> fn;
    void update() override {
        // Cleared after the call, so the tween is made in one frame only.
        if (fn) { fn(); fn = nullptr; }
    }
};

float z_angle(const Transform& t) { return t.local_euler_angles().z; }

// Angles compared on the circle.
float angle_gap(float a, float b) {
    // The difference is reduced to one turn, then the shorter way round is taken: 350 and 10
    // differ by 340, which gives 20.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

class Tweening : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared. The world has to exist before its
    // tweens are looked up and before an object is created.
    World w;
    Tweens& tw = tweens(w);
    GameObject* obj = GameObject::create("obj");
    Transform& t = obj->transform();

    void run(float seconds, float dt = 0.02f) {
        // Rounded, not cut off: 0.48 / 0.02 may come out just under 24 in floating point, and
        // truncation would lose a frame.
        int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) w.frame(dt);
    }
};

}  // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAllEases) {
        EXPECT_NEAR(ease(e, 0), 0, 1e-5f) << static_cast<int>(e);
        EXPECT_NEAR(ease(e, 1), 1, 1e-5f) << static_cast<int>(e);
        // Input outside 0 to 1 is clamped, also for curves that overshoot in between.
        EXPECT_NEAR(ease(e, -3), 0, 1e-5f) << static_cast<int>(e);
        EXPECT_NEAR(ease(e, 7), 1, 1e-5f) << static_cast<int>(e);
    }
    struct Mid {
        Ease e;
        float t, value;
    };
    // Values from the formulas: out-quad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and in-out sine at 0.25
    // is (1 - cos 45) / 2 = 0.1464466.
    const Mid mids[] = {
        {Ease::Linear, 0.3f, 0.3f},   {Ease::OutQuad, 0.5f, 0.75f},  {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Mid& m : mids) EXPECT_NEAR(ease(m.e, m.t), m.value, 1e-5f) << static_cast<int>(m.e);
    EXPECT_GT(ease(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(Tweening, AMoveTakesItsDurationWithTheDefaultEaseAndCompletesOnce) {
    int completed = 0;
    Tween tween = tw.move_local_x(t, 200, 1).on_complete([&] { ++completed; });
    run(0.5f);
    EXPECT_NEAR(t.local_position().x, 150, 1e-3f);  // out-quad: three quarters at half time
    EXPECT_TRUE(tween.is_playing());
    // 0.98 s in all, one frame short of the end, so completion may not have been reported yet.
    run(0.48f);
    EXPECT_EQ(completed, 0);
    run(0.02f);
    EXPECT_FLOAT_EQ(t.local_position().x, 200);
    EXPECT_EQ(completed, 1);
    // A finished tween is released, so its handle no longer refers to anything.
    EXPECT_FALSE(tween.valid());
    run(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tw.live_count(), 0u);
}

TEST_F(Tweening, TimeStartsWhenTheTweenIsMade) {
    // Made between frames: the next frame counts whole.
    tw.move_local_x(t, 100, 1).ease(Ease::Linear);
    w.frame(0.25f);
    EXPECT_NEAR(t.local_position().x, 25, 1e-3f);

    // Made during a frame's update: that frame's time is already gone.
    GameObject* other = GameObject::create("other");
    other->add_component<Starter>()->fn = [&] { tw.move_local_y(other->transform(), 100, 1).ease(Ease::Linear); };
    // The tween is made inside this frame's update, so the frame must not move it; the next one
    // counts in full.
    w.frame(0.25f);
    EXPECT_FLOAT_EQ(other->transform().local_position().y, 0);
    w.frame(0.25f);
    EXPECT_NEAR(other->transform().local_position().y, 25, 1e-3f);
}

TEST_F(Tweening, ADelayedTweenReadsItsStartWhenTheDelayEnds) {
    tw.move_local(t, {10, 0, 0}, 1).delay(0.5f).ease(Ease::Linear);
    run(0.3f);
    EXPECT_EQ(t.local_position(), Vec3(0));
    t.set_local_position({4, 0, 0});  // moved while waiting
    run(0.2f);
    run(0.5f);
    // The start was read as 4 when the delay ended, so half way to 10 is 7. A start read at
    // creation would give 5.
    EXPECT_NEAR(t.local_position().x, 7, 1e-3f);
    run(0.5f);
    EXPECT_NEAR(t.local_position().x, 10, 1e-4f);
}

TEST_F(Tweening, EndlessSequenceOfTwoMovesRestartsFromItsFirstStart) {
    // The finger hint: to x = 200 in 1 s, then to -200 in 1 s, for ever.
    tw.sequence()
        .append(tw.move_local_x(t, 200, 1).ease(Ease::Linear))
        .append(tw.move_local_x(t, -200, 1).ease(Ease::Linear))
        .loops(-1);
    struct At {
        float time, x;
    };
    // At 2 s a loop ends and the next one begins at its start (x = 0).
    const At marks[] = {{0.5f, 100}, {1.0f, 200}, {1.5f, 0}, {1.9f, -160}, {2.5f, 100}, {3.5f, 0}, {9.5f, 0}};
    float now = 0;
    for (const At& m : marks) {
        // The marks are times from the start, so only the difference is run.
        run(m.time - now);
        now = m.time;
        EXPECT_NEAR(t.local_position().x, m.x, 1e-2f) << "at " << m.time;
    }
    // The two moves belong to the sequence and are not counted on their own.
    EXPECT_EQ(tw.live_count(), 1u);
}

TEST_F(Tweening, SequencePlacesAppendJoinInsertAndCallbacksInOrder) {
    std::vector<std::string> calls;
    Swatch* text = obj->add_component<Swatch>();
    // The floating score: a rise and a fade that both begin at 0.2 s.
    Sequence s = tw.sequence(obj);
    s.insert(0.2f, tw.move_local_y(t, 50, 1).ease(Ease::Linear))
        .insert(0.2f, tw.fade(*text, 0, 1).ease(Ease::Linear))
        .append_callback([&] { calls.push_back("end"); })
        .insert_callback(0.1f, [&] { calls.push_back("early"); });
    // The inserted items end at 0.2 + 1 = 1.2, and the appended callback sits there. The callback
    // inserted at 0.1 does not lengthen the sequence, and it runs first although it was added
    // last.
    EXPECT_FLOAT_EQ(s.duration(), 1.2f);
    run(0.2f);
    EXPECT_EQ(calls, std::vector<std::string>{"early"});
    EXPECT_FLOAT_EQ(t.local_position().y, 0);
    run(0.5f);
    EXPECT_NEAR(t.local_position().y, 25, 1e-3f);
    EXPECT_NEAR(text->c.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(text->c.r, 0.2f);  // a fade leaves the colour alone
    run(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "end"}));
    EXPECT_FLOAT_EQ(text->c.a, 0);

    // join starts with the item before it.
    GameObject* b = GameObject::create("b");
    Sequence j = tw.sequence();
    // The joined move starts at 0 with the scale and ends at 0.5. The next append waits for the
    // longer of the two, so it runs from 1 to 2.
    j.append(tw.scale(b->transform(), 2, 1).ease(Ease::Linear))
        .join(tw.move_local_z(b->transform(), 10, 0.5f).ease(Ease::Linear))
        .append(tw.move_local_x(b->transform(), 4, 1).ease(Ease::Linear));
    EXPECT_FLOAT_EQ(j.duration(), 2.0f);
    run(0.5f);
    EXPECT_NEAR(b->transform().local_position().z, 10, 1e-4f);
    EXPECT_NEAR(b->transform().local_scale().x, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(b->transform().local_position().x, 0);
    run(1.0f);
    EXPECT_NEAR(b->transform().local_position().x, 2, 1e-3f);

    // A sequence nests like a tween; the outer one waits for it.
    GameObject* c = GameObject::create("c");
    Sequence inner = tw.sequence();
    inner.append(tw.move_local_x(c->transform(), 1, 0.5f).ease(Ease::Linear))
        .append_callback([&] { calls.push_back("inner"); })
        .loops(2, LoopType::Yoyo);
    Sequence outer = tw.sequence();
    outer.append(inner).append_callback([&] { calls.push_back("outer"); });
    EXPECT_FLOAT_EQ(outer.duration(), 1.0f);
    run(0.74f);
    // The inner sequence is 0.24 s into its backward loop: 1 - 0.24 / 0.5 = 0.52.
    EXPECT_NEAR(c->transform().local_position().x, 0.52f, 1e-3f);
    run(0.3f);
    EXPECT_NEAR(c->transform().local_position().x, 0, 1e-4f);
    // "inner" appears once: its callback runs at the turn after the forward loop and is not
    // repeated on the way back.
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "end", "inner", "outer"}));
}

TEST_F(Tweening, ALongFrameRunsEveryStepOfASequenceInOrder) {
    // The reward pop in one frame of 5 s: each scale starts where the last ended.
    std::vector<float> seen;
    tw.sequence()
        .append(tw.scale(t, {1.35f, 1.35f, 1}, 0.17f))
        .append_callback([&] { seen.push_back(t.local_scale().x); })
        .append(tw.scale(t, {0.9f, 0.9f, 1}, 0.13f))
        .append_callback([&] { seen.push_back(t.local_scale().x); })
        .append(tw.scale(t, {1.15f, 1.15f, 1}, 0.13f))
        .append(tw.scale(t, {1, 1, 1}, 0.17f))
        .append_callback([&] { seen.push_back(t.local_scale().x); });
    // The steps add up to 0.6 s, so this one frame passes all of them. The callbacks must still
    // see each scale at its end, not just the final one.
    w.frame(5);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0], 1.35f);
    EXPECT_FLOAT_EQ(seen[1], 0.9f);
    EXPECT_FLOAT_EQ(seen[2], 1.0f);
    EXPECT_EQ(tw.live_count(), 0u);
}

TEST_F(Tweening, CountedLoopsOfCallbacksAndIntervals) {
    // The revive blink: 11 times hide, wait 0.1 s, show, wait 0.1 s.
    std::string trace;
    int completes = 0, loops_seen = 0;
    Sequence blink = tw.sequence(obj);
    // The sequence hides the very object it was created for, and has to keep running while that
    // object is inactive, or nothing would show it again.
    blink.append_callback([&] { trace += "h"; obj->set_active(false); })
        .append_interval(0.1f)
        .append_callback([&] { trace += "s"; obj->set_active(true); })
        .append_interval(0.1f)
        .loops(11)
        .on_loop([&] { ++loops_seen; })
        .on_complete([&] { ++completes; });
    EXPECT_NEAR(blink.total_duration(), 2.2f, 1e-5f);
    // Loops begin every 0.2 s, so five have started by 0.98 s, each with one hide and one show:
    // ten letters.
    run(0.98f);
    EXPECT_EQ(trace.size(), 10u);
    run(0.02f);  // the sixth loop begins: hidden again at once
    EXPECT_EQ(trace.size(), 11u);
    EXPECT_FALSE(obj->active_self());
    run(1.2f);
    std::string want;
    for (int i = 0; i < 11; ++i) want += "hs";
    EXPECT_EQ(trace, want);
    EXPECT_TRUE(obj->active_self());
    EXPECT_EQ(completes, 1);
    // The last loop is counted too, although it also completes the sequence.
    EXPECT_EQ(loops_seen, 11);
}

TEST_F(Tweening, YoyoLoopsPlayBackEverySecondLoop) {
    t.set_local_scale(Vec3(0));
    Tween s = tw.scale(t, 1, 1).ease(Ease::InQuad).loops(3, LoopType::Yoyo);
    run(0.5f);
    EXPECT_NEAR(t.local_scale().x, 0.25f, 1e-4f);
    run(1.0f);  // 1.5: half way back, mirrored in time
    // Half a second into the backward loop equals 0.5 on the forward curve, and in-quad gives 0.25
    // there.
    EXPECT_NEAR(t.local_scale().x, 0.25f, 1e-4f);
    run(0.5f);
    EXPECT_NEAR(t.local_scale().x, 0, 1e-4f);
    EXPECT_EQ(s.completed_loops(), 2);
    // The third loop runs forward again, so an odd count ends on the target value; an even one
    // would end at the start.
    run(1.0f);
    EXPECT_FLOAT_EQ(t.local_scale().x, 1);
    EXPECT_FALSE(s.valid());
}

TEST_F(Tweening, RelativeTurnsAddAnyAngleAboutTheObjectsOwnAxes) {
    // The prize wheel: 45 * 3 + 4320 degrees over 5 s, in-out sine.
    tw.rotate_local_by(t, {0, 0, 45 * 3 + 4320}, 5).ease(Ease::InOutSine);
    run(2.5f);
    // Half of 4455 degrees is 2227.5, six full turns and 67.5. Interpolating between two
    // orientations would lose the full turns.
    EXPECT_LT(angle_gap(z_angle(t), std::fmod(2227.5f, 360.0f)), 0.05f);
    run(2.5f);
    // 4455 is twelve full turns and 135 degrees.
    EXPECT_LT(angle_gap(z_angle(t), 135), 0.01f);

    // The swinging obstacle: +50, -50, -50, +50 about z, a second each, for ever.
    GameObject* swing = GameObject::create("swing");
    Transform& st = swing->transform();
    st.set_local_euler_angles({0, 0, 90});
    Vec3 v{0, 0, 50};
    tw.sequence()
        .append(tw.rotate_local_by(st, v, 1).ease(Ease::Linear))
        .append(tw.rotate_local_by(st, -v, 1).ease(Ease::Linear))
        .append(tw.rotate_local_by(st, -v, 1).ease(Ease::Linear))
        .append(tw.rotate_local_by(st, v, 1).ease(Ease::Linear))
        .loops(-1);
    // The angle after each second, starting from 90. The four turns cancel out, so the second loop
    // repeats the first without drift.
    const float expect[] = {140, 90, 40, 90, 140, 90};
    for (float e : expect) {
        run(1);
        EXPECT_LT(angle_gap(z_angle(st), e), 0.01f);
    }

    // Absolute turns go the short way round.
    GameObject* dial = GameObject::create("dial");
    dial->transform().set_local_euler_angles({0, 0, 350});
    tw.rotate_local(dial->transform(), {0, 0, 10}, 1).ease(Ease::Linear);
    run(0.5f);
    // Half way from 350 to 10 is 0 by the short way; the long way would pass through 180.
    EXPECT_LT(angle_gap(z_angle(dial->transform()), 0), 0.01f);
}

TEST_F(Tweening, TweensDieWithTheirTargetOrTheirLinkWithoutCompleting) {
    int completes = 0;
    auto done = [&] { ++completes; };
    GameObject* a = GameObject::create("a");
    GameObject* b = GameObject::create("b");
    GameObject* owner = GameObject::create("owner");
    Swatch* sw = b->add_component<Swatch>();
    float value = 0;
    Tween on_a = tw.move_local_x(a->transform(), 10, 1).on_complete(done);
    Tween fade_b = tw.fade(*sw, 0, 1).on_complete(done);
    // There is no target here, so only the link to owner can end this tween early.
    Tween linked = tw.from_to(nullptr, 0, 1, 1, [&](float v) { value = v; }).link(owner).on_complete(done);
    Sequence seq = tw.sequence();
    seq.append(tw.scale(obj->transform(), 3, 1)).append(tw.move_local_y(a->transform(), 5, 1)).on_complete(done);
    int calls = 0;
    Tween later = tw.delayed_call(owner, 0.5f, [&] { ++calls; });
    run(0.2f);
    // Four separate tweens and calls plus the sequence; the two tweens inside it do not count.
    EXPECT_EQ(tw.live_count(), 5u);

    destroy(a);  // kills on_a and the sequence that holds a move of a
    // Only the component is destroyed. Its object b lives on, and the fade must stop all the same.
    destroy(sw);
    destroy(owner);
    run(1.5f);
    EXPECT_FALSE(on_a.valid());
    EXPECT_FALSE(fade_b.valid());
    EXPECT_FALSE(linked.valid());
    // The whole sequence ends, although obj, the target of its first item, still exists.
    EXPECT_FALSE(seq.valid());
    EXPECT_FALSE(later.valid());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(calls, 0);
    // The last value came at 0.2 s, where out-quad gives 1 - 0.8 * 0.8 = 0.36.
    EXPECT_LT(value, 0.5f);
    EXPECT_EQ(tw.live_count(), 0u);
}

TEST_F(Tweening, SharedColourTargetsAreHeldWeakly) {
    auto material = std::make_shared<PlainSwatch>();
    Tween c = tw.color(std::static_pointer_cast<ColorTarget>(material), Color(1, 0, 0, 0.5f), 1).ease(Ease::Linear);
    run(0.5f);
    EXPECT_NEAR(material->c.g, 0.5f, 1e-4f);
    EXPECT_NEAR(material->c.a, 0.75f, 1e-4f);
    // This drops the last owner. A tween that held the target strongly would keep it alive and go
    // on playing.
    material.reset();
    run(0.1f);
    EXPECT_FALSE(c.valid());
    EXPECT_EQ(tw.live_count(), 0u);
}

TEST_F(Tweening, KillStopsWhereItIsOrCompletesFirst) {
    int completes = 0;
    Tween a = tw.move_local_x(t, 10, 1).ease(Ease::Linear).on_complete([&] { ++completes; });
    run(0.5f);
    a.kill();
    run(1);
    EXPECT_NEAR(t.local_position().x, 5, 1e-3f);
    EXPECT_EQ(completes, 0);

    Tween b = tw.move_local_y(t, 10, 1).on_complete([&] { ++completes; });
    run(0.2f);
    // With true, the tween jumps to its end value and runs its completion callback before it goes.
    b.kill(true);
    EXPECT_FLOAT_EQ(t.local_position().y, 10);
    EXPECT_EQ(completes, 1);

    tw.move_local_z(t, 10, 1);
    tw.sequence().append(tw.scale(t, 2, 1));
    tw.fade(*obj->add_component<Swatch>(), 0, 1);
    GameObject* other = GameObject::create("other");
    tw.scale(other->transform(), 2, 1);
    // The two are the move on obj's transform and the sequence that holds a scale of it. The
    // swatch's fade and the other object's scale remain.
    EXPECT_EQ(tw.kill(obj), 2);  // the swatch is a component, not obj itself
    EXPECT_EQ(tw.live_count(), 2u);
    tw.kill_all();
    EXPECT_EQ(tw.live_count(), 0u);
}

TEST_F(Tweening, UnscaledTweensIgnoreTheTimeScale) {
    float scaled = 0, real = 0;
    tw.from_to(nullptr, 0, 1, 1, [&](float v) { scaled = v; }).ease(Ease::Linear);
    tw.from_to(nullptr, 0, 1, 1, [&](float v) { real = v; }).ease(Ease::Linear).unscaled();
    // Game time stands still, yet run() still passes real frame lengths, and only the unscaled
    // tween uses them.
    w.clock().time_scale = 0;
    run(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
}

TEST_F(Tweening, ZeroDurationAppliesAtTheFirstUpdate) {
    Swatch* mask = obj->add_component<Swatch>();
    bool done = false;
    tw.fade(*mask, 0, 0).on_complete([&] { done = true; });
    // Any step, however short, finishes a tween without duration, and progress must not be
    // computed by dividing by that zero.
    w.frame(0.001f);
    EXPECT_FLOAT_EQ(mask->c.a, 0);
    EXPECT_TRUE(done);
}

TEST_F(Tweening, SequencesRefuseItemsTheyCannotTake) {
    log::Capture capture;
    Tween started = tw.move_local_x(t, 5, 1);
    run(0.1f);
    Sequence s = tw.sequence();
    s.append(started);
    // A refused item adds no time, so the duration shows whether the sequence took it.
    EXPECT_FLOAT_EQ(s.duration(), 0);
    Tween once = tw.scale(t, 2, 1);
    s.append(once);
    Sequence other = tw.sequence();
    other.append(once);  // already in s
    EXPECT_FLOAT_EQ(other.duration(), 0);
    // An endless item would keep the sequence from ever ending, so one play of 0.5 s is counted: 1
    // + 0.5 = 1.5.
    Tween endless = tw.move_local_y(t, 1, 0.5f).loops(-1);
    s.append(endless);  // plays once inside
    EXPECT_FLOAT_EQ(s.duration(), 1.5f);
    run(0.1f);
    s.append(tw.scale(t, 3, 1));  // s has started
    EXPECT_FLOAT_EQ(s.duration(), 1.5f);
    // The three refusals are a tween already started, one that belongs to another sequence, and an
    // item for a sequence already running.
    EXPECT_GE(capture.count(log::Level::Error), 3);
}
