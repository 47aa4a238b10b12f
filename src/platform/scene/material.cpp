/*
 * Stores a material's properties by name in one map per kind, so the same name can hold a colour
 * and a float independently. Reads go through find, so asking for an unset name returns a fallback
 * and leaves no entry behind.
 */
#include "platform/scene/material.h"

namespace zel {

// Writes "_Color" at once, whereas a default-constructed material has no such entry and merely
// reads as white.
Material::Material(std::string shader_name, Color main) : shader(std::move(shader_name)) { set_color(main); }

int Material::render_queue() const {
    // Being optional, an explicit queue of 0 still overrides the flag.
    if (render_queue_) return *render_queue_;
    return transparent ? kRenderQueueTransparent : kRenderQueueGeometry;
}

Color Material::get_color(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::white() : it->second;
}

float Material::get_float(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

Vec4 Material::get_vector(const std::string& name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vec4(0) : it->second;
}

void Material::set_texture(const std::string& name, std::shared_ptr<Texture> t) {
    // Null is never stored, since has_property would count the entry.
    if (t)
        textures_[name] = std::move(t);
    else
        textures_.erase(name);
}

std::shared_ptr<Texture> Material::get_texture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

Vec2 Material::texture_offset(const std::string& name) const {
    auto it = offsets_.find(name);
    return it == offsets_.end() ? Vec2(0) : it->second;
}

Vec2 Material::texture_scale(const std::string& name) const {
    auto it = scales_.find(name);
    return it == scales_.end() ? Vec2(1) : it->second;
}

bool Material::has_property(const std::string& name) const {
    // An offset or scale counts even without a texture.
    return colors_.count(name) || floats_.count(name) || vectors_.count(name) || textures_.count(name) ||
           offsets_.count(name) || scales_.count(name);
}

}  // namespace zel
