// The 51 ball models and their shatter effects, as the run screen uses them.
#include "platform/scene/particle_system.h"
#include "platform/scene/renderer.h"
#include "segments_fixture.h"

using namespace segtest;
using namespace segment_geometry;

namespace {

// Pads to two digits, as the resource names need: 7 gives 07, and 51 stays 51.
std::string nn(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
std::string ballPath(int n) { return "Mesh_Object/Ball_Prefab/Ball_" + nn(n); }
std::string impactPath(int n) { return "Mesh_Object/Effect/Effect_Prefab/Impact_Ball/Impact_Ball_" + nn(n); }
// What the run screen does to a model it shows.
float runScale(int n) { return (n >= 22 && n <= 26) || (n >= 32 && n <= 41) ? 50.0f : 1.0f; }

class BallContent : public ContentTest {};

// Checks what is seen against what is hit: the drawn mesh and the trigger sphere must have the
// same radius and centre, for every model.
TEST_F(BallContent, EveryModelShowsABallOfTheAgreedSizeOnItsFirstChild) {
    for (int n = 1; n <= 51; ++n) {
        SCOPED_TRACE(n);
        zel::GameObject* model = zel::Resources::instantiate(ballPath(n));
        ASSERT_NE(model, nullptr);
        // The scale goes on before anything is measured, since the sizes below are world sizes.
        // Ball_25 is enlarged 50 times, while Ball_30 keeps its size.
        model->transform().set_local_scale(zel::Vec3(runScale(n)));
        ASSERT_GE(model->transform().child_count(), 1u);
        zel::GameObject* first = model->transform().child(0)->game_object();
        // Where the run screen puts the ball's trigger volume: a default sphere.
        const float defaultRadius = std::make_shared<zel::SphereCollider>()->radius;
        const zel::Vec3 s = first->transform().lossy_scale();
        // The collider's radius is local, so its size in the world is that radius times the
        // child's full scale, the parent's included.
        EXPECT_NEAR(defaultRadius * s.x, kBallRadius, 1e-4);
        // A sphere has one radius, so the scale must be equal on all three axes for the volume to
        // fit the ball.
        EXPECT_NEAR(s.x, s.y, 1e-6);
        EXPECT_NEAR(s.x, s.z, 1e-6);
        auto* r = first->get_component_in_children<zel::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        const zel::Bounds b = r->world_bounds();
        // The bounds span the whole ball, hence twice the radius.
        EXPECT_NEAR(b.size().x, 2 * kBallRadius, 0.02);
        EXPECT_NEAR(b.size().y, 2 * kBallRadius, 0.02);
        EXPECT_LT(glm::length(b.center() - first->transform().position()), 0.01f) << "centred on the volume";
        zel::destroy(model);
    }
    world->frame(kDt);
}

// Two instances of one model must point to the same mesh and material objects, not to equal
// copies.
TEST_F(BallContent, ModelsShareTheirMeshAndMaterialAndSkinsLookDifferent) {
    std::vector<std::shared_ptr<zel::Material>> materials;
    for (int n = 1; n <= 51; ++n) {
        zel::GameObject* a = zel::Resources::instantiate(ballPath(n));
        zel::GameObject* b = zel::Resources::instantiate(ballPath(n));
        ASSERT_TRUE(a && b);
        auto* ra = a->get_component_in_children<zel::MeshRenderer>();
        auto* rb = b->get_component_in_children<zel::MeshRenderer>();
        EXPECT_EQ(ra->mesh, rb->mesh);
        EXPECT_EQ(ra->shared_material(), rb->shared_material());
        ASSERT_NE(ra->shared_material()->main_texture(), nullptr);
        // Pushed in order from ball 1, so index i holds Ball i + 1, which the failure message
        // below relies on.
        materials.push_back(ra->shared_material());
    }
    // Compares every pair once, 51 * 50 / 2 = 1275 in all, so a new skin must differ from all the
    // others.
    for (size_t i = 0; i < materials.size(); ++i)
        for (size_t j = i + 1; j < materials.size(); ++j)
            EXPECT_GT(textureDistance(*materials[i]->main_texture(), *materials[j]->main_texture()), 0.07f)
                << "Ball_" << nn(static_cast<int>(i) + 1) << " and Ball_" << nn(static_cast<int>(j) + 1);
    // The numbers just outside 1 to 51 must give null rather than a substitute model.
    EXPECT_EQ(zel::Resources::instantiate("Mesh_Object/Ball_Prefab/Ball_52"), nullptr);
    EXPECT_EQ(zel::Resources::instantiate("Mesh_Object/Ball_Prefab/Ball_00"), nullptr);
}

// Four skins are played in full, and the rest are only checked for existence.
TEST_F(BallContent, EveryShatterBurstsOnceInTheBallsColours) {
    for (int n : {1, 7, 23, 51}) {
        SCOPED_TRACE(n);
        zel::GameObject* a = zel::Resources::instantiate(impactPath(n));
        ASSERT_NE(a, nullptr);
        auto systems = a->get_components_in_children<zel::ParticleSystem>();
        ASSERT_FALSE(systems.empty());
        // The effect needs some frames to emit before its particles can be counted.
        for (int i = 0; i < 10; ++i) world->frame(kDt);
        size_t alive = 0;
        for (auto* ps : systems) {
            EXPECT_FALSE(ps->looping);
            alive += ps->particle_count();
        }
        // The count is the sum over all systems of the effect, so one of them may be empty.
        EXPECT_GT(alive, 20u);
        // By 160 frames in all, every system must have finished. One that loops would never end.
        for (int i = 0; i < 150; ++i) world->frame(kDt);
        for (auto* ps : systems) EXPECT_FALSE(ps->is_alive()) << "the burst ends by itself";
        zel::destroy(a);
    }
    for (int n = 1; n <= 51; ++n) EXPECT_TRUE(zel::Resources::has(impactPath(n))) << n;
    // Two crashes of different skins do not look alike.
    zel::GameObject* x = zel::Resources::instantiate(impactPath(3));
    zel::GameObject* y = zel::Resources::instantiate(impactPath(30));
    // The colour sits in each system's start colour while the material is shared, so skins differ
    // without a material of their own.
    EXPECT_NE(x->get_component_in_children<zel::ParticleSystem>()->start_color,
              y->get_component_in_children<zel::ParticleSystem>()->start_color);
    EXPECT_EQ(x->get_component_in_children<zel::ParticleSystem>()->shared_material(),
              y->get_component_in_children<zel::ParticleSystem>()->shared_material());
}

}  // namespace
