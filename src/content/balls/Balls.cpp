// The 51 ball models and their 51 shatter effects. Every model is the same
// kind of tree:
//
//   Ball_NN            the model root the run screen scales (1 or 50)
//     Ball             first child: the ball itself, kBallRadius in the world;
//                      the run screen adds BallView and the trigger volume here
//       Skin           the painted sphere, rolling forwards
//
// Meshes, textures and materials are shared assets, painted once.
#include <string>
#include <utility>

#include "content/ContentParts.h"
#include "content/balls/BallIcons.h"
#include "content/procedural/MeshKit.h"
#include "content/procedural/Painter.h"
#include "content/procedural/Skins.h"
#include "content/segments/Geometry.h"
#include "platform/resources.h"
#include "platform/scene/material.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/renderer.h"
#include "run/motion/Roata1AnimationY.h"

using namespace segment_geometry;

namespace {

const std::string kBallPrefix = "Mesh_Object/Ball_Prefab/Ball_";
const std::string kImpactPrefix = "Mesh_Object/Effect/Effect_Prefab/Impact_Ball/Impact_Ball_";
const std::string kSmoothMesh = "Mesh_Object/Ball_Prefab/Mesh/Sphere";
const std::string kFacetedMesh = "Mesh_Object/Ball_Prefab/Mesh/Sphere_Faceted";
const std::string kBallTexPrefix = "Mesh_Object/Ball_Tex/Ball_";
const std::string kBallMatPrefix = "Mesh_Object/Ball_Prefab/Mat/Ball_";
const std::string kShardMaterial = "Mesh_Object/Effect/Materials/Shard";
const std::string kSparkMaterial = "Mesh_Object/Effect/Materials/Spark";

// The run screen shows these skins at scale 50, so their models are built 50 times smaller.
constexpr float kSmallModelScale = 50.0f;
// Turns per second of the rolling skin, about right for the run's starting speeds.
constexpr float kRollSeconds = 0.25f;

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

bool is_small_model(int skin) { return (skin >= 22 && skin <= 26) || (skin >= 32 && skin <= 41); }

void register_shared_assets() {
    // Radius 0.5, as a SphereCollider with default fields.
    zel::Resources::add_asset(kSmoothMesh, [] { return zel::Mesh::sphere(0.5f, 32, 20); });
    zel::Resources::add_asset(kFacetedMesh, [] { return meshkit::faceted(*zel::Mesh::sphere(0.5f, 12, 8)); });
    zel::Resources::add_asset(kShardMaterial, [] {
        auto m = std::make_shared<zel::Material>("Particles");
        m->transparent = true;
        m->set_main_texture(paint::texture(8, 8, [](float, float) { return zel::Color::white(); }));
        return m;
    });
    zel::Resources::add_asset(kSparkMaterial, [] {
        auto m = std::make_shared<zel::Material>("Particles");
        m->transparent = true;
        m->set_main_texture(paint::texture(32, 32, [](float u, float v) {
            const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
            return zel::Color::white().with_alpha(1 - paint::smooth(0.2f, 1.0f, d));
        }, zel::WrapMode::Clamp));
        return m;
    });
}

zel::GameObject* build_ball(int skin, zel::Transform* parent) {
    const skins::BallLook look = skins::ball_look(skin);
    zel::GameObject* root = zel::GameObject::create("Ball_" + two_digits(skin), parent);
    if (!root) return nullptr;
    zel::GameObject* ball = zel::GameObject::create("Ball", &root->transform());
    const float scale = 2 * kBallRadius / (is_small_model(skin) ? kSmallModelScale : 1.0f);
    ball->transform().set_local_scale({scale, scale, scale});
    zel::GameObject* skin_obj = zel::GameObject::create("Skin", &ball->transform());
    // Its local y runs along +x, so the spin below rolls the ball forwards.
    skin_obj->transform().set_local_euler_angles({0, 0, -90});
    const std::string& mesh = look.shape == skins::BallShape::Faceted ? kFacetedMesh : kSmoothMesh;
    skin_obj->add_component<zel::MeshRenderer>(zel::Resources::load<zel::Mesh>(mesh),
                                               zel::Resources::load<zel::Material>(kBallMatPrefix + two_digits(skin)));
    skin_obj->add_component<Roata1AnimationY>()->m_duration = kRollSeconds;
    return root;
}

zel::ParticleSystem* add_burst(zel::GameObject* root, const std::string& name, const std::string& material,
                               zel::Color color, int count, zel::FloatRange speed, zel::FloatRange size,
                               zel::FloatRange life, float gravity) {
    zel::GameObject* obj = zel::GameObject::create(name, &root->transform());
    auto* ps = obj->add_component<zel::ParticleSystem>();
    ps->set_shared_material(zel::Resources::load<zel::Material>(material));
    ps->looping = false;
    // All of it in the first frames: a burst.
    ps->duration = 0.05f;
    ps->emission_rate = static_cast<float>(count) / ps->duration;
    ps->max_particles = count;
    ps->shape = zel::EmitterShape::Sphere;
    ps->shape_radius = kBallRadius;
    ps->start_speed = speed;
    ps->start_size = size;
    ps->start_lifetime = life;
    ps->start_color = color;
    ps->end_color = color.with_alpha(0);
    ps->end_size_factor = 0.4f;
    ps->gravity_modifier = gravity;
    ps->simulation_space = zel::SimulationSpace::Local;
    return ps;
}

zel::GameObject* build_impact(int skin, zel::Transform* parent) {
    const skins::BallLook look = skins::ball_look(skin);
    zel::GameObject* root = zel::GameObject::create("Impact_Ball_" + two_digits(skin), parent);
    if (!root) return nullptr;
    // Chunks in the ball's colour bounce back off the trap and fall away;
    // sparks in its accent fly out past the fail panel's card, which covers
    // the middle of the screen a moment later; a flash where the ball was
    // marks the hit. Bursts open backwards (towards the camera): forwards
    // they would vanish into the trap that stopped the ball.
    const int chunks = look.shape == skins::BallShape::Faceted ? 48 : 40;
    zel::ParticleSystem* shards = add_burst(root, "Shards", kShardMaterial, look.main, chunks, {3.0f, 8.0f},
                                            {0.18f, 0.38f}, {0.8f, 1.4f}, 1.2f);
    zel::ParticleSystem* sparks = add_burst(root, "Sparks", kSparkMaterial, look.accent, 70, {6.0f, 14.0f},
                                            {0.1f, 0.22f}, {0.35f, 0.7f}, 0.2f);
    for (auto [ps, angle] : {std::pair{shards, 65.0f}, std::pair{sparks, 80.0f}}) {
        ps->shape = zel::EmitterShape::Cone;
        ps->shape_angle = angle;
        ps->transform().set_local_euler_angles({0, 180, 0});
    }
    zel::ParticleSystem* flash =
        add_burst(root, "Flash", kSparkMaterial, paint::mix(look.accent, zel::Color::white(), 0.6f), 2, 0.0f,
                  {2.4f, 3.0f}, {0.16f, 0.22f}, 0.0f);
    flash->shape = zel::EmitterShape::Point;
    flash->end_size_factor = 1.6f;
    return root;
}

}  // namespace

void RegisterBallContent() {
    register_shared_assets();
    RegisterBallIcons();
    for (int skin = 1; skin <= skins::kBallSkinCount; ++skin) {
        const std::string nn = two_digits(skin);
        zel::Resources::add_asset(kBallTexPrefix + nn, [skin] { return skins::ball_texture(skin); });
        zel::Resources::add_asset(kBallMatPrefix + nn, [nn] {
            auto m = std::make_shared<zel::Material>("Standard");
            m->set_main_texture(zel::Resources::load<zel::Texture>(kBallTexPrefix + nn));
            return m;
        });
        zel::Resources::add_prefab(kBallPrefix + nn, [skin](zel::Transform* parent) { return build_ball(skin, parent); });
        zel::Resources::add_prefab(kImpactPrefix + nn,
                                   [skin](zel::Transform* parent) { return build_impact(skin, parent); });
    }
}
