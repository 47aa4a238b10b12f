/*
 * Keeps the material shared until material() or set_color() needs one to change, then puts a
 * private copy in its place.
 */
#include "platform/scene/renderer.h"

namespace zel {

void Renderer::set_shared_material(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    // The incoming material is shared again, so the next material() call must copy it before
    // anyone changes it.
    instanced_ = false;
}

Material* Renderer::material() {
    if (!instanced_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        instanced_ = true;
    }
    return material_.get();
}

Color Renderer::get_color() const { return material_ ? material_->color() : Color::white(); }

void Renderer::set_color(const Color& c) { material()->set_color(c); }

Bounds Renderer::world_bounds() const {
    Vec3 p = transform().position();
    return {p, p};
}

Bounds MeshRenderer::world_bounds() const {
    if (!mesh) return Renderer::world_bounds();
    return mesh->bounds.transformed(transform().world_matrix());
}

}  // namespace zel
