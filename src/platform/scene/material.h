#pragma once
// Materials: a shader name and named properties, as the backend's shaders
// read them. "_Color" is the main colour and "_MainTex" the main texture;
// effects set their own names ("_ShakeStrength", "_MinX", ...) and the
// backend passes along whatever its shader knows.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/math.h"
#include "platform/resources.h"
#include "platform/scene/texture.h"
#include "platform/tween_target.h"

namespace zel {

// Where the backend's queues start: opaque geometry draws first, then
// transparent surfaces back to front.
constexpr int kRenderQueueGeometry = 2000;
constexpr int kRenderQueueTransparent = 3000;

// A tween on a material fades it for every renderer that shares it.
class Material : public Asset, public ColorTarget {
public:
    Material() = default;
    explicit Material(std::string shader_name, Color main = Color::white());

    std::string shader = "Standard";

    // Blended with alpha when true; opaque surfaces ignore their alpha.
    bool transparent = false;

    // The explicit queue when set, else geometry or transparent by the flag.
    int render_queue() const;
    void set_render_queue(int queue) { render_queue_ = queue; }

    Color color() const { return get_color("_Color"); }
    Color get_color() const override { return color(); }
    void set_color(const Color& c) override { colors_["_Color"] = c; }
    std::shared_ptr<Texture> main_texture() const { return get_texture("_MainTex"); }
    void set_main_texture(std::shared_ptr<Texture> t) { set_texture("_MainTex", std::move(t)); }
    Vec2 main_texture_offset() const { return texture_offset("_MainTex"); }
    void set_main_texture_offset(const Vec2& o) { set_texture_offset("_MainTex", o); }
    Vec2 main_texture_scale() const { return texture_scale("_MainTex"); }
    void set_main_texture_scale(const Vec2& s) { set_texture_scale("_MainTex", s); }

    // Named properties. Reads of unset names give the fallback (white,
    // 0, zero, null, offset 0, scale 1).
    void set_color(const std::string& name, const Color& c) { colors_[name] = c; }
    Color get_color(const std::string& name) const;
    void set_float(const std::string& name, float v) { floats_[name] = v; }
    float get_float(const std::string& name, float fallback = 0) const;
    void set_vector(const std::string& name, const Vec4& v) { vectors_[name] = v; }
    Vec4 get_vector(const std::string& name) const;
    void set_texture(const std::string& name, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> get_texture(const std::string& name) const;
    void set_texture_offset(const std::string& name, const Vec2& o) { offsets_[name] = o; }
    Vec2 texture_offset(const std::string& name) const;
    void set_texture_scale(const std::string& name, const Vec2& s) { scales_[name] = s; }
    Vec2 texture_scale(const std::string& name) const;
    bool has_property(const std::string& name) const;

    // Everything set, for the backend.
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vec4>& vectors() const { return vectors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

private:
    std::optional<int> render_queue_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> vectors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Vec2> offsets_;
    std::map<std::string, Vec2> scales_;
};

}  // namespace zel
