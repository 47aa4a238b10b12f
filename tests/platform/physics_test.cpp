/*
 * Exercises the trigger physics end to end: which volumes touch, when enter, stay and exit events
 * go out, and who hears them. A shared fixture builds a moving rig with a ball beneath it, and
 * recorders on the ball and on the volumes append lines to one journal, so a test places volumes,
 * runs frames and then counts or orders the lines. Other tests skip the journal and query overlaps
 * and sweeps directly, or check triangle meshes without a world. A ball that is moved by hand
 * between steps needs its motion reset as well, or the jump would be swept as travel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/random.h"
#include "platform/world.h"

using namespace zel;

namespace {

// At 200 units/s the ball covers four units per fixed step, so a step lasts 0.02 s. This frame is
// shorter, which means frames and steps do not line up one to one when it is used.
constexpr float kFrame = 1.0f / 60.0f;

// Writes "<me> <event> <other object>" for every trigger event it hears.
struct Recorder : Component {
    // Not owned. The recorders share the fixture's one vector, so line order shows the order of
    // events across objects.
    std::vector<std::string>* journal;
    std::string me;
    Recorder(std::vector<std::string>* j, std::string m) : journal(j), me(std::move(m)) {}
    void on_trigger_enter(Collider& o) override { journal->push_back(me + " enter " + o.game_object()->name()); }
    void on_trigger_stay(Collider& o) override { journal->push_back(me + " stay " + o.game_object()->name()); }
    void on_trigger_exit(Collider& o) override { journal->push_back(me + " exit " + o.game_object()->name()); }
};

// Moves its object along its local z at every fixed step, as the rig's mover does.
struct Mover : Component {
    Vec3 velocity{0};
    void fixed_update() override { transform().translate(velocity * Time::kFixedStep); }
};

// Runs code on the first enter it hears, as a ball's handler would.
struct OnEnter : Component {
    // Stays empty until a test assigns it after adding the component, hence the check before the
    // call.
    std::function<void(Collider&)> fn;
    void on_trigger_enter(Collider& o) override {
        if (fn) fn(o);
    }
};

// A flat w by h rectangle in the plane z = 0, made of two triangles sharing the diagonal a-c. Its
// outer edges belong to one triangle each, so the mesh is open and has no inside.
std::shared_ptr<const TriangleMesh> plate(float w, float h) {
    Vec3 a{-w / 2, -h / 2, 0}, b{w / 2, -h / 2, 0}, c{w / 2, h / 2, 0}, d{-w / 2, h / 2, 0};
    return std::make_shared<const TriangleMesh>(std::vector<Triangle>{{a, b, c}, {a, c, d}});
}

// Eight corners and twelve triangles, two per face. Each edge is shared by exactly two triangles,
// so the mesh is closed and counts as a solid; a wrong index here would break the tests that place
// things inside it.
std::shared_ptr<const TriangleMesh> cube(float side) {
    float s = side / 2;
    std::vector<Vec3> v{{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s},
                        {-s, -s, s},  {s, -s, s},  {s, s, s},  {-s, s, s}};
    std::vector<uint32_t> i{0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                            3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    return TriangleMesh::from_indexed(v, i);
}

// Common scene for the trigger tests. Colliders and recorders are added through the helpers below,
// and results are read back from the journal by exact line or by prefix.
class Triggers : public ::testing::Test {
protected:
    World w;
    std::vector<std::string> journal;
    GameObject* rig = nullptr;
    GameObject* ball = nullptr;
    Mover* mover = nullptr;
    SphereCollider* sphere = nullptr;

    // The ball is a child of the rig, so moving the rig carries it along while its own local
    // position stays put. The ball carries the body, which lets plain volumes without one report
    // against it. The rig stands still until a test sets the mover's velocity.
    void SetUp() override {
        rig = GameObject::create("rig");
        mover = rig->add_component<Mover>();
        ball = GameObject::create("ball", &rig->transform());
        sphere = ball->add_component<SphereCollider>();
        ball->add_component<Rigidbody>();
        ball->add_component<Recorder>(&journal, "ball");
    }

    // Makes a tagged object with a recorder but no collider; the caller adds the shape. The name
    // doubles as the recorder's label, so lines read the same from both sides, as in "ball enter
    // trap" and "trap enter ball".
    GameObject* volume(const std::string& name, const std::string& tag, const Vec3& at) {
        GameObject* g = GameObject::create(name);
        g->set_tag(tag);
        g->transform().set_position(at);
        g->add_component<Recorder>(&journal, name);
        return g;
    }
    BoxCollider* box(const std::string& name, const std::string& tag, const Vec3& at, const Vec3& size) {
        auto* b = volume(name, tag, at)->add_component<BoxCollider>();
        b->size = size;
        return b;
    }
    MeshCollider* mesh(const std::string& name, const std::string& tag, const Vec3& at,
                       std::shared_ptr<const TriangleMesh> m) {
        auto* c = volume(name, tag, at)->add_component<MeshCollider>();
        c->mesh = std::move(m);
        return c;
    }

    // Stops after the first frame that reaches z, so the rig may overshoot by part of a step. The
    // frame cap ends the loop if the rig never gets there; no failure is raised here, so the
    // caller's expectations have to notice.
    void run_until_z(float z) {
        for (int i = 0; i < 100000 && rig->transform().position().z < z; ++i) w.frame(kFrame);
    }
    // Each frame lasts exactly one fixed step, so n frames stand for n steps. Tests that count
    // stay events depend on this.
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(Time::kFixedStep);
    }
    int count(const std::string& line) const { return static_cast<int>(std::count(journal.begin(), journal.end(), line)); }
    // rfind with start position 0 can match only at the front of the line, which makes it a
    // starts-with test.
    int count_prefix(const std::string& prefix) const {
        return static_cast<int>(std::count_if(journal.begin(), journal.end(),
                                              [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    // Returns journal.size() when the line is absent, so a missing exit would still sort after an
    // enter. Check the counts as well when comparing positions.
    size_t index_of(const std::string& line) const {
        return static_cast<size_t>(std::find(journal.begin(), journal.end(), line) - journal.begin());
    }
};

}  // namespace

TEST_F(Triggers, ThinVolumesCrossedAtAnySpeedEnterAndExitExactlyOnce) {
    // At 400 units/s the ball moves eight units per step, while it overlaps the 0.05 thick box
    // over only 1.05 units of travel (0.5 + 0.05 + 0.5). Testing end positions alone would miss
    // it.
    for (float speed : {5.0f, 60.0f, 200.0f, 400.0f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        journal.clear();
        rig->transform().set_position({0, 0, 0});
        // The rig has just been put back at the start from beyond z = 40. Without forgetting the
        // old position, the next step could sweep that whole way back through the volumes created
        // below.
        sphere->reset_motion();
        mover->velocity = {0, 0, speed};
        std::vector<GameObject*> made;
        made.push_back(box("point", "Point", {0, 0, 10}, {4, 4, 0.05f})->game_object());
        made.push_back(mesh("trap", "Trap", {0, 0, 20}, plate(4, 4))->game_object());
        made.push_back(box("end", "End", {0, 0, 30}, {6, 6, 2})->game_object());
        run_until_z(40);
        for (std::string v : {"point", "trap", "end"}) {
            EXPECT_EQ(count("ball enter " + v), 1) << v;
            EXPECT_EQ(count("ball exit " + v), 1) << v;
            EXPECT_EQ(count(v + " enter ball"), 1) << v;
            EXPECT_EQ(count(v + " exit ball"), 1) << v;
            EXPECT_LT(index_of("ball enter " + v), index_of("ball exit " + v)) << v;
        }
        for (GameObject* g : made) destroy(g);
        // Stop the rig before running the frame that clears the destroyed volumes, so the ball
        // adds no travel between two speeds.
        mover->velocity = {0, 0, 0};
        w.frame(kFrame);
    }
}

TEST_F(Triggers, SweptSphereTouchesExactlyAtItsRadius) {
    // The ball (radius 0.5) runs along z through x = y = 0 at 200 units/s,
    // four units per step, past a thin volume whose nearest part is gap away.
    struct Case {
        const char* what;
        // Distance from the ball's path to the nearest part of the volume. The pairs 0.49 and 0.51
        // bracket the radius of 0.5.
        float gap;
        bool touches;
    };
    const Case cases[] = {
        {"box side", 0.49f, true},   {"box side", 0.51f, false},  {"box edge", 0.49f, true},
        {"box edge", 0.51f, false},  {"plate side", 0.49f, true}, {"plate side", 0.51f, false},
        {"sphere", 0.49f, true},     {"sphere", 0.51f, false},
    };
    // Steps end at z = 0, 4, 8, 12 and so on. The volumes stand at z = 10.1, more than 1.6 units
    // from the ball's centre at both 8 and 12, so a touch can come only from the sweep between
    // them.
    mover->velocity = {0, 0, 200};
    for (const Case& c : cases) {
        std::string what = c.what;
        SCOPED_TRACE(what + " gap " + std::to_string(c.gap));
        journal.clear();
        rig->transform().set_position({0, 0, 0});
        sphere->reset_motion();
        GameObject* made = nullptr;
        if (what == "box side") {
            // The box is 1 wide, so a centre at gap + 0.5 puts its near face exactly at x = gap.
            made = box("v", "Point", {c.gap + 0.5f, 0, 10.1f}, {1, 1, 0.05f})->game_object();
        } else if (what == "box edge") {
            // The box's corner edge runs along z at (a, a): its distance is a * sqrt(2).
            float a = c.gap / std::sqrt(2.0f);
            // For a gap of 0.51, a is about 0.361, less than the radius on each axis taken alone.
            // A sweep that merely grew the box by 0.5 on all sides would report a touch here; the
            // true corner distance says none.
            made = box("v", "Point", {a + 0.5f, a + 0.5f, 10.1f}, {1, 1, 0.05f})->game_object();
        } else if (what == "plate side") {
            made = mesh("v", "Trap", {c.gap + 0.5f, 0, 10.1f}, plate(1, 1))->game_object();
        } else {
            // Centre at gap + 0.2 less the radius of 0.2 leaves the nearest point at x = gap.
            auto* s = volume("v", "Score", {c.gap + 0.2f, 0, 10.1f})->add_component<SphereCollider>();
            s->radius = 0.2f;
            made = s->game_object();
        }
        run_until_z(20);
        EXPECT_EQ(count("ball enter v"), c.touches ? 1 : 0);
        EXPECT_EQ(count("ball exit v"), c.touches ? 1 : 0);
        destroy(made);
        w.frame(kFrame);
    }
}

TEST_F(Triggers, AFastVolumeSweepingThroughAStillBallCounts) {
    // Moving four units per step from -22.3, the trap stands at x = -2.3 and then at 1.7. Contact
    // needs it within 0.525 of the ball, so neither position touches and the volume's own motion
    // has to be swept.
    GameObject* trap = box("trap", "Trap", {-22.3f, 0, 0}, {0.05f, 4, 4})->game_object();
    trap->add_component<Mover>()->velocity = {200, 0, 0};
    for (int i = 0; i < 60; ++i) w.frame(kFrame);
    EXPECT_GT(trap->transform().position().x, 20);
    EXPECT_EQ(count("ball enter trap"), 1);
    EXPECT_EQ(count("ball exit trap"), 1);
}

TEST_F(Triggers, StayEveryStepWhileInsideThenExitOnce) {
    box("zone", "End", {0, 0, 0}, {2, 2, 2});
    frames(5);
    EXPECT_EQ(count("ball enter zone"), 1);
    // The first of the five steps sends the enter and the other four send a stay each.
    EXPECT_EQ(count("ball stay zone"), 4);
    sphere->reset_motion();  // a teleport: no sweep through the zone on the way out
    rig->transform().set_position({0, 0, 5});
    frames(3);
    EXPECT_EQ(count("ball exit zone"), 1);
    EXPECT_EQ(count("ball stay zone"), 4);
    EXPECT_EQ(physics(w).contact_count(), 0u);
}

TEST_F(Triggers, ASwitchedOffVolumeSendsNoExitAndEntersAgainWhenSwitchedOn) {
    BoxCollider* zone = box("zone", "Point", {0, 0, 0}, {2, 2, 2});
    frames(2);
    EXPECT_TRUE(physics(w).touching(*sphere, *zone));
    zone->set_enabled(false);
    frames(3);
    EXPECT_EQ(count_prefix("ball exit"), 0);
    // Two steps gave one enter and one stay. Switching off drops the contact silently, so
    // switching on again starts a new one with a second enter rather than another stay.
    EXPECT_EQ(count("ball stay zone"), 1);
    EXPECT_FALSE(physics(w).touching(*sphere, *zone));
    zone->set_enabled(true);
    frames(1);
    EXPECT_EQ(count("ball enter zone"), 2);
}

// A volume that stands still is tested at what it is now: its size, its
// centre and its mesh changed in place count from the next step.
TEST_F(Triggers, AStillVolumeChangedInPlaceCountsAtItsNewShape) {
    BoxCollider* zone = box("zone", "Point", {0, 0, 3}, {1, 1, 1});
    SphereCollider* orb = volume("orb", "Point", {0, 0, -4})->add_component<SphereCollider>();
    orb->radius = 0.5f;
    MeshCollider* sheet = mesh("sheet", "Point", {0, 0, 5}, plate(1, 1));
    // Lets the volumes be stepped while at rest and out of reach, so the edits below test that a
    // shape already seen is looked at again.
    frames(3);
    EXPECT_TRUE(journal.empty());

    zone->size = {1, 1, 6};  // now reaches the ball at the origin
    orb->center = {0, 0, 4};
    // Centred at z = 5 with half side 6, the cube spans z = -1 to 11. Its nearest face is one unit
    // from the ball's centre, beyond the radius, so the touch depends on the mesh being solid.
    sheet->mesh = cube(12);  // a solid holding the ball
    frames(1);
    EXPECT_EQ(count("ball enter zone"), 1);
    EXPECT_EQ(count("ball enter orb"), 1);
    EXPECT_EQ(count("ball enter sheet"), 1);

    orb->center = {0, 0, 0};
    frames(1);
    EXPECT_EQ(count("ball exit orb"), 1);
    EXPECT_EQ(count("ball stay zone"), 1);
}

TEST_F(Triggers, AVolumeSwitchedOffByTheEnterHandlerHearsNothingAndNeverExits) {
    box("point", "Point", {0, 0, 5}, {4, 4, 0.05f});
    // Runs in the middle of event delivery, so whether the volume is still enabled must be looked
    // at again before its own side of the pair is told.
    ball->add_component<OnEnter>()->fn = [](Collider& other) {
        if (other.tag() == "Point") other.set_enabled(false);
    };
    mover->velocity = {0, 0, 200};
    run_until_z(20);
    EXPECT_EQ(count("ball enter point"), 1);
    EXPECT_EQ(count_prefix("point "), 0);  // the ball heard first and switched it off
    EXPECT_EQ(count("ball exit point"), 0);
}

TEST_F(Triggers, HiddenObjectsTakePartInNothing) {
    GameObject* holder = GameObject::create("holder");
    BoxCollider* zone = box("zone", "Trap", {0, 0, 0}, {2, 2, 2});
    zone->game_object()->transform().set_parent(&holder->transform());
    // Deactivating the parent has to hide the zone too, although the zone's own active flag is not
    // touched.
    holder->set_active(false);
    frames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(physics(w).overlap_sphere({0, 0, 0}, 0.1f).size() == 1u);  // only the ball

    holder->set_active(true);
    frames(1);
    EXPECT_EQ(count("ball enter zone"), 1);
    zone->game_object()->set_active(false);  // hidden mid-contact: no exit
    frames(3);
    EXPECT_EQ(count_prefix("ball exit"), 0);
    // The zone's single line is its enter; it hears no stay or exit after being hidden.
    EXPECT_EQ(count_prefix("zone "), 1);
}

TEST_F(Triggers, AHiddenBallDoesNotSweepThePathItTravelledWhileHidden) {
    box("point", "Point", {0, 0, 10}, {4, 4, 0.05f});
    mover->velocity = {0, 0, 200};
    // The rig stays active, so its mover goes on carrying the hidden ball past the box at z = 10.
    // On return the sweep must start from the present position: one from where the ball was hidden
    // would cross the box.
    ball->set_active(false);
    run_until_z(15);
    ball->set_active(true);
    run_until_z(25);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Triggers, DestroyedVolumesSendNothingFurther) {
    BoxCollider* a = box("a", "Point", {0, 0, 0}, {2, 2, 2});
    BoxCollider* b = box("b", "Point", {0, 0, 0}, {2, 2, 2});
    // Destroying during the step's events silences b at once, not at frame end.
    ball->add_component<OnEnter>()->fn = [&](Collider& other) {
        // This relies on the pair with a being reported before the pair with b; the other way
        // round, b's enter would already be in the journal.
        if (&other == a) destroy(b->game_object());
    };
    frames(1);
    EXPECT_EQ(count("ball enter a"), 1);
    EXPECT_EQ(count_prefix("ball enter b"), 0);
    EXPECT_EQ(count_prefix("b "), 0);

    destroy(a->game_object());
    frames(2);
    EXPECT_EQ(count_prefix("ball exit"), 0);
    EXPECT_EQ(count_prefix("ball stay"), 0);
    // The one collider left is the ball's sphere.
    EXPECT_EQ(physics(w).collider_count(), 1u);
    EXPECT_EQ(physics(w).contact_count(), 0u);
}

TEST_F(Triggers, OnlyPairsWithABodyReportAndBodiesHearForTheirChildVolumes) {
    box("x", "Point", {50, 0, 0}, {2, 2, 2});
    box("y", "Point", {50, 0, 0}, {2, 2, 2});
    // The two boxes coincide completely, so the silence comes from neither having a body, not from
    // a lack of overlap.
    frames(2);
    EXPECT_TRUE(journal.empty());

    // A volume on a child of a body belongs to the body: both objects hear.
    GameObject* body = GameObject::create("body");
    body->add_component<Rigidbody>();
    body->add_component<Recorder>(&journal, "body");
    body->transform().set_position({100, 0, 0});
    GameObject* part = GameObject::create("part", &body->transform());
    part->add_component<Recorder>(&journal, "part");
    part->add_component<BoxCollider>();
    box("z", "Trap", {100, 0, 0.5f}, {1, 1, 1});
    frames(1);
    EXPECT_EQ(count("part enter z"), 1);
    EXPECT_EQ(count("body enter z"), 1);
    // The volume is told about the object holding the collider, not the one holding the body, so
    // the name is "part".
    EXPECT_EQ(count("z enter part"), 1);
}

TEST_F(Triggers, ShapesOtherThanSpheresTouchWhereTheyStand) {
    GameObject* body = GameObject::create("body");
    body->add_component<Rigidbody>();
    body->transform().set_position({0, 50, 0});
    body->transform().set_euler_angles({0, 0, 45});
    auto* probe = body->add_component<BoxCollider>();
    probe->size = {1, 1, 1};
    body->add_component<Recorder>(&journal, "body");
    // Rotated 45 degrees, the unit box reaches sqrt(0.5) = 0.707 along x.
    box("near", "Point", {1.2f, 50, 0}, {1, 1, 1});   // its face at 0.7: touched by the corner
    box("far", "Point", {1.22f, 50, 0}, {1, 1, 1});   // face at 0.72: clear
    // Plates in the box's middle plane: the diamond's corner is at x = 0.707.
    mesh("blade", "Trap", {0.8f, 50, 0}, plate(0.2f, 4));         // from x = 0.70: touched
    mesh("clear_blade", "Trap", {0.82f, 50, 0}, plate(0.2f, 4));  // from x = 0.72: clear
    // Its faces are five units from the body's centre, out of the probe's reach, so the enter
    // comes from containment. The closed() check at the end confirms that ground.
    auto* solid = mesh("solid", "Trap", {0, 50, 0}, cube(10));  // wholly around the body
    frames(1);
    EXPECT_EQ(count("body enter near"), 1);
    EXPECT_EQ(count("body enter far"), 0);
    EXPECT_EQ(count("body enter blade"), 1);
    EXPECT_EQ(count("body enter clear_blade"), 0);
    EXPECT_EQ(count("body enter solid"), 1);
    ASSERT_TRUE(solid->mesh->closed());
}

TEST_F(Triggers, PlacementFollowsTheHierarchy) {
    // Keeps the ball at the origin out of the overlap results, so that hit counts refer to the
    // shapes placed here.
    sphere->set_enabled(false);
    GameObject* parent = GameObject::create("parent");
    parent->transform().set_position({10, 0, 0});
    parent->transform().set_euler_angles({0, 90, 0});
    parent->transform().set_local_scale({2, 2, 2});
    GameObject* child = GameObject::create("child", &parent->transform());
    // The parent's scale of 2 makes this offset two units long, and its 90 degree turn about y
    // points local z along world x: 10 + 2 = 12.
    child->transform().set_local_position({0, 0, 1});
    auto* b = child->add_component<BoxCollider>();
    b->size = {1, 1, 0.2f};
    // World: centred at (12, 0, 0), 0.4 thick along x, 2 wide along y and z.
    GameObject* stretched = GameObject::create("stretched");
    stretched->transform().set_position({0, 20, 0});
    stretched->transform().set_local_scale({2, 1, 1});
    stretched->add_component<MeshCollider>()->mesh = plate(1, 1);  // 2 wide along x
    GameObject* tall = GameObject::create("tall");
    tall->transform().set_position({0, 40, 0});
    tall->transform().set_local_scale({1, 3, 1});
    // The largest axis scale, 3, multiplies the radius 0.5 in all directions. That is why (1.4,
    // 40, 0) below is a hit although x is not stretched.
    tall->add_component<SphereCollider>();  // radius 1.5 in the world

    struct Case {
        Vec3 at;
        bool hit;
    };
    // The query radius is 0.1. Misses lie 0.15 or more outside a surface, for example x = 12.35
    // against a face at 12.2, so rounding cannot decide a case.
    const Case cases[] = {
        {{12, 0.9f, 0.9f}, true},  {{11.85f, 0, 0}, true},   {{12.35f, 0, 0}, false}, {{12, 1.15f, 0}, false},
        {{0.9f, 20, 0.05f}, true}, {{1.15f, 20, 0}, false},  {{0, 20.65f, 0}, false}, {{0, 41.4f, 0}, true},
        {{1.4f, 40, 0}, true},     {{0, 41.7f, 0}, false},
    };
    for (const Case& c : cases) {
        auto hits = physics(w).overlap_sphere(c.at, 0.1f);
        EXPECT_EQ(hits.size(), c.hit ? 1u : 0u) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
}

TEST(TriangleMeshes, TrianglesAreTestedExactlyAndClosedMeshesAreSolid) {
    Triangle t{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    // Just beyond the long edge, inside the bounding box of the triangle.
    Vec3 beyond{1.2f, 1.2f, 0};
    // The nearest point on the long edge is (1, 1, 0), at distance 0.2 * sqrt(2) = 0.283. A
    // bounding box test would have given 0.
    EXPECT_GT(glm::length(geom::closest_on_triangle(beyond, t) - beyond), 0.28f);
    EXPECT_FLOAT_EQ(geom::segment_triangle_dist2({0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, t), 0.0f);
    // The result is a squared distance. The nearest points are (2, 0, 0) and (3, 0, 0), one unit
    // apart.
    EXPECT_NEAR(geom::segment_triangle_dist2({3, 0, -1}, {3, 0, 1}, t), 1.0f, 1e-5f);

    auto c = cube(2);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->closed());
    EXPECT_TRUE(c->contains({0.3f, -0.2f, 0.9f}));
    EXPECT_FALSE(c->contains({1.1f, 0, 0}));
    EXPECT_FALSE(plate(1, 1)->closed());
    EXPECT_FALSE(plate(1, 1)->contains({0, 0, 0}));
    // Bad index lists give a null mesh: here index 1 is past the single vertex, and in the next
    // line two indices do not make a whole triangle.
    EXPECT_EQ(TriangleMesh::from_indexed({{0, 0, 0}}, {0, 0, 1}), nullptr);
    EXPECT_EQ(TriangleMesh::from_indexed({{0, 0, 0}}, {0, 0}), nullptr);
}

// The mesh's box tree finds every triangle whose bounds meet a box, as a
// scan of all of them would, and a finely cut solid still knows its inside.
TEST(TriangleMeshes, TheBoxTreeFindsWhatAScanFinds) {
    // A fixed seed gives the same triangles and queries on each run, so a failing query number can
    // be reproduced.
    Random rng(11);
    std::vector<Triangle> soup;
    for (int i = 0; i < 300; ++i) {
        const Vec3 c{rng.range(-10.0f, 10.0f), rng.range(-10.0f, 10.0f), rng.range(-10.0f, 10.0f)};
        auto near_c = [&] { return c + Vec3{rng.range(-1.5f, 1.5f), rng.range(-1.5f, 1.5f), rng.range(-1.5f, 1.5f)}; };
        soup.push_back({near_c(), near_c(), near_c()});
    }
    const TriangleMesh mesh(soup);
    for (int q = 0; q < 200; ++q) {
        const Vec3 a{rng.range(-12.0f, 12.0f), rng.range(-12.0f, 12.0f), rng.range(-12.0f, 12.0f)};
        // The offsets are not negative, so a is the low corner of the query box and b the high
        // one.
        const Vec3 b = a + Vec3{rng.range(0.0f, 6.0f), rng.range(0.0f, 6.0f), rng.range(0.0f, 6.0f)};
        std::vector<const Triangle*> found, scanned;
        mesh.any_near(a, b, [&](const Triangle& t) {
            found.push_back(&t);
            // Returning false refuses the triangle and keeps the search going, so this collects
            // everything the tree offers.
            return false;
        });
        // Walks the mesh's own triangles, not soup, because the two lists are compared by address.
        for (const Triangle& t : mesh.triangles()) {
            const Vec3 lo = glm::min(t.a, glm::min(t.b, t.c)), hi = glm::max(t.a, glm::max(t.b, t.c));
            // Two boxes miss each other if one ends before the other begins on some axis. The
            // comparison is strict, so boxes that just touch count as meeting.
            if (!glm::any(glm::lessThan(hi, a)) && !glm::any(glm::lessThan(b, lo))) scanned.push_back(&t);
        }
        // The scan already runs in storage order, while the tree may visit in another. Comparing
        // whole vectors also catches a triangle reported twice.
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, scanned) << "query " << q;
    }
    // Stops at the first triangle the caller takes.
    int calls = 0;
    EXPECT_TRUE(mesh.any_near(Vec3(-20), Vec3(20), [&](const Triangle&) { return ++calls == 3; }));
    EXPECT_EQ(calls, 3);

    // A 2x2x2 cube whose faces are cut into 8x8 squares: 768 triangles.
    std::vector<Triangle> faces;
    constexpr int kCuts = 8;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f})
            for (int i = 0; i < kCuts; ++i)
                for (int j = 0; j < kCuts; ++j) {
                    // Maps grid indices 0 to 8 onto -1 to 1 in steps of 0.25, values a float holds
                    // exactly. Neighbouring faces therefore produce identical edge points, which
                    // lets the separate triangles join into a closed surface. Both sides of an
                    // axis use the same winding, so the solid must be recognised without
                    // consistently outward faces.
                    auto corner = [&](int u, int v) {
                        Vec3 p;
                        p[axis] = side;
                        p[(axis + 1) % 3] = -1.0f + 2.0f * static_cast<float>(u) / kCuts;
                        p[(axis + 2) % 3] = -1.0f + 2.0f * static_cast<float>(v) / kCuts;
                        return p;
                    };
                    faces.push_back({corner(i, j), corner(i + 1, j), corner(i + 1, j + 1)});
                    faces.push_back({corner(i, j), corner(i + 1, j + 1), corner(i, j + 1)});
                }
    const TriangleMesh solid(faces);
    ASSERT_TRUE(solid.closed());
    for (int k = 0; k < 500; ++k) {
        const Vec3 p{rng.range(-1.5f, 1.5f), rng.range(-1.5f, 1.5f), rng.range(-1.5f, 1.5f)};
        // The largest absolute coordinate is below 1 exactly when the point is inside the cube.
        // Points within 0.001 of the surface are skipped, since rounding could put them on either
        // side.
        const float m = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        if (std::fabs(m - 1.0f) < 1e-3f) continue;
        EXPECT_EQ(solid.contains(p), m < 1.0f) << p.x << "," << p.y << "," << p.z;
    }
}

TEST(Colliders, FitAroundLocalBounds) {
    World w;
    GameObject* g = GameObject::create("g");
    auto* s = g->add_component<SphereCollider>();
    s->fit({-1, 0, 2}, {1, 4, 3});
    EXPECT_EQ(s->center, Vec3(0, 2, 2.5f));
    // Half the longest extent: the extents are 2, 4 and 1, so the radius is 2. The corners, about
    // 2.29 from the centre, stay outside the sphere.
    EXPECT_FLOAT_EQ(s->radius, 2);
    auto* b = g->add_component<BoxCollider>();
    b->fit({-1, 0, 2}, {1, 4, 3});
    EXPECT_EQ(b->size, Vec3(2, 4, 1));
}

TEST_F(Triggers, SolidMeshTouchesASphereWhollyInside) {
    sphere->set_enabled(false);
    GameObject* g = GameObject::create("solid");
    g->add_component<MeshCollider>()->mesh = cube(4);
    EXPECT_EQ(physics(w).overlap_sphere({0.5f, 0, 0}, 0.1f).size(), 1u);
    EXPECT_EQ(physics(w).overlap_sphere({2.2f, 0, 0}, 0.1f).size(), 0u);
    // No frame runs in this test, so the queries must see the replaced mesh directly.
    g->get_component<MeshCollider>()->mesh = plate(4, 4);  // open: only the surface counts
    EXPECT_EQ(physics(w).overlap_sphere({0, 0, 1}, 0.1f).size(), 0u);
}

TEST_F(Triggers, SweepQueryFindsTaggedVolumesAheadNearestFirst) {
    sphere->set_enabled(false);
    // Added farthest first, so the nearest-first result cannot come from creation order.
    box("end", "End", {0, 0, 30}, {6, 6, 2});
    mesh("trap", "Trap", {0, 0, 20}, plate(4, 4));
    box("point", "Point", {0, 0, 10}, {4, 4, 0.05f});
    box("aside", "Trap", {5, 0, 20}, {1, 1, 1});

    auto traps = physics(w).sweep_sphere({0, 0, 0}, {0, 0, 40}, 0.5f, "Trap");
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_EQ(traps[0].collider->game_object()->name(), "trap");
    // Distance is how far the centre travels before contact: 20 less the radius 0.5. The contact
    // point lies on the plate itself, at z = 20.
    EXPECT_NEAR(traps[0].distance, 19.5f, 1e-3f);
    EXPECT_NEAR(traps[0].fraction, 19.5f / 40, 1e-4f);
    EXPECT_NEAR(traps[0].point.z, 20, 1e-3f);

    auto all = physics(w).sweep_sphere({0, 0, 0}, {0, 0, 40}, 0.5f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->game_object()->name(), "point");
    // The near face is at 10 - 0.025 = 9.975, less the radius 0.5. For the end box below it is 30
    // - 1 - 0.5 = 28.5.
    EXPECT_NEAR(all[0].distance, 9.475f, 1e-3f);
    EXPECT_EQ(all[2].collider->game_object()->name(), "end");
    EXPECT_NEAR(all[2].distance, 28.5f, 1e-3f);

    // Starting inside: touched at once.
    auto inside = physics(w).sweep_sphere({0, 0, 30}, {0, 0, 40}, 0.5f, "End");
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].fraction, 0.0f);
    // The sphere sits on the trap's plate here, so an empty result shows that the tag filter
    // applies to overlaps too.
    EXPECT_TRUE(physics(w).overlap_sphere({0, 0, 20}, 0.5f, "Point").empty());
}

TEST_F(Triggers, NothingIsLeftAfterEverythingIsDestroyed) {
    box("zone", "End", {0, 0, 0}, {2, 2, 2});
    frames(2);
    EXPECT_EQ(physics(w).collider_count(), 2u);
    EXPECT_EQ(physics(w).contact_count(), 1u);
    // The roots are the rig and the zone; the ball goes with the rig as its child. The frame that
    // follows completes the removal before the counts are read.
    for (GameObject* r : w.roots()) destroy(r);
    w.frame(kFrame);
    EXPECT_EQ(physics(w).collider_count(), 0u);
    EXPECT_EQ(physics(w).contact_count(), 0u);
    EXPECT_TRUE(std::none_of(journal.begin(), journal.end(),
                             [](const std::string& s) { return s.find("exit") != std::string::npos; }));
}
