// The finish segment: a chequered band on the wall, the "End" box across the
// tube, and the celebration that the win shows.
#include <cmath>

#include "content/procedural/MeshKit.h"
#include "content/procedural/Painter.h"
#include "content/segments/Geometry.h"
#include "content/segments/SegmentAssets.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/renderer.h"
#include "run/TunnelView.h"

using namespace segment_geometry;
using namespace segment_assets;

namespace {

const std::string kBandMesh = "Mesh_Object/Finish/Band_Mesh";
const std::string kBandMaterial = "Mesh_Object/Finish/Band_Mat";
const std::string kGlowMesh = "Mesh_Object/Finish/Glow_Mesh";
const std::string kGlowMaterial = "Mesh_Object/Finish/Glow_Mat";
const std::string kConfettiMaterial = "Mesh_Object/Effect/Materials/Confetti";

constexpr float kBandLength = 1.6f;

// Registers each mesh and material under a name that build_end_segment and add_confetti load
// again, so both sides share the constants above.
void register_finish_assets() {
    zel::Resources::add_asset(kBandMesh, [] {
        zel::TubeSection s;
        // The band's inner face stands 0.04 inside the wall, so the wall does not cover the
        // pattern, while its outer face is sunk 0.05 into it.
        s.inner_radius = kTubeRadius - 0.04f;
        s.outer_radius = kTubeRadius + 0.05f;
        s.length = kBandLength;
        s.segments = 64;
        return zel::Mesh::tube_section(s);
    });
    zel::Resources::add_asset(kBandMaterial, [] {
        auto m = std::make_shared<zel::Material>("Standard");
        m->set_main_texture(paint::texture(128, 16, [](float u, float v) {
            // The parity of column plus row picks the colour, over 32 columns and 4 rows. At u
            // 0.1, v 0.1 the sum is 3 + 0, dark; at v 0.3 it is 3 + 1, white. An even number of
            // columns keeps the alternation intact where the band closes on itself.
            const bool dark = (static_cast<int>(u * 32) + static_cast<int>(v * 4)) % 2;
            return dark ? zel::Color::rgb255(30, 30, 36) : zel::Color::white();
        }));
        return m;
    });
    // Set 0.25 in from the wall, which leaves room for the ring's own thickness of 0.12.
    zel::Resources::add_asset(kGlowMesh, [] { return meshkit::torus(kTubeRadius - 0.25f, 0.12f, 64, 8); });
    zel::Resources::add_asset(kGlowMaterial, [] {
        auto m = std::make_shared<zel::Material>("Unlit", zel::Color::rgb255(255, 236, 120));
        return m;
    });
    zel::Resources::add_asset(kConfettiMaterial, [] {
        auto m = std::make_shared<zel::Material>("Particles");
        // The star is cut out by alpha alone, so the material has to blend.
        m->transparent = true;
        // Little stars: plain squares read as a broken picture, not a party.
        m->set_main_texture(paint::texture(32, 32, [](float u, float v) {
            const float x = u * 2 - 1, y = v * 2 - 1;
            // Taking a quarter turn off the angle puts one point of the star on the positive y
            // axis.
            const float r = std::hypot(x, y), a = std::atan2(y, x) - 1.5707963f;
            // The cosine peaks five times per turn, giving five points. The outline runs between
            // 0.55 - 0.38 = 0.17 in the notches and 0.93 at the tips, which keeps the star inside
            // the texture.
            const float edge = 0.55f + 0.38f * std::cos(a * 5);
            // Alpha drops from 1 to 0 over the last 0.08 before the outline, so the rim is soft.
            return zel::Color::white().with_alpha(1 - paint::smooth(edge - 0.08f, edge, r));
        }, zel::WrapMode::Clamp));
        return m;
    });
}

// Adds one looping emitter below ef. The caller has already switched ef off, so the emitter stays
// idle until ef is activated.
void add_confetti(zel::GameObject* ef, const std::string& name, zel::Color color, float angle) {
    zel::GameObject* obj = zel::GameObject::create(name, &ef->transform());
    obj->transform().set_local_euler_angles({0, 0, angle});
    // From the top of the wall, showering towards the axis and on along the tube.
    obj->transform().set_local_position({0, 0, 0});
    auto* ps = obj->add_component<zel::ParticleSystem>();
    ps->set_shared_material(zel::Resources::load<zel::Material>(kConfettiMaterial));
    ps->shape = zel::EmitterShape::Sphere;
    // Particles are born at least 0.8 inside the wall, not within it.
    ps->shape_radius = kTubeRadius - 0.8f;
    ps->looping = true;
    ps->duration = 2;
    ps->emission_rate = 60;
    ps->start_lifetime = {1.2f, 2.2f};
    ps->start_speed = {1.5f, 4.0f};
    ps->start_size = {0.2f, 0.34f};
    ps->start_color = color;
    // Only the alpha changes over a particle's life, so it fades without shifting its hue.
    ps->end_color = color.with_alpha(0);
    ps->gravity_modifier = 0.25f;
    // At 60 a second and at most 2.2 seconds of life about 132 are alive at once, well under this
    // cap.
    ps->max_particles = 300;
}

// Builds the finish under parent and returns its root, or null when the shared root cannot be
// made. make_segment_root also fills view, which is used only after that check.
zel::GameObject* build_end_segment(zel::Transform* parent) {
    TunnelView* view = nullptr;
    zel::GameObject* root = make_segment_root(-1, parent, view);
    if (!root) return nullptr;

    zel::GameObject* band = zel::GameObject::create("Finish", &root->transform());
    band->transform().set_local_position({0, 0, kEndZ - kBandLength / 2});
    band->add_component<zel::MeshRenderer>(zel::Resources::load<zel::Mesh>(kBandMesh),
                                           zel::Resources::load<zel::Material>(kBandMaterial));

    zel::GameObject* end = zel::GameObject::create("End", &root->transform());
    end->set_tag("End");
    end->transform().set_local_position({0, 0, kEndZ});
    auto* box = end->add_component<zel::BoxCollider>();
    // The box spans the full diameter both ways, so it covers the whole cross-section and the ball
    // meets it at whatever angle it rides.
    box->size = {2 * kTubeRadius, 2 * kTubeRadius, kPointDepth};

    // Hidden before anything is added, so nothing in it starts before the win.
    zel::GameObject* ef = zel::GameObject::create("Ef", &root->transform());
    ef->set_active(false);
    ef->transform().set_local_position({0, 0, kEndZ});
    zel::GameObject* glow = zel::GameObject::create("Glow", &ef->transform());
    glow->add_component<zel::MeshRenderer>(zel::Resources::load<zel::Mesh>(kGlowMesh),
                                           zel::Resources::load<zel::Material>(kGlowMaterial));
    add_confetti(ef, "Confetti_Gold", zel::Color::rgb255(255, 206, 40), 0);
    add_confetti(ef, "Confetti_Pink", zel::Color::rgb255(255, 80, 170), 120);
    add_confetti(ef, "Confetti_Cyan", zel::Color::rgb255(40, 220, 255), 240);
    // The view keeps the handle to the hidden group, since activating ef brings up the glow and
    // all three emitters together.
    view->m_efObj.reset(ef);
    return root;
}

}  // namespace

// The "-1" in the prefab's name matches the number that build_end_segment gives to
// make_segment_root, so the two must change together.
void RegisterEndSegment() {
    register_finish_assets();
    zel::Resources::add_prefab(kSegmentPrefix + "-1", [](zel::Transform* parent) { return build_end_segment(parent); });
}
