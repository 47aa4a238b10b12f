// The gem a revealed segment may place: its root sits on the tube axis and
// the segment turns it to a random angle; the gem itself hangs at the ball's
// distance from the axis, in the plain segment that follows.
#include "content/procedural/MeshKit.h"
#include "content/segments/Geometry.h"
#include "content/segments/SegmentAssets.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene/material.h"
#include "platform/scene/renderer.h"
#include "run/TunnelView.h"
#include "run/motion/Roata1AnimationY.h"

using namespace segment_geometry;

namespace {

const std::string kGemMesh = "Mesh_Object/Ball_Prefab/Mesh/Gem";
const std::string kGemMaterial = "Mesh_Object/Ball_Prefab/Mat/Gem";

zel::GameObject* build_gem(zel::Transform* parent) {
    zel::GameObject* root = zel::GameObject::create("Ball_Gem_01", parent);
    if (!root) return nullptr;
    zel::GameObject* gem = zel::GameObject::create("Gem", &root->transform());
    gem->set_tag("Score");
    gem->transform().set_local_position({0, -kBallPathRadius, kGemZ});
    gem->add_component<zel::SphereCollider>()->radius = kGemRadius;
    zel::GameObject* spin = zel::GameObject::create("Spin", &gem->transform());
    spin->add_component<zel::MeshRenderer>(zel::Resources::load<zel::Mesh>(kGemMesh),
                                           zel::Resources::load<zel::Material>(kGemMaterial));
    spin->add_component<Roata1AnimationY>()->m_duration = 1.5f;
    return root;
}

}  // namespace

void RegisterGem() {
    zel::Resources::add_asset(kGemMesh, [] {
        // Taller than wide, like a cut stone standing on its point.
        auto m = meshkit::octahedron(kGemRadius);
        for (auto& p : m->positions) p.y *= 1.35f;
        m->recalculate_normals();
        m->recalculate_bounds();
        return meshkit::faceted(*m);
    });
    zel::Resources::add_asset(kGemMaterial, [] {
        auto m = std::make_shared<zel::Material>("Standard", zel::Color::rgb255(40, 230, 200));
        // A glow of its own, so a gem reads on a dark tube too.
        m->set_color("_EmissionColor", zel::Color::rgb255(10, 90, 80));
        return m;
    });
    zel::Resources::add_prefab(TunnelView::kGemPath, [](zel::Transform* parent) { return build_gem(parent); });
}
