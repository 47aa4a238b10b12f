#pragma once
// Things the backend draws in the 3D pass: a renderer holds the material and
// the sorting order; MeshRenderer adds the mesh. Particle systems and trails
// are renderers too (scene/particle_system.h, scene/trail_renderer.h), so
// "every renderer below this object" finds them all.
#include <memory>

#include "platform/object.h"
#include "platform/tween_target.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh.h"

namespace zel {

class Renderer : public Component, public ColorTarget {
public:
    // Drawn only while visible, enabled and on an active object.
    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    bool is_drawn() const { return visible_ && is_active_and_enabled(); }

    // Within one render queue, higher orders draw later (on top).
    int sorting_order() const { return sorting_order_; }
    void set_sorting_order(int order) { sorting_order_ = order; }

    // The material shared with every renderer that uses the same asset.
    const std::shared_ptr<Material>& shared_material() const { return material_; }
    void set_shared_material(std::shared_ptr<Material> m);
    // This renderer's own copy, made from the shared one on first use, so
    // changes reach no other renderer. Never null: a renderer without a
    // material gets a fresh default one.
    Material* material();
    bool has_material_instance() const { return instanced_; }

    // The main colour of the material (for colour and alpha tweens); setting
    // it makes this renderer's own instance, reading does not.
    Color get_color() const override;
    void set_color(const Color& c) override;

    // Where the renderer's geometry lies in the world; an empty box at the
    // object's position when it has none.
    virtual Bounds world_bounds() const;

private:
    std::shared_ptr<Material> material_;
    bool instanced_ = false;
    bool visible_ = true;
    int sorting_order_ = 0;
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat = nullptr) : mesh(std::move(m)) {
        if (mat) set_shared_material(std::move(mat));
    }

    std::shared_ptr<Mesh> mesh;
    // The picture only: the mesh is drawn scaled by this about the centre of
    // its bounds (a piece growing into place). The transform, the bounds and
    // any collider keep their size; 0 or less draws nothing.
    float draw_scale = 1;

    Bounds world_bounds() const override;
};

}  // namespace zel
