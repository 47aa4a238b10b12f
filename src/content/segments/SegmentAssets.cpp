#include "content/segments/SegmentAssets.h"

#include <cmath>

#include "content/procedural/MeshKit.h"
#include "content/procedural/Painter.h"
#include "content/procedural/Skins.h"
#include "content/segments/Geometry.h"
#include "content/segments/TrapShapes.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene/material.h"
#include "platform/scene/renderer.h"
#include "run/TunnelView.h"

using namespace segment_geometry;
using paint::mix;
using paint::smooth;
using paint::tri;
using zel::Color;

namespace segment_assets {
namespace {

// register_assets walks this table, so a look left out of it would have no texture or material
// under its name.
constexpr TrapLook kLooks[] = {TrapLook::Gate, TrapLook::Block, TrapLook::Bar,
                               TrapLook::Spike, TrapLook::Channel, TrapLook::Mover};

// Light, near-white patterns: the trap colour tints them, the pattern tells
// the families apart even in the same colour.
paint::Shader trap_shader(TrapLook look) {
    // The shaders capture these two colours by value and so can outlive this call.
    const Color hi = Color::white(), lo = Color::rgb255(200, 200, 206);
    switch (look) {
        case TrapLook::Gate:  // hazard stripes
            // Twelve periods across u and two along v slant the stripes. Both counts are whole, so
            // the pattern meets itself at the texture's borders.
            return [=](float u, float v) { return paint::fract(u * 12 + v * 2) < 0.5f ? hi : lo; };
        case TrapLook::Block:  // a bevelled panel
            return [=](float u, float v) {
                // Distance to the nearest border: 0 on the border itself, 0.5 in the middle of the
                // panel.
                const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
                return mix(paint::shade(lo, 0.85f), hi, smooth(0.0f, 0.12f, edge));
            };
        case TrapLook::Bar:  // a metal shine along the beam
            return [=](float u, float v) {
                // The cosine peaks at v = 0.35 (pure hi) and bottoms out at v = 0.85 (pure lo). It
                // runs one full period, so v = 0 and v = 1 match.
                return mix(lo, hi, 0.5f + 0.5f * std::cos((v - 0.35f) * 6.2831853f));
            };
        case TrapLook::Spike:  // darker at the foot, bright at the tip
            return [=](float u, float v) { return mix(paint::shade(lo, 0.8f), hi, smooth(0.0f, 0.8f, v)); };
        case TrapLook::Channel:  // chevrons pointing along the channel
            return [=](float u, float v) {
                // Within each eighth of u the absolute value goes 0.5, 0, 0.5, which bends the
                // bands along v into V shapes.
                return tri(v * 6 + std::abs(paint::fract(u * 8) - 0.5f)) < 0.25f ? hi : lo;
            };
        case TrapLook::Mover:  // dashes round the ring
        // Sharing the last case means a value outside the enum still gets a shader.
        default:
            return [=](float u, float v) { return paint::fract(u * 16) < 0.6f ? hi : paint::shade(lo, 0.8f); };
    }
}

}  // namespace

// The name is the suffix of both the texture and the material path, here and in build_design.
std::string look_name(TrapLook look) {
    switch (look) {
        case TrapLook::Gate: return "Gate";
        case TrapLook::Block: return "Block";
        case TrapLook::Bar: return "Bar";
        case TrapLook::Spike: return "Spike";
        case TrapLook::Channel: return "Channel";
        case TrapLook::Mover: return "Mover";
    }
    // Reached only by a value outside the enum; it falls back to a look that is registered.
    return "Block";
}

// Piece 1 of design 21 becomes "Mesh_Object/Trap_Mesh/Tunnel_21_1". The number is the index in the
// design's piece list, so reordering that list changes which shape a path names.
std::string trap_piece_path(int id, size_t piece) {
    return kTrapMeshPrefix + std::to_string(id) + "_" + std::to_string(piece);
}

std::string trap_edge_path(int id, size_t piece) { return trap_piece_path(id, piece) + "_Edge"; }

void register_assets() {
    zel::Resources::add_asset(kTubeMesh, [] {
        zel::TubeSection s;
        s.inner_radius = kTubeRadius;
        s.outer_radius = kTubeRadius + kTubeWallThickness;
        s.length = kSegmentLength;
        s.segments = 48;
        // The wall is lit at its vertices: rings close enough that the rim
        // and the fog, which change fastest beside the eye, follow the
        // picture lit per pixel within a few levels.
        s.rings = 8;
        return zel::Mesh::tube_section(s);
    });
    for (int skin = 1; skin <= skins::kTubeSkinCount; ++skin)
        zel::Resources::add_asset(TunnelView::TexturePath(skin), [skin] { return skins::tube_texture(skin); });
    zel::Resources::add_asset(kTubeMaterial, [] {
        // Lit at its vertices: the wall fills most of the screen, and its
        // light changes slowly along it.
        auto m = std::make_shared<zel::Material>("VertexLit");
        m->set_main_texture(zel::Resources::load<zel::Texture>(TunnelView::TexturePath(1)));
        return m;
    });

    for (TrapLook look : kLooks) {
        const std::string name = look_name(look);
        zel::Resources::add_asset(kTrapTexturePrefix + name,
                                  [look] { return paint::texture(64, 64, trap_shader(look)); });
        zel::Resources::add_asset(kTrapMaterialPrefix + name, [name] {
            // Opaque on purpose: the segment sets the trap colour with alpha 0.
            auto m = std::make_shared<zel::Material>("Standard");
            m->transparent = false;
            m->set_main_texture(zel::Resources::load<zel::Texture>(kTrapTexturePrefix + name));
            return m;
        });
    }

    zel::Resources::add_asset(kTrapEdgeMaterial, [] {
        auto m = std::make_shared<zel::Material>("Unlit", Color::rgb255(28, 22, 40));
        m->set_float("_Cull", 1);  // only the shell's far side: a line round the piece
        return m;
    });
    for (const SegmentDesign& d : segment_designs())
        for (size_t i = 0; i < d.pieces.size(); ++i) {
            auto build = d.pieces[i].build;
            const std::string piece = trap_piece_path(d.id, i);
            zel::Resources::add_asset(piece, [build] { return trap_shapes::make_shape(build()); });
            zel::Resources::add_asset(trap_edge_path(d.id, i), [piece]() -> std::shared_ptr<zel::Asset> {
                auto shape = zel::Resources::load<trap_shapes::TrapShape>(piece);
                return shape && shape->mesh ? meshkit::shell(*shape->mesh, kTrapEdgeWidth) : nullptr;
            });
        }
}

// The view is written only once the root exists. On failure the result is null and view keeps the
// caller's value, so callers start it at nullptr.
zel::GameObject* make_segment_root(int id, zel::Transform* parent, TunnelView*& view) {
    zel::GameObject* root = zel::GameObject::create("Tunnel_" + std::to_string(id), parent);
    if (!root) return nullptr;
    view = root->add_component<TunnelView>();
    zel::GameObject* tube = zel::GameObject::create("Tube", &root->transform());
    auto* r = tube->add_component<zel::MeshRenderer>(zel::Resources::load<zel::Mesh>(kTubeMesh),
                                                    zel::Resources::load<zel::Material>(kTubeMaterial));
    view->m_MeshRenderer.reset(r);
    return root;
}

zel::GameObject* add_point(zel::GameObject* root) {
    zel::GameObject* point = zel::GameObject::create("Point", &root->transform());
    point->set_tag("Point");
    point->transform().set_local_position({0, 0, kPointZ});
    auto* box = point->add_component<zel::BoxCollider>();
    // An 8 by 8 square encloses the whole circle of radius 4, so the box is crossed at any angle
    // of the ball.
    box->size = {2 * kTubeRadius, 2 * kTubeRadius, kPointDepth};
    return point;
}

}  // namespace segment_assets
