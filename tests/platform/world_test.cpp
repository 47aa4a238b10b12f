/*
 * Drives a World by hand, mostly by creating objects, calling frame(dt) to let time pass, and
 * comparing what the callbacks recorded with the expected order or count. GameObject::create takes
 * no world and puts the object in the current one, so a test constructs its World before its first
 * object. Destruction asked for with destroy() takes effect at the end of a frame, so several
 * tests step once more before they look. The later tests check transform maths against
 * independently computed results, and the random generator for repeatability and range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/world.h"

using namespace zel;

namespace {

// Records every callback it receives, in order, into a shared journal.
struct Probe : Component {
    // Not owned. It must stay valid until on_destroy has run, since that callback writes here too.
    std::vector<std::string>* journal;
    std::string id;
    Probe(std::vector<std::string>* j, std::string i) : journal(j), id(std::move(i)) {}
    // Entries read "id:what", such as "p:awake", so several probes can share one journal and still
    // be told apart.
    void note(const char* what) { journal->push_back(id + ":" + what); }
    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixed_update() override { note("fixed"); }
    void late_update() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
};

struct Counter : Component {
    int updates = 0, fixed = 0;
    void update() override { ++updates; }
    void fixed_update() override { ++fixed; }
};

// Keeps the entries of one probe and strips the prefix: for id "p", "p:awake" starts with "p:" and
// becomes "awake" (substr from 1 + 1), while another id's entries are dropped.
std::vector<std::string> only(const std::vector<std::string>& j, const std::string& id) {
    std::vector<std::string> out;
    for (auto& s : j)
        if (s.rfind(id + ":", 0) == 0) out.push_back(s.substr(id.size() + 1));
    return out;
}

}  // namespace

// The journal is declared before the world: the world destroys what is
// left in it, and those probes still write their "destroy".
TEST(World, ComponentLifecycleRunsInEngineOrder) {
    std::vector<std::string> j;
    World w;
    auto* go = GameObject::create("a");
    go->add_component<Probe>(&j, "p");
    w.frame(0.02f);
    destroy(go);
    // The object can still be read here, because destroy() only marks it. The next frame runs its
    // callbacks a last time before disable and destroy.
    EXPECT_EQ(go->transform().child_count(), 0u);
    w.frame(0.02f);
    using V = std::vector<std::string>;
    // Each frame of 0.02 s is worth exactly one fixed step, hence one "fixed" before each
    // "update". "start" comes once, ahead of the first step.
    EXPECT_EQ(only(j, "p"), (V{"awake", "enable", "start", "fixed", "update", "late", "fixed", "update", "late",
                               "disable", "destroy"}));
}

TEST(World, HiddenObjectsGetNoCallbacksAndAwakeWaitsForFirstShow) {
    std::vector<std::string> j;
    World w;
    auto* parent = GameObject::create("parent");
    auto* child = GameObject::create("child", &parent->transform());
    // Hidden before the probe is added, so add_component has no active object to wake.
    parent->set_active(false);
    child->add_component<Probe>(&j, "c");
    w.frame(0.016f);
    EXPECT_TRUE(j.empty());
    parent->set_active(true);
    w.frame(0.016f);
    using V = std::vector<std::string>;
    // One "fixed" from two frames: the hidden frame's 0.016 s still counts, and 0.032 s holds one
    // step of 0.02 s.
    EXPECT_EQ(only(j, "c"), (V{"awake", "enable", "start", "fixed", "update", "late"}));
    j.clear();
    // No frame follows: "disable" has to arrive from within set_active itself.
    child->set_active(false);
    EXPECT_EQ(only(j, "c"), (V{"disable"}));
    EXPECT_FALSE(child->active_in_hierarchy());
}

TEST(World, RefsReadNullOnlyAfterDeferredDestruction) {
    World w;
    auto* go = GameObject::create("victim");
    auto* c = go->add_component<Counter>();
    Ref<GameObject> rg(go);
    Ref<Counter> rc(c);
    destroy(go);
    EXPECT_TRUE(rg);  // still there until the frame ends
    w.frame(0.016f);
    // From here the raw pointers go and c dangle, so only the Refs may be asked.
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rc);
    EXPECT_EQ(w.find("victim"), nullptr);
}

// Components with nothing to do in a step are passed by from then on; the
// ones with work keep every call, also after being switched off and on, and
// the counts still see every live component.
TEST(World, StepsReachEveryComponentThatHasThemAndNoOther) {
    struct LateOnly : Component {
        int late = 0;
        void late_update() override { ++late; }
    };
    struct Idle : Component {};
    World w;
    auto* go = GameObject::create("go");
    auto* late = go->add_component<LateOnly>();
    auto* counter = go->add_component<Counter>();
    for (int i = 0; i < 20; ++i) go->add_component<Idle>();
    for (int i = 0; i < 30; ++i) w.frame(1.0f / 60.0f);
    EXPECT_EQ(late->late, 30);
    EXPECT_EQ(counter->updates, 30);
    // 1 LateOnly + 1 Counter + 20 Idle = 22. The idle ones count although they override no step.
    EXPECT_EQ(w.counts().live_components, 22u);

    go->set_active(false);
    // This hidden frame must add nothing, which is why the totals below are 30 + 30 = 60 and not
    // 61.
    w.frame(1.0f / 60.0f);
    EXPECT_EQ(w.counts().live_components, 0u);
    go->set_active(true);
    late->set_enabled(false);
    late->set_enabled(true);
    for (int i = 0; i < 30; ++i) w.frame(1.0f / 60.0f);
    EXPECT_EQ(late->late, 60);
    EXPECT_EQ(counter->updates, 60);
    EXPECT_EQ(w.counts().live_components, 22u);
}

// The newest world alive is the current one, whatever order worlds end in:
// one that has ended is never current.
TEST(World, TheCurrentWorldIsTheNewestAliveWhateverOrderWorldsEndIn) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    EXPECT_EQ(World::current(), b.get());
    a.reset();  // not the current one: nothing changes
    EXPECT_EQ(World::current(), b.get());
    b.reset();
    EXPECT_EQ(World::current(), nullptr);

    a = std::make_unique<World>();
    b = std::make_unique<World>();
    auto c = std::make_unique<World>();
    // b ends from the middle while c is current. When c ends in turn, the current world has to
    // fall back past b to a.
    b.reset();
    c.reset();
    EXPECT_EQ(World::current(), a.get());
    EXPECT_NE(GameObject::create("lands in a"), nullptr);
    EXPECT_NE(a->find("lands in a"), nullptr);
}

TEST(World, FixedStepsComeFromAnAccumulator) {
    World w;
    auto* c = GameObject::create("c")->add_component<Counter>();
    for (int i = 0; i < 60; ++i) w.frame(1.0f / 60.0f);  // one second
    EXPECT_EQ(c->updates, 60);
    // 60 frames against 50 fixed steps in the same second: the step is 0.02 s, independent of the
    // frame length.
    EXPECT_EQ(c->fixed, 50);
    EXPECT_NEAR(w.clock().time, 1.0, 1e-4);
    // With the scale at 0 the half second reaches only unscaled_time (1.0 + 0.5) and feeds no
    // fixed step.
    w.clock().time_scale = 0;
    w.frame(0.5f);
    EXPECT_EQ(c->fixed, 50);
    EXPECT_NEAR(w.clock().unscaled_time, 1.5, 1e-4);
}

TEST(World, SceneSwitchKeepsOnlySurvivors) {
    SceneRegistry::add("TestA", [](World&) { GameObject::create("fromA"); });
    SceneRegistry::add("TestB", [](World&) { GameObject::create("fromB"); });
    World w;
    ASSERT_TRUE(w.load_scene("TestA"));
    w.frame(0.016f);
    // Created after TestA was loaded, so only dont_destroy_on_load carries it through the switch.
    auto* keeper = GameObject::create("keeper");
    keeper->dont_destroy_on_load();
    Ref<GameObject> a(w.find("fromA"));
    // Guards the later EXPECT_FALSE(a), which would pass for nothing if the object had never been
    // found.
    ASSERT_TRUE(a);
    w.load_scene("TestB");
    w.frame(0.016f);
    EXPECT_EQ(w.scene_name(), "TestB");
    EXPECT_FALSE(a);
    EXPECT_NE(w.find("fromB"), nullptr);
    EXPECT_NE(w.find("keeper"), nullptr);

    // Opened before the failing load, so that the message naming the scene is caught.
    log::Capture cap;
    EXPECT_FALSE(w.load_scene("Nowhere"));
    EXPECT_TRUE(cap.contains("Nowhere"));
    w.frame(0.016f);
    EXPECT_EQ(w.scene_name(), "TestB");
}

TEST(World, DelayedCallsRunOnGameTimeAndEndWithTheirOwner) {
    World w;
    auto* c = GameObject::create("c")->add_component<Counter>();
    int once = 0, repeated = 0;
    c->invoke("once", 0.5f, [&] { ++once; });
    c->invoke_repeating("tick", 0.0f, 0.25f, [&] { ++repeated; });
    for (int i = 0; i < 30; ++i) w.frame(1.0f / 60.0f);  // 0.5 s
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);  // at 0, 0.25 and 0.5
    EXPECT_TRUE(c->is_invoking("tick"));
    c->cancel_invoke("tick");
    EXPECT_FALSE(c->is_invoking("tick"));

    auto* d = GameObject::create("d")->add_component<Counter>();
    int late = 0;
    d->invoke("late", 1.0f, [&] { ++late; });
    // The call is due after 1 s and the loop below runs for 2 s, so it would have fired had its
    // owner lived.
    destroy(d->game_object());
    for (int i = 0; i < 120; ++i) w.frame(1.0f / 60.0f);
    EXPECT_EQ(late, 0);
    // Nothing is left in any of the three ways a call can end: "once" has fired, "tick" was
    // cancelled, "late" went with its owner.
    EXPECT_EQ(w.counts().delayed_calls, 0u);
}

namespace {
// The vector is held by reference across every wait, so it must outlive the routine.
Routine steps(std::vector<std::string>& out) {
    out.push_back("a");
    co_await next_frame();
    out.push_back("b");
    co_await wait_seconds(0.1f);
    out.push_back("c");
}
Routine outer(std::vector<std::string>& out) {
    out.push_back("outer-start");
    // Suspends the outer routine until steps() has finished, so "outer-end" can only follow "c".
    co_await steps(out);
    out.push_back("outer-end");
}
}  // namespace

TEST(World, RoutinesRunAcrossFramesAndNest) {
    World w;
    auto* c = GameObject::create("c")->add_component<Counter>();
    std::vector<std::string> out;
    c->start_routine(outer(out));
    EXPECT_EQ(out, (std::vector<std::string>{"outer-start", "a"}));  // runs at once to its first wait
    w.frame(0.05f);
    EXPECT_EQ(out.back(), "b");
    // The 0.1 s wait began in the previous frame, and only 0.05 s of it has passed. The third
    // frame completes it, and the outer routine finishes in that same frame.
    w.frame(0.05f);
    EXPECT_EQ(out.back(), "b");
    w.frame(0.05f);
    EXPECT_EQ(out, (std::vector<std::string>{"outer-start", "a", "b", "c", "outer-end"}));
    EXPECT_EQ(w.counts().routines, 0u);
}

TEST(World, RoutinesEndWithTheirOwnerAndCanBeStopped) {
    World w;
    auto* c = GameObject::create("c")->add_component<Counter>();
    int ticks = 0;
    // A lambda coroutine reaches its captures through the closure object, so the closure has to
    // outlive the routines started from it. A temporary would leave them reading a dead object.
    auto forever = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await next_frame();
        }
    };
    int id = c->start_routine(forever());
    w.frame(0.016f);
    w.frame(0.016f);
    // One tick when started, which runs to the first wait, then one for each of the two frames.
    EXPECT_EQ(ticks, 3);
    c->stop_routine(id);
    w.frame(0.016f);
    EXPECT_EQ(ticks, 3);

    c->start_routine(forever());
    destroy(c);
    w.frame(0.016f);
    w.frame(0.016f);
    EXPECT_EQ(ticks, 5);  // one at start, one in the frame the owner died
    EXPECT_EQ(w.counts().routines, 0u);
}

TEST(World, ShutdownDisablesAndDestroysEverything) {
    std::vector<std::string> j;
    {
        World w;
        auto* keep = GameObject::create("keep");
        keep->add_component<Probe>(&j, "k");
        // Surviving scene changes must not spare the object when the world itself ends.
        keep->dont_destroy_on_load();
        w.frame(0.016f);
        j.clear();
    }
    EXPECT_EQ(j, (std::vector<std::string>{"k:disable", "k:destroy"}));
}

TEST(Transform, HierarchyComposesPoses) {
    World w;
    auto* root = GameObject::create("root");
    auto* child = GameObject::create("child", &root->transform());
    root->transform().set_position({10, 0, 0});
    root->transform().set_euler_angles({0, 90, 0});
    child->transform().set_local_position({0, 0, 1});
    // The root's 90 degree turn about y carries the child's local (0, 0, 1) to (1, 0, 0), and
    // adding the root's (10, 0, 0) gives x = 11, z = 0.
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);

    child->transform().set_parent(nullptr);  // keeps its world pose
    EXPECT_NEAR(child->transform().position().x, 11, 1e-4);
    EXPECT_NEAR(child->transform().euler_angles().y, 90, 1e-3);
    EXPECT_EQ(root->transform().find("child"), nullptr);
}

// The matrices are kept between changes: after any mix of moves, turns,
// scalings and new parents, read in any order, every object's world matrix
// is the one its poses give from the root down.
TEST(Transform, KeptMatricesFollowEveryChangeAboveThem) {
    World w;
    std::vector<GameObject*> objs;
    objs.push_back(GameObject::create("o0"));
    // Builds a binary tree: o1 and o2 under o0, o3 and o4 under o1, o5 and o6 under o2.
    for (int i = 1; i < 7; ++i) objs.push_back(GameObject::create("o" + std::to_string(i), &objs[(i - 1) / 2]->transform()));
    // The reference result: collects the chain up to the root, then multiplies translation *
    // rotation * scale from the root down. It reads only local values, never a kept matrix, so a
    // stale one cannot hide in it.
    auto expected = [](const Transform& t) {
        Mat4 m(1.0f);
        std::vector<const Transform*> chain;
        for (const Transform* p = &t; p; p = p->parent()) chain.push_back(p);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Transform& x = **it;
            m = m * glm::scale(glm::translate(Mat4(1.0f), x.local_position()) * glm::mat4_cast(x.local_rotation()),
                               x.local_scale());
        }
        return m;
    };
    // Also true when t is of itself, so the check in case 6 rules out both self-parenting and
    // cycles. At first, o0 cannot go under o3, because the walk o3, o1, o0 meets it.
    auto is_below = [](Transform* t, Transform* of) {
        for (Transform* p = t; p; p = p->parent())
            if (p == of) return true;
        return false;
    };
    // The fixed seed makes a failing step number reproducible.
    Random rng(7);
    for (int step = 0; step < 400; ++step) {
        Transform& t = objs[static_cast<size_t>(rng.index(7))]->transform();
        const Vec3 v{rng.range(-3.0f, 3.0f), rng.range(-3.0f, 3.0f), rng.range(-3.0f, 3.0f)};
        switch (rng.index(7)) {
            case 0: t.set_local_position(v); break;
            case 1: t.set_local_euler_angles(v * 40.0f); break;
            // Each factor lies between 0.5 and 3.5. A zero would flatten an axis and leave the
            // matrix without an inverse.
            case 2: t.set_local_scale(glm::abs(v) + Vec3(0.5f)); break;
            case 3: t.set_position(v); break;
            case 4: t.rotate(v * 20.0f, rng.index(2) ? Space::Self : Space::World); break;
            case 5: t.translate(v, rng.index(2) ? Space::Self : Space::World); break;
            case 6: {
                Transform* p = rng.index(4) == 0 ? nullptr : &objs[static_cast<size_t>(rng.index(7))]->transform();
                if (!p || !is_below(p, &t)) t.set_parent(p, rng.index(2) == 0);
                break;
            }
        }
        // Read some (filling what is kept), then check all.
        for (int k = 0; k < 3; ++k) (void)objs[static_cast<size_t>(rng.index(7))]->transform().world_matrix();
        for (GameObject* o : objs) {
            const Mat4 got = o->transform().world_matrix(), want = expected(o->transform());
            // glm stores columns first, so got[c][r] is column c, row r, and want[3] below is the
            // translation. The tolerance grows with the value: 0.001 at 0, 0.1 at 99.
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    ASSERT_NEAR(got[c][r], want[c][r], 1e-3f * (1.0f + std::fabs(want[c][r])))
                        << o->name() << " after step " << step;
            const Vec3 p = o->transform().position();
            ASSERT_NEAR(glm::length(p - Vec3(want[3])), 0.0f, 1e-3f * (1.0f + glm::length(p))) << o->name();
        }
    }
}

TEST(Transform, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 270}, {10, 20, 30}, {350, 120, 5}};
    for (const Vec3& e : cases) {
        Vec3 back = euler_from_quat(quat_from_euler(e));
        Quat a = quat_from_euler(e), b = quat_from_euler(back);
        // Compares rotations, not angles, since different angles can give the same turn. q and -q
        // are also the same rotation, hence the absolute value of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
    }
    World w;
    auto* go = GameObject::create("spin");
    go->transform().rotate(kForward, 30);
    go->transform().rotate(kForward, 30);
    EXPECT_NEAR(go->transform().local_euler_angles().z, 60, 1e-3);
}

TEST(Random, SeededAndInRange) {
    Random a(42), b(42);
    // Start at the wrong ends so that the first draw replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = a.value();
        EXPECT_EQ(v, b.value());
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        int k = a.index(5);
        // The result is dropped, but the draw keeps b in step with a. Without it the next value()
        // comparison would be between different places in the sequence.
        b.index(5);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 5);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // With 20000 draws, both outer hundredths of the range should be hit, which a generator stuck
    // in a narrower band would miss.
    EXPECT_GT(hi, 0.99f);
    EXPECT_LT(lo, 0.01f);
}
