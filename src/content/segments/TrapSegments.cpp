// The plain segment and one prefab per scripted segment design.
#include "content/segments/SegmentAssets.h"
#include "content/segments/TrapShapes.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene/renderer.h"
#include "run/TunnelView.h"
#include "run/motion/Roata1AnimationZ1.h"
#include "run/motion/Roata1AnimationZ2.h"

using namespace segment_assets;

namespace {

// Adds a node under the trap root whose rotator turns everything below it. The caller must hang
// the pieces on the returned node, or they stay still while it turns.
zel::GameObject* add_mover(zel::GameObject* trap, const TrapMotion& motion) {
    zel::GameObject* mover = zel::GameObject::create("Mover", &trap->transform());
    RotatorBase* rot = nullptr;
    if (motion.kind == TrapMotion::Kind::Swing)
        rot = mover->add_component<Roata1AnimationZ1>();
    else
        rot = mover->add_component<Roata1AnimationZ2>();
    rot->m_duration = motion.duration;
    rot->m_pause = motion.pause;
    rot->m_desiner = motion.desiner;
    return mover;
}

// Builds root, trap, pieces and "Point" box in that order, and gives up with null if the root
// can't be made.
zel::GameObject* build_design(const SegmentDesign& d, zel::Transform* parent) {
    TunnelView* view = nullptr;
    zel::GameObject* root = make_segment_root(d.id, parent, view);
    if (!root) return nullptr;

    zel::GameObject* trap = zel::GameObject::create("Trap", &root->transform());
    view->m_trapObj.reset(trap);
    // Pieces go under the mover when there is one. The view's trap object stays the trap root
    // either way.
    zel::GameObject* holder = d.motion ? add_mover(trap, *d.motion) : trap;

    auto material = zel::Resources::load<zel::Material>(kTrapMaterialPrefix + look_name(d.look));
    auto edgeMaterial = zel::Resources::load<zel::Material>(kTrapEdgeMaterial);
    for (size_t i = 0; i < d.pieces.size(); ++i) {
        auto shape = zel::Resources::load<trap_shapes::TrapShape>(trap_piece_path(d.id, i));
        // A shape that fails to load is skipped; the others keep their own index in name and path.
        if (!shape) continue;
        zel::GameObject* piece = zel::GameObject::create("Trap_" + std::to_string(i), &holder->transform());
        piece->set_tag("Trap");
        auto* r = piece->add_component<zel::MeshRenderer>(shape->mesh, material);
        // Collision uses the solid made from the same triangles as the visible mesh.
        piece->add_component<zel::MeshCollider>()->mesh = shape->solid;
        view->m_TrapMeshRenderer.emplace_back(r);
        // Below the piece, so it shows and hides with it and takes no trap colour.
        zel::GameObject* edge = zel::GameObject::create("Edge", &piece->transform());
        // The outline gets no collider and is not added to the view's trap renderers.
        edge->add_component<zel::MeshRenderer>(zel::Resources::load<zel::Mesh>(trap_edge_path(d.id, i)), edgeMaterial);
    }
    add_point(root);
    return root;
}

}  // namespace

void RegisterTrapSegments() {
    // The plain segment is just root and tube, with neither trap nor "Point" box.
    zel::Resources::add_prefab(kSegmentPrefix + "0", [](zel::Transform* parent) {
        TunnelView* view = nullptr;
        return make_segment_root(0, parent, view);
    });
    for (const SegmentDesign& d : segment_designs()) {
        const int id = d.id;
        zel::Resources::add_prefab(kSegmentPrefix + std::to_string(id), [id](zel::Transform* parent) {
            // The lambda keeps only the id and looks the design up each time a prefab is built.
            const SegmentDesign* design = find_segment_design(id);
            return design ? build_design(*design, parent) : nullptr;
        });
    }
}
