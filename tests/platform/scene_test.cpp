/*
 * Checks the scene's building blocks through plain data: mesh builders, textures painted on first
 * use, materials, cameras, layers, particles and trails. Meshes, textures and bare materials are
 * tested alone; tests that need game objects declare a World first, because GameObject::create is
 * not handed one. Particles and trails move on only when w.frame is called, so their counts follow
 * from the frame length. Rendering is judged by revision numbers, projected points and the order
 * of the render list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/world.h"

using namespace zel;

// ---- Meshes ---------------------------------------------------------------------

namespace {
// One row of the table below: the name is printed on a failure, and the bounds are worked out by
// hand, not taken from the builder.
struct Built {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Bounds bounds;
};
}  // namespace

TEST(Mesh, BuildersAgreeOnWindingNormalsAndBounds) {
    TubeSection ring;  // a full tunnel wall
    ring.inner_radius = 4;
    ring.outer_radius = 4.5f;
    ring.length = 20;
    TubeSection arc = ring;  // a trap: a quarter of a thick ring
    arc.inner_radius = 3;
    arc.start_degrees = 45;
    arc.sweep_degrees = 90;
    // With an inner radius of 0 the section reaches the axis, so its lowest y is 0 where the arc's
    // is 3 sin 45, about 2.12.
    TubeSection pie = arc;
    pie.inner_radius = 0;

    // The arc runs from 45 to 135 degrees, so its ends lie at x = -3.18 and 3.18 (4.5 sin 45) and
    // its top, at 90 degrees, at y = 4.5.
    const float r = 4.5f, s45 = std::sin(glm::radians(45.0f)) * 4.5f;
    const Built built[] = {
        {"box", Mesh::box({2, 4, 6}), {{-1, -2, -3}, {1, 2, 3}}},
        {"sphere", Mesh::sphere(0.5f), {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}},
        {"cylinder", Mesh::cylinder(1, 3), {{-1, -1, -1.5f}, {1, 1, 1.5f}}},
        {"ring", Mesh::tube_section(ring), {{-r, -r, 0}, {r, r, 20}}},
        {"arc", Mesh::tube_section(arc), {{-s45, 3 * std::sin(glm::radians(45.0f)), 0}, {s45, r, 20}}},
        {"pie", Mesh::tube_section(pie), {{-s45, 0, 0}, {s45, r, 20}}},
        {"quad", Mesh::quad(2, 1), {{-1, -0.5f, 0}, {1, 0.5f, 0}}},
    };
    for (const Built& b : built) {
        const Mesh& m = *b.mesh;
        // Asserted first, since the loops below use the indices to reach positions and normals
        // unchecked.
        ASSERT_TRUE(m.valid()) << b.name;
        ASSERT_GT(m.triangle_count(), 0u) << b.name;
        EXPECT_EQ(m.uvs.size(), m.vertex_count()) << b.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m.bounds.min[i], b.bounds.min[i], 1e-3) << b.name << " min " << i;
            EXPECT_NEAR(m.bounds.max[i], b.bounds.max[i], 1e-3) << b.name << " max " << i;
        }
        // Every triangle faces the way its corners' normals point.
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            uint32_t a = m.indices[t], c1 = m.indices[t + 1], c2 = m.indices[t + 2];
            // The cross product of two edges points to the side the winding faces. Its length is
            // twice the area, so asking for a dot product strictly above 0 also rejects triangles
            // of no area, which a builder could leave where points meet, as at a pole or on the
            // pie's axis.
            Vec3 face = glm::cross(m.positions[c1] - m.positions[a], m.positions[c2] - m.positions[a]);
            for (uint32_t v : {a, c1, c2})
                ASSERT_GT(glm::dot(face, m.normals[v]), 0) << b.name << " triangle " << t / 3;
        }
    }
}

TEST(Mesh, SolidsFaceOutwardAndTheTunnelWallFacesItsAxis) {
    // These solids are centred on the origin, so a vertex's own position serves as its outward
    // direction.
    for (auto mesh : {Mesh::box(), Mesh::sphere(), Mesh::cylinder()})
        for (size_t i = 0; i < mesh->vertex_count(); ++i)
            ASSERT_GT(glm::dot(mesh->normals[i], mesh->positions[i]), 0) << i;

    TubeSection ring;
    ring.inner_radius = 4;
    ring.outer_radius = 4.5f;
    ring.length = 20;
    auto tube = Mesh::tube_section(ring);
    int inner = 0, outer = 0;
    for (size_t i = 0; i < tube->vertex_count(); ++i) {
        Vec3 p = tube->positions[i], n = tube->normals[i];
        if (n.z != 0) continue;  // end caps
        float radius = std::hypot(p.x, p.y);
        // The normal measured along the direction away from the axis: 1 points outward, -1 back at
        // the axis.
        float radial = glm::dot(n, glm::normalize(Vec3(p.x, p.y, 0)));
        // Wall vertices lie at radius 4 or 4.5, so whatever is not within the tolerance of 4 is
        // counted as the outer wall.
        if (std::fabs(radius - 4) < 1e-3) {
            ++inner;
            EXPECT_NEAR(radial, -1, 1e-4);
        } else {
            ++outer;
            EXPECT_NEAR(radial, 1, 1e-4);
        }
    }
    // Without these counts the test would pass on a tube that had no wall vertices to look at.
    EXPECT_GT(inner, 0);
    EXPECT_GT(outer, 0);
}

// Rings along the wall cut it into steps of equal length, each triangle still
// wound to face the way its normals point, and draw the same area as one.
TEST(Mesh, TubeRingsStepEvenlyAlongTheWallAndKeepItsFacing) {
    for (int rings : {1, 4}) {
        TubeSection s;
        s.inner_radius = 4;
        s.outer_radius = 4.5f;
        s.length = 20;
        s.segments = 12;
        s.rings = rings;
        auto tube = Mesh::tube_section(s);
        ASSERT_TRUE(tube->valid());
        // The set compares floats exactly, so the vertices of one ring must share the very same z;
        // a difference in the last bit would count as an extra step. It also sorts them, which
        // lets the k-th entry be checked as the k-th ring.
        std::set<float> steps;
        float wall_area = 0;
        for (size_t t = 0; t + 2 < tube->indices.size(); t += 3) {
            const uint32_t a = tube->indices[t], b = tube->indices[t + 1], c = tube->indices[t + 2];
            const Vec3 n = tube->normals[a];
            if (n.z != 0) continue;  // end caps
            const Vec3 face = glm::cross(tube->positions[b] - tube->positions[a], tube->positions[c] - tube->positions[a]);
            // The winding's front, as recalculated normals take it, is the normals' side.
            EXPECT_GT(glm::dot(face, n), 0) << rings << " " << t;
            // The cross product's length is the area of a parallelogram, twice that of the
            // triangle.
            wall_area += glm::length(face) / 2;
            for (uint32_t i : {a, b, c}) steps.insert(tube->positions[i].z);
        }
        // Four rings have five edges, at z = 0, 5, 10, 15 and 20; one ring has just 0 and 20.
        ASSERT_EQ(steps.size(), static_cast<size_t>(rings + 1)) << rings;
        int k = 0;
        for (float z : steps) EXPECT_NEAR(z, 20.0f * static_cast<float>(k++) / static_cast<float>(rings), 1e-4);
        // Both walls of 12 flat sides, 20 long.
        const float side = 2 * std::sin(glm::radians(15.0f));
        // A side of a 12-sided polygon of radius r is 2r sin 15, so the two walls come to 12 *
        // 0.5176 * 8.5 * 20, about 1056, however many rings cut them.
        EXPECT_NEAR(wall_area, 12 * side * (4 + 4.5f) * 20, 1e-2) << rings;
    }
}

TEST(Mesh, RecalculatedNormalsFollowTheWindingAndBadIndicesAreInvalid) {
    auto box = Mesh::box();
    auto built = box->normals;
    // Emptied first, so that the result can come only from positions and winding. For unit normals
    // a dot product of 1 means the same direction.
    box->normals.clear();
    box->recalculate_normals();
    for (size_t i = 0; i < built.size(); ++i) EXPECT_NEAR(glm::dot(box->normals[i], built[i]), 1, 1e-5) << i;

    box->indices.push_back(9999);
    EXPECT_FALSE(box->valid());
    // Takes the bad index off again, so that the next failure can come only from the colours.
    box->indices.resize(box->indices.size() - 1);
    // Three colours are too few for a box's vertices. set_color then makes the mesh valid again,
    // whatever the list held before.
    box->colors.resize(3);
    EXPECT_FALSE(box->valid());
    box->set_color(Color(1, 0, 0));
    EXPECT_TRUE(box->valid());
}

// ---- Textures, materials, renderers -------------------------------------------------

TEST(Texture, PixelsReadBackAndOutOfRangeIsIgnored) {
    Texture t(4, 2, Color::black());
    uint64_t rev = t.revision();
    t.set_pixel(3, 1, Color(1, 0.5f, 0, 0.25f));
    EXPECT_GT(t.revision(), rev);
    Color c = t.get_pixel(3, 1);
    // A channel is kept in 8 bits, so 0.5 comes back as the nearest step and may be off by up to
    // 1/255.
    EXPECT_NEAR(c.g, 0.5f, 1 / 255.0f);
    EXPECT_NEAR(c.a, 0.25f, 1 / 255.0f);
    // Pixels are stored row by row, four bytes each: (3, 1) in a texture 4 wide starts at byte (1
    // * 4 + 3) * 4 = 28, with red first.
    EXPECT_EQ(t.pixels()[(1 * 4 + 3) * 4], 255);
    // One past the last column. Without a range check the offset would run on into the next row
    // and change (0, 1).
    t.set_pixel(4, 0, Color::white());
    t.set_pixel(-1, 0, Color::white());
    EXPECT_EQ(t.get_pixel(9, 9), Color::clear());
    EXPECT_EQ(t.get_pixel(0, 0), Color::black());
    // Sizes below 1 are raised to 1, so the four bytes are a single pixel.
    Texture empty(0, -3);
    EXPECT_EQ(empty.width(), 1);
    EXPECT_EQ(empty.pixels().size(), 4u);
}

TEST(Texture, DeferredPaintingRunsInOrderOnceOnFirstUse) {
    std::vector<int> ran;
    Texture t(3, 2, Color::black());
    // Steps are queued here and run at the first call that needs the picture. Asking for the
    // width, the height or painted() must not set them off.
    t.paint_later([&](Texture& self) {
        ran.push_back(1);
        self.set_pixel(0, 0, Color::white());  // reads and writes from a step start nothing again
    });
    t.paint_later([&](Texture& self) {
        ran.push_back(2);
        EXPECT_EQ(self.get_pixel(0, 0), Color::white()) << "a step sees the ones before it";
        self.set_pixel(1, 0, Color(1, 0, 0));
    });
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    EXPECT_TRUE(ran.empty()) << "the size is known without painting";
    EXPECT_FALSE(t.painted());

    // The painting happens before the number is returned, so the number already covers it. Were it
    // taken first, the next call would show a change that the caller had already fetched.
    const uint64_t rev = t.revision();  // what a renderer asks first
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(t.painted());
    EXPECT_EQ(t.pixels().size(), 3u * 2u * 4u);
    EXPECT_EQ(t.get_pixel(1, 0), Color(1, 0, 0));
    EXPECT_EQ(t.get_pixel(2, 1), Color::black());
    EXPECT_EQ(t.revision(), rev) << "painted once; the renderer does not upload twice";
    EXPECT_EQ(ran.size(), 2u);

    Texture dropped(2, 2);
    dropped.paint_later([&](Texture&) { ran.push_back(3); });
    // A fill covers the whole texture, so the waiting step is dropped instead of run.
    dropped.fill(Color(0, 0, 1));
    EXPECT_EQ(dropped.get_pixel(1, 1), Color(0, 0, 1));
    EXPECT_EQ(ran.size(), 2u) << "painting a filled texture would be thrown away";
}

TEST(Texture, ReleasedPixelsArePaintedAgainTheSameAndOnlyWhereStepsMadeThem) {
    int runs = 0;
    Texture t(4, 4, Color::black());
    t.paint_later([&](Texture& self) {
        ++runs;
        self.set_pixel(1, 2, Color(0, 1, 0));
    });
    // The first paint, so runs is 1 from here on.
    const uint64_t rev = t.revision();
    // A copy, because the texture's own pixels are about to be released and made again.
    const std::vector<uint8_t> painted = t.pixels();
    // Releasing gives up the memory but not the state: the texture still counts as painted and
    // keeps its revision. The next read of the pixels runs the steps again.
    t.release_pixels();
    EXPECT_FALSE(t.holds_pixels());
    EXPECT_TRUE(t.painted());
    EXPECT_EQ(t.revision(), rev) << "asking the revision paints nothing again";
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(t.pixels(), painted) << "read again, the steps make the same pixels";
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(t.revision(), rev) << "the same picture: nothing to upload again";

    // A step added later makes a new picture.
    t.release_pixels();
    // The repaint must run the old step as well as the new one, or the green pixel at (1, 2) would
    // be lost.
    t.paint_later([](Texture& self) { self.set_pixel(0, 0, Color::white()); });
    EXPECT_GT(t.revision(), rev);
    EXPECT_EQ(t.get_pixel(0, 0), Color::white());
    EXPECT_EQ(t.get_pixel(1, 2), Color(0, 1, 0));

    // Written from outside the steps, the pixels are the only copy.
    t.set_pixel(3, 3, Color(1, 0, 0));
    // No step could bring back the red pixel, so the release has to leave the pixels in place.
    t.release_pixels();
    EXPECT_TRUE(t.holds_pixels());
    EXPECT_EQ(t.get_pixel(3, 3), Color(1, 0, 0));
    Texture written(2, 2);
    // The same rule for writes through the raw buffer, here in a texture that has no steps at all.
    written.pixels_for_writing()[0] = 7;
    written.mark_changed();
    written.release_pixels();
    EXPECT_EQ(written.pixels()[0], 7);
}

TEST(Renderer, MaterialInstancesLeaveTheSharedMaterialAlone) {
    World w;
    auto shared = std::make_shared<Material>("Standard", Color(1, 0, 0));
    shared->set_main_texture(std::make_shared<Texture>(2, 2));
    // Both renderers start on the same material object, so a change made through one would show on
    // the other if it were not copied first.
    auto* a = GameObject::create("a")->add_component<MeshRenderer>(Mesh::box(), shared);
    auto* b = GameObject::create("b")->add_component<MeshRenderer>(Mesh::box(), shared);

    EXPECT_EQ(a->get_color(), Color(1, 0, 0));
    EXPECT_FALSE(a->has_material_instance());  // reading makes no copy
    // The first change gives this renderer a material of its own; b and the shared one stay red.
    a->set_color(Color(0, 1, 0, 0));
    EXPECT_TRUE(a->has_material_instance());
    EXPECT_EQ(a->get_color(), Color(0, 1, 0, 0));
    EXPECT_EQ(b->get_color(), Color(1, 0, 0));
    EXPECT_EQ(shared->color(), Color(1, 0, 0));
    // Compared as pointers: the copy refers to the same texture and does not duplicate it.
    EXPECT_EQ(a->material()->main_texture(), shared->main_texture());  // the copy keeps the rest

    a->material()->set_main_texture_offset({0.5f, 0});
    EXPECT_EQ(shared->main_texture_offset(), Vec2(0, 0));
    // Assigning a shared material drops the renderer's own copy, and its green colour with it.
    a->set_shared_material(shared);
    EXPECT_FALSE(a->has_material_instance());
    EXPECT_EQ(a->get_color(), Color(1, 0, 0));

    // A renderer given neither mesh nor material still has to return a material, so callers can
    // use it without a null check.
    auto* bare = GameObject::create("bare")->add_component<MeshRenderer>();
    EXPECT_NE(bare->material(), nullptr);
}

TEST(Material, NamedPropertiesFallBackWhenUnset) {
    Material m;
    // An unset colour reads as white, a float as the fallback passed in, and a texture scale as 1.
    EXPECT_EQ(m.get_color("_TintColor"), Color::white());
    EXPECT_EQ(m.get_float("_ShakeStrength", 7), 7);
    EXPECT_EQ(m.texture_scale("_MainTex"), Vec2(1, 1));
    EXPECT_FALSE(m.has_property("_MinX"));
    m.set_float("_MinX", -2);
    EXPECT_TRUE(m.has_property("_MinX"));
    EXPECT_EQ(m.get_float("_MinX"), -2);
    // The queue follows the transparent flag until a number is set; after that the number wins,
    // though the flag is still true.
    EXPECT_EQ(m.render_queue(), kRenderQueueGeometry);
    m.transparent = true;
    EXPECT_EQ(m.render_queue(), kRenderQueueTransparent);
    m.set_render_queue(3100);
    EXPECT_EQ(m.render_queue(), 3100);
    m.set_texture("_MainTex", nullptr);
    EXPECT_EQ(m.main_texture(), nullptr);
}

// ---- Cameras and what they draw --------------------------------------------------

TEST(Camera, ProjectsLeftHandedAndRoundTrips) {
    World w;
    auto* cam_go = GameObject::create("Main Camera");
    cam_go->set_tag("MainCamera");
    auto* cam = cam_go->add_component<Camera>();
    // Ten units back from the origin, which gives the round numbers below: a point at the origin
    // lands at the centre of the screen, with its distance, 10, as z.
    cam_go->transform().set_position({0, 0, -10});
    const Vec2 screen{1280, 720};

    Vec3 centre = cam->world_to_screen_point({0, 0, 0}, screen);
    EXPECT_NEAR(centre.x, 640, 1e-2);
    EXPECT_NEAR(centre.y, 360, 1e-2);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    Vec3 right_up = cam->world_to_screen_point({1, 1, 0}, screen);
    EXPECT_GT(right_up.x, 640);  // +x shows on the right, +y above
    EXPECT_GT(right_up.y, 360);
    // The top edge of the view at distance 10 is 10 tan(30 degrees) up.
    Vec3 top = cam->world_to_screen_point({0, 10 * std::tan(glm::radians(30.0f)), 0}, screen);
    EXPECT_NEAR(top.y, 720, 1e-2);

    // The z passed in is the distance ahead of the camera, not a world coordinate. Without it a
    // screen point would stand for a whole line of world points.
    Vec3 back = cam->screen_to_world_point({900, 100, 25}, screen);
    Vec3 again = cam->world_to_screen_point(back, screen);
    EXPECT_NEAR(again.x, 900, 1e-2);
    EXPECT_NEAR(again.y, 100, 1e-2);
    EXPECT_NEAR(again.z, 25, 1e-3);

    // Turned to look along +x, +z is now on its left.
    cam_go->transform().set_position({0, 0, 0});
    // A turn of 90 degrees about y takes the camera's right from +x to -z, so a point at z = 1
    // falls left of the centre, x = 640.
    cam_go->transform().set_euler_angles({0, 90, 0});
    EXPECT_LT(cam->world_to_screen_point({5, 0, 1}, screen).x, 640);

    EXPECT_EQ(Camera::main(), cam);
    // The camera keeps its tag but no longer counts as the main one, so callers must be ready for
    // null.
    cam->set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, RenderListCullsByLayerAndSortsOpaqueThenTransparent) {
    World w;
    // Left at the origin, looking along +z, so the z given to make is the distance the sorting
    // sees.
    auto* cam = GameObject::create("cam")->add_component<Camera>();
    auto opaque = std::make_shared<Material>();
    auto glass = std::make_shared<Material>();
    glass->transparent = true;
    auto make = [&](const char* name, float z, std::shared_ptr<Material> m) {
        auto* go = GameObject::create(name);
        go->transform().set_position({0, 0, z});
        return go->add_component<MeshRenderer>(Mesh::box(), m);
    };
    make("far", 30, opaque);
    make("near", 5, opaque);
    make("glass far", 40, glass);
    make("glass near", 8, glass);
    auto* on_top = make("glass on top", 50, glass);
    // At 50 this is the farthest glass and would be drawn first of the three; the higher sorting
    // order moves it to the end.
    on_top->set_sorting_order(2);
    make("hidden", 10, opaque)->set_visible(false);
    auto* ui_only = make("ui", 12, opaque);
    ui_only->game_object()->set_layer(layer_from_name("UI"));
    auto* switched_off = make("off", 12, opaque);
    switched_off->game_object()->set_active(false);

    // Builds the list anew at each call, so a change of culling mask shows in the next one.
    auto names = [&] {
        std::vector<std::string> out;
        for (auto& item : render_list(w, *cam)) out.push_back(item.renderer->game_object()->name());
        return out;
    };
    using V = std::vector<std::string>;
    // Opaque items run near to far (5, 12, 30), so nearer ones can hide what is behind them. Glass
    // runs far to near (40, 8), because blending needs what is behind drawn already. The invisible
    // and the inactive objects are left out.
    EXPECT_EQ(names(), (V{"near", "ui", "far", "glass far", "glass near", "glass on top"}));
    cam->culling_mask = kAllLayers & ~layer_mask({"UI"});
    EXPECT_EQ(names(), (V{"near", "far", "glass far", "glass near", "glass on top"}));
    cam->culling_mask = layer_mask({"UI"});
    EXPECT_EQ(names(), (V{"ui"}));
}

TEST(Layers, NamesMapToIndicesAndMasks) {
    EXPECT_EQ(layer_from_name("UI"), 5);
    EXPECT_EQ(layer_from_name("Nowhere"), -1);
    // An unknown name adds no bit. Its index is -1, which must not be used as a shift.
    EXPECT_EQ(layer_mask({"Default", "UI", "Nowhere"}), (1u << 0) | (1u << 5));
    log::Capture quiet;
    EXPECT_TRUE(set_layer_name(9, "Ball"));
    EXPECT_EQ(layer_to_name(9), "Ball");
    EXPECT_FALSE(set_layer_name(10, "UI"));  // taken
    // Layers run from 0 to 31, one for each bit of the mask, so 32 is refused.
    EXPECT_FALSE(set_layer_name(32, "Late"));
    // The refused rename above must leave the layer as it was, without a name.
    EXPECT_EQ(layer_to_name(10), "");
}

// ---- Particles and trails ------------------------------------------------------------

TEST(ParticleSystem, EmitsOnGameTimeUpToItsCap) {
    World w;
    auto* ps = GameObject::create("sparks")->add_component<ParticleSystem>();
    ps->emission_rate = 100;
    ps->max_particles = 30;
    // Far longer than the 1.3 seconds run before the pause, so no particle dies in that time and
    // the count shows the cap alone.
    ps->start_lifetime = 10;
    ps->start_color = Color(1, 0, 0);
    ps->end_color = Color(1, 0, 0, 0);
    ASSERT_TRUE(ps->is_playing());  // plays on awake

    for (int i = 0; i < 6; ++i) w.frame(0.05f);  // 0.3 s: 30 particles at 100 a second
    EXPECT_EQ(ps->particle_count(), 30u);
    for (int i = 0; i < 20; ++i) w.frame(0.05f);
    EXPECT_EQ(ps->particle_count(), 30u);  // capped, however long it runs
    EXPECT_EQ(ps->particles().front().start_color, Color(1, 0, 0));
    // Alpha goes from 1 to 0 over 10 seconds, so after about 1.3 it has dropped a little, to
    // roughly 0.87.
    EXPECT_LT(ps->particles().front().color.a, 1);  // fading over its life
    // Particles asked for by hand are held to the same cap.
    ps->emit(10);
    EXPECT_EQ(ps->particle_count(), 30u);

    // Paused game time stops everything.
    auto before = ps->particles().front().age;
    // At scale 0 even a frame of half a second adds no game time, so ages stand still.
    w.clock().time_scale = 0;
    w.frame(0.5f);
    EXPECT_EQ(ps->particles().front().age, before);
    w.clock().time_scale = 1;

    // Stopped, it emits no more and its particles die out.
    ps->stop();
    EXPECT_FALSE(ps->is_playing());
    EXPECT_TRUE(ps->is_alive());
    // 220 frames of 0.05 are 11 seconds, more than the 10 a particle can live. Until the last one
    // is gone the system is alive though it no longer plays.
    for (int i = 0; i < 220; ++i) w.frame(0.05f);
    EXPECT_EQ(ps->particle_count(), 0u);
    EXPECT_FALSE(ps->is_alive());
}

TEST(ParticleSystem, OneShotEmitsForItsDurationAndWorldSpaceStaysBehind) {
    World w;
    auto* go = GameObject::create("burst");
    auto* ps = go->add_component<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->emission_rate = 20;
    // Longer than the half second of emission, so the first particle is still there when the last
    // is born and the peak equals the total.
    ps->start_lifetime = 1;
    // With no speed and a point for a shape, a particle's position depends on the emitter and the
    // simulation space alone.
    ps->start_speed = 0;
    ps->shape = EmitterShape::Point;
    ps->simulation_space = SimulationSpace::World;
    size_t most = 0;
    // Two seconds in all: half a second of emission, then time enough for the last particle to
    // live out its one second.
    for (int i = 0; i < 40; ++i) {
        w.frame(0.05f);
        go->transform().translate({0, 0, 1});  // the emitter runs on ahead
        most = std::max(most, ps->particle_count());
    }
    EXPECT_EQ(most, 10u);  // 20 a second for half a second
    EXPECT_EQ(ps->particle_count(), 0u);
    EXPECT_FALSE(ps->is_playing());

    ps->play();
    w.frame(0.05f);
    // 20 a second for 0.05 seconds is one particle.
    ASSERT_EQ(ps->particle_count(), 1u);
    Vec3 born = ps->world_position(ps->particles()[0]);
    // In the emitter's own space the particle would be carried along by these 5 units.
    go->transform().translate({0, 0, 5});
    w.frame(0.05f);
    EXPECT_EQ(ps->world_position(ps->particles()[0]), born);  // left in the world where it was born
}

TEST(TrailRenderer, RecordsThePathAndForgetsOldPoints) {
    World w;
    auto* go = GameObject::create("ball");
    auto* trail = go->add_component<TrailRenderer>();
    // Chosen to fall between the ages of two points: after ten frames the point of frame 7 is 0.3
    // s old and that of frame 5 is 0.5, so rounding cannot decide which stays.
    trail->time = 0.45f;
    trail->min_vertex_distance = 0.5f;
    for (int i = 0; i < 10; ++i) {
        go->transform().translate({0, 0, 0.3f});
        w.frame(0.1f);
    }
    // A point every other frame (0.3 is too short a step), and only those
    // younger than 0.45 s are left: the ones of frames 7 and 9.
    ASSERT_EQ(trail->points().size(), 2u);
    EXPECT_NEAR(trail->points()[0].position.z, 2.1f, 1e-4);
    EXPECT_NEAR(trail->points()[1].position.z, 2.7f, 1e-4);
    // The head follows the object itself: at 3.0 it is only 0.3 past the last recorded point, too
    // near for a new one.
    EXPECT_NEAR(trail->head_position().z, 3.0f, 1e-4);
    EXPECT_NEAR(trail->width_at(0.5f), 0.5f, 1e-6);
    EXPECT_EQ(trail->color_at(1).a, 0);

    trail->emitting = false;
    for (int i = 0; i < 10; ++i) {
        // A step of 1 is long enough to leave a point, so it is the switch that keeps new ones
        // out, while the old ones age past 0.45 s.
        go->transform().translate({0, 0, 1});
        w.frame(0.1f);
    }
    EXPECT_TRUE(trail->points().empty());
}
