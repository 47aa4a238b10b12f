/*
 * Turns a camera's view of a world into GL draws. draw() sets the camera's uniforms and cull
 * volume, walks the object tree into a list of items, sorts it, builds particles, trails and
 * skeleton slots into a shared dynamic buffer, then issues an item at a time. draw_models() takes
 * a ready list of meshes with their own matrices through the same sorting and drawing. Both share
 * items_, camera_ and the shader variants, so one pass must end before the next begins. camera_
 * must be filled before culling or drawing, since both read it.
 */
#include "platform/render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/scene/particle_system.h"
#include "platform/scene/skeleton.h"
#include "platform/scene/trail_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/world.h"

namespace zel::render {
namespace {

// Both stages are compiled once per variant (see ScenePass::Variant): what
// a draw does not use is left out by the preprocessor rather than skipped
// by a branch on a uniform, since a software rasteriser runs every side of
// such a branch for every pixel. The first line is the version, then the
// variant's defines: LIT, VSHADE (shaded at the vertices), FOG, CLIP,
// VCOLOR (the vertices' colours tint), BLEND (0 opaque, 1 alpha, 2
// additive), LIGHTS (0 to 4) and POINTS (a bit per light that is a point
// light), then kShadeSrc, the lighting both stages may do.
//
// A draw shaded at the vertices works out its light, tint and fog there,
// and each pixel is only its texel times v_mul plus v_add: such a variant
// takes the draw's lighting, blending and tint as uniforms instead (a
// branch per vertex is cheap), so that the unlit draws, the effects and
// the large vertex-lit surfaces of a camera share one program.
const char* kShadeSrc = R"(uniform vec3 u_eye;
uniform vec3 u_ambient;
uniform vec3 u_emission;
uniform vec4 u_light_vec[4];  // xyz towards the light (directional) or its position (point)
uniform vec4 u_light_color[4];  // rgb times intensity, a the range of a point light
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;     // start, 1 / (end - start)
uniform float u_rim;
uniform float u_specular;
#if LIT
// Light i's diffuse and highlight at p.
void add_light(int i, bool point, vec3 p, vec3 n, vec3 v, float ndv, inout vec3 light, inout vec3 spec) {
    vec3 l = u_light_vec[i].xyz;
    float att = 1.0;
    if (point) {
        vec3 d = u_light_vec[i].xyz - p;
        float dl = length(d);
        l = d / max(dl, 1e-5);
        att = clamp(1.0 - dl / max(u_light_color[i].a, 1e-5), 0.0, 1.0);
        att *= att;
    }
    // Wrapped diffuse: the side turned away still shows some shape.
    float ndl = dot(n, l);
    light += u_light_color[i].rgb * (max(0.0, (ndl + 0.25) / 1.25) * att);
    // n.h without making the half vector h = (l + v) / |l + v|: for unit l
    // and v, |l + v| is the square root of 2 + 2 l.v, and n.l and n.v are
    // known already.
    float ndh = (ndl + ndv) * inversesqrt(max(2.0 + 2.0 * dot(l, v), 1e-10));
    // The 32nd power by squaring: pow() is an exp and a log per pixel. Only
    // the lit side shines.
    float s1 = ndl > 0.0 ? max(ndh, 0.0) : 0.0;
    float s2 = s1 * s1;
    float s4 = s2 * s2;
    float s8 = s4 * s4;
    float s16 = s8 * s8;
    spec += u_light_color[i].rgb * (s16 * s16 * u_specular * att);
}
// The light at p with the unit normal n, seen along the unit v towards the
// eye: diffuse (the ambient in it), highlight, and the rim's strength.
void shade(vec3 p, vec3 n, vec3 v, out vec3 light, out vec3 spec, out float rim) {
    light = u_ambient;
    spec = vec3(0.0);
    // A constant count: the compiler unrolls the loop and folds each kind.
    float ndv = dot(n, v);
    for (int i = 0; i < LIGHTS; ++i) add_light(i, ((POINTS >> i) & 1) != 0, p, n, v, ndv, light, spec);
    float facing = 1.0 - clamp(ndv, 0.0, 1.0);
    rim = facing * facing * facing * u_rim;
}
#endif
)";

// The vertex stage. In a VSHADE variant the pixel's colour is reduced to texel * v_mul + v_add, so
// light, tint and fog are all folded into those two here. With fog from 40 to 180 and a vertex 110
// away, f is (110 - 40) / 140 = 0.5: v_mul is halved and v_add gains half the fog's colour, or
// none of it for added light (u_draw.z is 1). The texture coordinate is uv * scale + offset, so
// 0.5 with scale 2 and offset 0.25 samples at 1.25.
const char* kVertexSrc = R"(#version 330 core
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_proj;
uniform vec4 u_uv_st;
uniform vec4 u_clip;          // min x, min y, max x, max y in the world's xy plane
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#if VSHADE
uniform vec4 u_color;
// x: lit, y: alpha from the texel and the tint (else opaque), z: added
// light (fades to nothing in the fog rather than to its colour).
uniform vec3 u_draw;
out vec4 v_mul;
out vec4 v_add;
#endif
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
#if LIT && !VSHADE
    v_normal = u_normal_matrix * a_normal;
#else
    v_normal = vec3(0.0);
#endif
#if VSHADE
    vec4 tint = u_color * a_color;
    vec3 mul = tint.rgb;
    vec3 add = vec3(0.0);
    vec3 to_eye = u_eye - world.xyz;
    float dd = max(dot(to_eye, to_eye), 1e-10);
    float inv_dist = inversesqrt(dd);
#if LIGHTS > 0
    if (u_draw.x > 0.5) {
        // Only the front is lit: this stage does not know which side shows.
        vec3 light, spec;
        float rim;
        shade(world.xyz, normalize(u_normal_matrix * a_normal), to_eye * inv_dist, light, spec, rim);
        // rgb * light + spec + (rgb * 0.5 + 0.5) * rim + emission, gathered.
        mul = tint.rgb * (light + vec3(0.5 * rim));
        add = spec + vec3(0.5 * rim) + u_emission;
    }
#endif
#if FOG
    float f = clamp((dd * inv_dist - u_fog_range.x) * u_fog_range.y, 0.0, 1.0);
    mul *= 1.0 - f;
    add = add * (1.0 - f) + u_fog_color * (f * (1.0 - u_draw.z));
#endif
    v_mul = vec4(mul, tint.a * u_draw.y);
    v_add = vec4(add, 1.0 - u_draw.y);
    v_color = vec4(1.0);
#elif VCOLOR
    v_color = a_color;
#else
    v_color = vec4(1.0);
#endif
    v_uv = a_uv * u_uv_st.xy + u_uv_st.zw;
    // Clipped by planes rather than a discard in the fragment stage, which
    // would keep every fragment of every draw from being rejected by depth
    // before it is shaded. WebGL 2 has no clip planes, so there the
    // fragment stage discards instead.
#if CLIP && !defined(GL_ES)
    gl_ClipDistance[0] = world.x - u_clip.x;
    gl_ClipDistance[1] = world.y - u_clip.y;
    gl_ClipDistance[2] = u_clip.z - world.x;
    gl_ClipDistance[3] = u_clip.w - world.y;
#endif
    gl_Position = u_view_proj * world;
}
)";

// The fragment stage. Unless the variant is vertex-shaded, the light is worked out here per pixel,
// with the normal turned round on back faces so that a double-sided surface is lit on the side
// that shows. Fog comes after the highlight, rim and emission, so those fade with distance too.
// Opaque variants write alpha 1 whatever the texel holds. The light and fog formulas must stay in
// step with the vertex stage, or the same surface would change look between variants.
const char* kFragmentSrc = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec4 u_clip;          // as in the vertex stage; read here only where clip planes are missing
out vec4 o_color;
#if VSHADE
in vec4 v_mul;
in vec4 v_add;
#else
uniform vec4 u_color;
#endif
void main() {
#if CLIP && defined(GL_ES)
    if (v_world.x < u_clip.x || v_world.y < u_clip.y || v_world.x > u_clip.z || v_world.y > u_clip.w) discard;
#endif
#if VSHADE
    o_color = texture(u_texture, v_uv) * v_mul + v_add;
#else
#if VCOLOR
    vec4 base = texture(u_texture, v_uv) * u_color * v_color;
#else
    vec4 base = texture(u_texture, v_uv) * u_color;
#endif
    vec3 rgb = base.rgb;
#if LIT || FOG
    vec3 to_eye = u_eye - v_world;
    // One reciprocal square root gives both the distance and the direction.
    float dd = max(dot(to_eye, to_eye), 1e-10);
    float inv_dist = inversesqrt(dd);
    float dist = dd * inv_dist;
#endif
#if LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 light, spec;
    float rim;
    shade(v_world, n, to_eye * inv_dist, light, spec, rim);
    rgb = rgb * light + spec + (rgb * 0.5 + 0.5) * rim + u_emission;
#endif
#if BLEND == 0
    float alpha = 1.0;
#else
    float alpha = base.a;
#endif
#if FOG
    float f = clamp((dist - u_fog_range.x) * u_fog_range.y, 0.0, 1.0);
#if BLEND == 2
    // Added light fades to nothing rather than to the fog's colour.
    rgb *= 1.0 - f;
#else
    rgb = mix(rgb, u_fog_color, f);
#endif
#endif
    o_color = vec4(rgb, alpha);
#endif
}
)";

// The source of one variant: the defines go right after the version line.
std::string variant_source(const char* src, uint32_t key) {
    // GLSL wants #version ahead of any other code, so the insertion point is just after the first
    // newline. Both sources must therefore keep #version as their very first line.
    std::string s(src);
    const size_t line = s.find('\n') + 1;
    const bool lit = key & ScenePass::kKeyLit;
    // The light fields count only when the lit bit is set. A key for two lights of which the
    // second is a point light gives LIGHTS 2 and POINTS 2 (binary 10): the shader's loop reads bit
    // 0 as directional for light 0 and bit 1 as point for light 1.
    const uint32_t lights = lit ? (key >> ScenePass::kKeyLightShift) & 7u : 0u;
    const uint32_t points = lit ? (key >> ScenePass::kKeyPointShift) & 15u : 0u;
    auto define = [](const char* name, uint32_t value) {
        return std::string("#define ") + name + " " + std::to_string(value) + "\n";
    };
    // Every name is defined even when its value is 0, because the sources test them with #if and
    // GLSL does not take an undefined name there as 0.
    const std::string defines =
        define("LIT", lit ? 1 : 0) + define("VSHADE", (key & ScenePass::kKeyVertexShaded) ? 1 : 0) +
        define("FOG", (key & ScenePass::kKeyFog) ? 1 : 0) + define("CLIP", (key & ScenePass::kKeyClip) ? 1 : 0) +
        define("VCOLOR", (key & ScenePass::kKeyVertexColor) ? 1 : 0) +
        define("BLEND", (key >> ScenePass::kKeyBlendShift) & 3u) + define("LIGHTS", lights) +
        define("POINTS", points);
    // The defines go ahead of kShadeSrc, whose own #if LIT, LIGHTS and POINTS depend on them.
    s.insert(line, defines + kShadeSrc);
    return s;
}

// A case-sensitive match anywhere in s. Shader names are sorted into kinds by such fragments, so
// renaming a shader can change how it is lit or blended.
bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Goes by fragments of the shader's name alone. One name can match here and in draw_item() as
// well: "Particles/Additive" is unlit by this test and additive by that one.
bool is_unlit(const Material* m) {
    if (!m) return false;
    std::string_view s = m->shader;
    return contains(s, "Unlit") || contains(s, "Particles") || contains(s, "Sprites") || contains(s, "UI");
}

// Halfway between the two standard queues. A material from here up is drawn with the late group,
// far to near, even if it does not blend.
constexpr int kFirstTransparentQueue = (kRenderQueueGeometry + kRenderQueueTransparent) / 2;

// Makes a vertex of the dynamic geometry. The normal is only there to fill the shared layout:
// particles, trails and slots are drawn with u_draw.x at 0, so the shader never lights them by it.
GpuVertex make_vertex(const Vec3& p, Vec2 uv, const uint8_t color[4]) {
    GpuVertex v;
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    v.normal[0] = 0, v.normal[1] = 0, v.normal[2] = -1;
    v.uv[0] = uv.x, v.uv[1] = uv.y;
    std::copy(color, color + 4, v.color);
    return v;
}

// Switches the four planes together, as the CLIP variants write all four distances. They must be
// off for the other variants, which write none: an enabled plane with no distance written clips
// unpredictably.
void set_clip_planes(const GlApi& gl, bool on) {
#ifndef __EMSCRIPTEN__
    for (GLenum i = 0; i < 4; ++i) {
        if (on)
            gl.Enable(GL_CLIP_DISTANCE0 + i);
        else
            gl.Disable(GL_CLIP_DISTANCE0 + i);
    }
#endif
    // WebGL 2 has no clip planes: its fragment stage clips by u_clip itself.
}

}  // namespace

// Builds one shader variant and the buffers for dynamic geometry. The vertex buffer has to be
// bound before set_vertex_layout(), which records the buffer bound at that moment, and the index
// buffer has to be bound while the vertex array is, since that binding is part of the array's
// state. No storage is allocated yet; upload_dynamic() does that.
bool ScenePass::init(const GlApi& gl) {
    // The run's usual variant, built now so that a shader this driver does
    // not take stops the start instead of blanking the world later.
    const uint32_t common = kKeyLit | kKeyFog | (1u << kKeyLightShift);
    // variant() returns an entry even when the build fails, so the program's id has to be tested
    // as well as the pointer.
    Variant* v = variant(gl, common);
    if (!v || !v->program.id()) return false;
    gl.GenVertexArrays(1, &dyn_vao_);
    gl.GenBuffers(1, &dyn_vbo_);
    gl.GenBuffers(1, &dyn_ebo_);
    gl.BindVertexArray(dyn_vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, dyn_vbo_);
    set_vertex_layout(gl);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, dyn_ebo_);
    gl.BindVertexArray(0);
    return true;
}

// Needs the GL context to be current. Names and byte counts go back to zero, so a second call
// deletes nothing and a later init() starts afresh.
void ScenePass::destroy(const GlApi& gl) {
    for (auto& [key, v] : variants_) v->program.destroy(gl);
    variants_.clear();
    if (dyn_vao_) gl.DeleteVertexArrays(1, &dyn_vao_);
    if (dyn_vbo_) gl.DeleteBuffers(1, &dyn_vbo_);
    if (dyn_ebo_) gl.DeleteBuffers(1, &dyn_ebo_);
    dyn_vao_ = dyn_vbo_ = dyn_ebo_ = 0;
    dyn_vbo_bytes_ = dyn_ebo_bytes_ = 0;
}

// Finds the program for a key or builds it on first use, which costs a compile in the middle of a
// frame. The entry is stored even when the build fails, so a key that does not compile is tried
// once rather than at every draw; callers check program.id() before using it. The entries are held
// by pointer, so the address kept in DrawState survives the map growing.
ScenePass::Variant* ScenePass::variant(const GlApi& gl, uint32_t key) {
    auto it = variants_.find(key);
    if (it != variants_.end()) return it->second.get();
    auto v = std::make_unique<Variant>();
    const std::string vs = variant_source(kVertexSrc, key), fs = variant_source(kFragmentSrc, key);
    if (v->program.build(gl, "scene", vs.c_str(), fs.c_str(), {"a_position", "a_normal", "a_uv", "a_color"})) {
        GLuint p = v->program.id();
        auto loc = [&](const char* name) { return gl.GetUniformLocation(p, name); };
        // The list fills Uniforms by position, so its order must match the struct's fields. A
        // uniform that this variant leaves out gets location -1, and GL ignores writes to that,
        // which is why callers may set uniforms without asking which variant they have.
        v->u = {loc("u_model"),     loc("u_normal_matrix"), loc("u_view_proj"), loc("u_uv_st"),
                loc("u_texture"),   loc("u_color"),         loc("u_emission"),  loc("u_eye"),
                loc("u_ambient"),   loc("u_light_vec"),     loc("u_light_color"), loc("u_fog_color"),
                loc("u_fog_range"), loc("u_rim"),           loc("u_specular"),  loc("u_clip"),
                loc("u_draw")};
    }
    return variants_.emplace(key, std::move(v)).first->second.get();
}

// Makes v the current program and brings its camera uniforms up to date. GL keeps uniform values
// per program, so each variant needs its own copy of the camera's values, sent the first time it
// is used after set_camera_uniforms(). The program has to be bound first, because the uniform
// calls write to the bound one.
void ScenePass::use_variant(const GlApi& gl, Variant& v, DrawState& state) {
    if (state.variant != &v) {
        gl.UseProgram(v.program.id());
        state.variant = &v;
    }
    // The serial moves with every set_camera_uniforms(), so the second and later draws of a
    // variant under one camera skip all the calls below.
    if (v.camera_serial == camera_serial_) return;
    v.camera_serial = camera_serial_;
    const CameraUniforms& c = camera_;
    gl.UniformMatrix4fv(v.u.view_proj, 1, GL_FALSE, &c.view_proj[0][0]);
    gl.Uniform3f(v.u.eye, c.eye.x, c.eye.y, c.eye.z);
    gl.Uniform3f(v.u.ambient, c.ambient.x, c.ambient.y, c.ambient.z);
    gl.Uniform1i(v.u.texture, 0);
    if (c.light_count > 0) {
        gl.Uniform4fv(v.u.light_vec, c.light_count, &c.light_vec[0][0]);
        gl.Uniform4fv(v.u.light_color, c.light_count, &c.light_color[0][0]);
    }
    gl.Uniform3f(v.u.fog_color, c.fog_color.x, c.fog_color.y, c.fog_color.z);
    gl.Uniform2f(v.u.fog_range, c.fog_range.x, c.fog_range.y);
    gl.Uniform1f(v.u.rim, c.rim);
    gl.Uniform1f(v.u.specular, c.specular);
}

// Prepares culled() for this camera. It reads the matrix, eye and fog from camera_, so
// set_camera_uniforms() has to come first.
void ScenePass::set_cull(const Camera& camera) {
    cull_.on = true;
    // The planes of the view volume, from the rows of the matrix: a point p
    // is inside where dot(plane.xyz, p) + plane.w >= 0 for all six.
    const Mat4& m = camera_.view_proj;
    // glm stores columns first, so m[column][row]: each row is gathered across the four columns.
    const Vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                         {m[0][1], m[1][1], m[2][1], m[3][1]},
                         {m[0][2], m[1][2], m[2][2], m[3][2]},
                         {m[0][3], m[1][3], m[2][3], m[3][3]}};
    // A point is in view when -w <= x, y, z <= w in clip space. Row 3 plus row i is the lower
    // bound and row 3 minus row i the upper one. The planes are not normalised, which is enough
    // while only the sign of the result is used.
    for (int i = 0; i < 3; ++i) {
        cull_.planes[2 * i] = row[3] + row[i];
        cull_.planes[2 * i + 1] = row[3] - row[i];
    }
    // Past the fog's end a surface has the background's colour, which the
    // camera's clear has already put there.
    cull_.fog_end = camera_.fog && camera.clear_flags == ClearFlags::SolidColor
                        ? camera_.fog_range.x + 1.0f / camera_.fog_range.y
                        : -1.0f;
    // fog_end above is recovered from the stored reciprocal: start 40 and 1 / 140 give 40 + 140 =
    // 180. Without fog the reciprocal is 0, hence the test of camera_.fog before dividing. With a
    // clear other than a solid colour, something else may lie behind the surface, so -1 turns the
    // distance test off.
    cull_.eye = camera_.eye;
}

// True when nothing within the box can show. It errs towards keeping: a box near an edge of the
// view may pass all six planes and still be out of sight, which costs a draw but never loses a
// surface.
bool ScenePass::culled(const Bounds& b) const {
    if (!cull_.on) return false;
    for (const Vec4& p : cull_.planes) {
        // The corner furthest along the plane's normal; if even that is outside, the whole box is.
        // For the plane x + 5 >= 0, a box with x from -9 to -6 gives -6 + 5 = -1 and is culled,
        // while one from -9 to -4 gives 1 and stays.
        const Vec3 far_corner{p.x > 0 ? b.max.x : b.min.x, p.y > 0 ? b.max.y : b.min.y, p.z > 0 ? b.max.z : b.min.z};
        if (glm::dot(Vec3(p), far_corner) + p.w < 0) return true;
    }
    if (cull_.fog_end > 0) {
        // The box's point closest to the eye, which is the eye itself when it is inside, giving
        // distance 0. With the fog ending at 180, a box that starts 200 away is dropped and one
        // that starts 170 away stays, since its near part still shows.
        const Vec3 nearest = glm::clamp(cull_.eye, b.min, b.max);
        if (glm::length(nearest - cull_.eye) > cull_.fog_end) return true;
    }
    return false;
}

// Walks the tree depth first and appends an item for each renderer this camera should draw. An
// inactive or destroyed object hides its whole subtree, but a layer the camera does not render
// hides only that object's own components, so its children are still visited. under_canvas is
// passed down: meshes beneath a canvas are left out here, while particles, trails and skeletons
// are not.
void ScenePass::collect(GameObject* go, const Camera& camera, const Vec3& eye, const Vec3& forward,
                        bool under_canvas) {
    if (!go->active_in_hierarchy() || go->destroyed()) return;
    under_canvas = under_canvas || go->get_component<Canvas>() != nullptr;
    const bool layer_seen = camera.renders_layer(go->layer());
    for (const auto& c : go->components()) {
        if (!layer_seen || c->destroyed()) continue;
        auto* r = component_cast<zel::Renderer>(c.get());
        if (!r || !r->is_drawn()) continue;
        Item item{};
        item.renderer = r;
        item.material = r->shared_material().get();
        item.queue = item.material ? item.material->render_queue() : kRenderQueueGeometry;
        // Numbered in the order of the walk, so that sort_items() can settle ties the same way
        // every frame.
        item.order = next_order_++;
        if (auto* anim = component_cast<SkeletonAnimation>(r)) {
            // One item per slot, in slot order: the same depth, rising order.
            item.kind = Kind::SkeletonSlot;
            // Slots always blend, and they are not tested against the view volume.
            item.blends = item.late = true;
            item.depth = glm::dot(r->world_bounds().center() - eye, forward);
            const auto& slots = anim->skeleton.slots;
            for (size_t i = 0; i < slots.size(); ++i) {
                const RegionAttachment* region = slots[i].region();
                // An empty slot makes no item. Otherwise the page's own material takes the place
                // of the renderer's, so slots from different pages can differ in texture and
                // queue.
                if (!region || !region->renderer_object) continue;
                const AtlasPage* page = region->renderer_object->page.get();
                Item slot = item;
                slot.slot = static_cast<int>(i);
                if (page && page->renderer_object) slot.material = page->renderer_object.get();
                slot.queue = slot.material ? slot.material->render_queue() : kRenderQueueTransparent;
                slot.order = next_order_++;
                items_.push_back(slot);
            }
            continue;
        }
        const MeshRenderer* mr = nullptr;
        if (component_cast<ParticleSystem>(r)) {
            item.kind = Kind::Particles;
        } else if (component_cast<TrailRenderer>(r)) {
            item.kind = Kind::Trail;
        } else if (mr = component_cast<MeshRenderer>(r); mr && mr->mesh && !under_canvas) {
            item.kind = Kind::Mesh;
        } else {
            continue;  // a renderer with nothing to draw
        }
        // Transformed once: a mesh's bounds both cull it and sort it.
        const Bounds bounds = r->world_bounds();
        // Only meshes are culled, since mr stays null for particles and trails. A draw_scale above
        // 1 swells the mesh past its bounds, so the test would drop meshes that still reach into
        // view; at 1 or below the bounds still enclose it.
        if (mr && mr->draw_scale <= 1 && culled(bounds)) continue;
        item.blends = item.kind != Kind::Mesh || (item.material && item.material->transparent);
        item.late = item.blends || item.queue >= kFirstTransparentQueue;
        // Depth is measured along the view direction from the centre of the bounds, not as the
        // distance to the eye. Large surfaces that interleave can therefore sort either way.
        item.depth = glm::dot(bounds.center() - eye, forward);
        items_.push_back(item);
    }
    for (const auto& child : go->children()) collect(child.get(), camera, eye, forward, under_canvas);
}

// Puts the early group before the late one. Early items go near to far, so that the depth test
// rejects hidden pixels before they are shaded; late ones go far to near, so that each blends over
// what is behind it. The late group puts sorting order ahead of queue, the early group the
// reverse. The final test on order gives ties a fixed result, which std::sort alone does not
// promise.
void ScenePass::sort_items() {
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.late != b.late) return b.late;
        int sa = a.renderer->sorting_order(), sb = b.renderer->sorting_order();
        if (!a.late) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (sa != sb) return sa < sb;
            if (a.depth != b.depth) return a.depth < b.depth;
            return a.order < b.order;
        }
        if (sa != sb) return sa < sb;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
}

// Adds a quad for each visible particle, spanned by the camera's right and up so that it faces the
// view. Corners lie half a size out along each axis: a particle of size 2 reaches 1 unit to each
// side. Positions are already in world space, so draw_item() uses an identity model matrix.
// Particles keep their order in the system; they are not sorted by depth among themselves.
void ScenePass::add_particles(Item& item, const ParticleSystem& ps, const Vec3& right, const Vec3& up) {
    item.first_index = static_cast<uint32_t>(dyn_indices_.size());
    for (const Particle& p : ps.particles()) {
        // Particles with no size or no opacity add nothing. If all are skipped, index_count is 0
        // and draw_item() passes over the item.
        if (p.size <= 0 || p.color.a <= 0) continue;
        const Vec3 c = ps.world_position(p);
        const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        uint8_t col[4];
        pack_color(p.color, col);
        const auto base = static_cast<uint32_t>(dyn_vertices_.size());
        dyn_vertices_.push_back(make_vertex(c - r - u, {0, 0}, col));
        dyn_vertices_.push_back(make_vertex(c + r - u, {1, 0}, col));
        dyn_vertices_.push_back(make_vertex(c + r + u, {1, 1}, col));
        dyn_vertices_.push_back(make_vertex(c - r + u, {0, 1}, col));
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) dyn_indices_.push_back(base + k);
    }
    item.index_count = static_cast<uint32_t>(dyn_indices_.size()) - item.first_index;
}

// Builds a ribbon from the recorded points, which run oldest to newest, to the trail's current
// head. Each point becomes two vertices, one on either side. Fewer than two points make no ribbon
// and leave the index range empty.
void ScenePass::add_trail(Item& item, const TrailRenderer& trail, const Vec3& eye) {
    item.first_index = static_cast<uint32_t>(dyn_indices_.size());
    trail_points_.clear();
    trail_ages_.clear();
    for (const TrailPoint& p : trail.points()) {
        float age = trail.age_fraction(p);
        // Points that have reached the end of their life are left out of the picture; the trail's
        // own list is not changed.
        if (age >= 1.0f) continue;
        trail_points_.push_back(p.position);
        trail_ages_.push_back(age);
    }
    const Vec3 head = trail.head_position();
    // A head drawn between fixed steps trails the simulated pose the newest
    // points were recorded at: points it has not reached in the picture would
    // fold the ribbon forward past the ball.
    while (trail_points_.size() >= 2) {
        const Vec3& newest = trail_points_.back();
        const Vec3& before = trail_points_[trail_points_.size() - 2];
        // Negative when the head lies behind the newest point along the last segment. With points
        // at x = 3, 4 and 5 and the head at 4.7, the first test is (4.7 - 5) * 1 = -0.3, so 5 is
        // dropped; the next is 0.7 * 1, which stops the loop, and the head then follows 4.
        if (glm::dot(head - newest, newest - before) >= 0) break;
        trail_points_.pop_back();
        trail_ages_.pop_back();
    }
    // A head that sits on the last point is not added again, as a segment of no length has no
    // direction to build a side from.
    if (trail_points_.empty() || glm::length(head - trail_points_.back()) > 1e-5f) {
        trail_points_.push_back(head);
        trail_ages_.push_back(0);
    }
    const size_t n = trail_points_.size();
    if (n >= 2) {
        const auto base = static_cast<uint32_t>(dyn_vertices_.size());
        Vec3 last_side{0, 0, 0};
        for (size_t i = 0; i < n; ++i) {
            const Vec3& p = trail_points_[i];
            // The direction through the neighbours on both sides, which smooths the bends; the
            // ends have one neighbour and use the single segment there.
            Vec3 tangent = trail_points_[std::min(i + 1, n - 1)] - trail_points_[i > 0 ? i - 1 : 0];
            // The ribbon turns its face to the eye about its own direction.
            Vec3 side = glm::cross(tangent, eye - p);
            float len = glm::length(side);
            // The cross product vanishes when the ribbon points straight at the eye. Reusing the
            // previous side keeps the width from collapsing or flipping there; at the first point
            // there is none yet, so the ribbon starts with zero width.
            side = len > 1e-6f ? side / len : last_side;
            last_side = side;
            // Age runs from 0 at the head towards 1 at the tail. It picks width and colour and is
            // also the horizontal texture coordinate, so a texture stretches over the life of the
            // trail rather than its length.
            const float t = trail_ages_[i];
            const Vec3 half = side * (trail.width_at(t) * 0.5f);
            uint8_t col[4];
            pack_color(trail.color_at(t), col);
            dyn_vertices_.push_back(make_vertex(p - half, {t, 0}, col));
            dyn_vertices_.push_back(make_vertex(p + half, {t, 1}, col));
        }
        // Two triangles between each pair of neighbouring points: three points give 6 vertices and
        // 12 indices, the first segment being 0, 1, 3 and 0, 3, 2 from base.
        for (uint32_t i = 0; i + 1 < n; ++i) {
            uint32_t a = base + 2 * i;
            for (uint32_t k : {a, a + 1, a + 3, a, a + 3, a + 2}) dyn_indices_.push_back(k);
        }
    }
    item.index_count = static_cast<uint32_t>(dyn_indices_.size()) - item.first_index;
}

// Adds the quad of one skeleton slot. The corners must come in world space and in order round the
// quad, as the two triangles share the diagonal from corner 0 to corner 2; uvs holds a pair for
// each corner in the same order. A slot with no region, no corners or no opacity keeps an empty
// index range.
void ScenePass::add_slot(Item& item, const SkeletonAnimation& anim) {
    item.first_index = static_cast<uint32_t>(dyn_indices_.size());
    const Slot& slot = anim.skeleton.slots[static_cast<size_t>(item.slot)];
    const RegionAttachment* region = slot.region();
    const auto corners = anim.slot_corners(slot);
    if (region && corners) {
        const Color& k = anim.skeleton.color;
        // Skeleton, slot and region colours multiply, alpha included, so fading any of them fades
        // the slot: 0.5 * 0.5 * 1 leaves 0.25. The material's colour is applied later, in the
        // shader.
        const Color tint{k.r * slot.color.r * region->color.r, k.g * slot.color.g * region->color.g,
                         k.b * slot.color.b * region->color.b, k.a * slot.color.a * region->color.a};
        if (tint.a > 0) {
            uint8_t col[4];
            pack_color(tint, col);
            const auto base = static_cast<uint32_t>(dyn_vertices_.size());
            for (int i = 0; i < 4; ++i)
                dyn_vertices_.push_back(make_vertex((*corners)[static_cast<size_t>(i)],
                                                    {region->uvs[static_cast<size_t>(i * 2)],
                                                     region->uvs[static_cast<size_t>(i * 2 + 1)]},
                                                    col));
            for (uint32_t q : {0u, 1u, 2u, 0u, 2u, 3u}) dyn_indices_.push_back(base + q);
        }
    }
    item.index_count = static_cast<uint32_t>(dyn_indices_.size()) - item.first_index;
}

// Gathers the dynamic geometry of all items into one vertex and one index list and notes each
// item's range. The casts rely on the kind that collect() set. It has to run before draw_item(),
// which takes an index_count of 0 as nothing to draw.
void ScenePass::build_dynamic(const Camera& camera, const Vec3& eye) {
    dyn_vertices_.clear();
    dyn_indices_.clear();
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    for (Item& item : items_) {
        if (item.kind == Kind::Particles)
            add_particles(item, static_cast<const ParticleSystem&>(*item.renderer), right, up);
        else if (item.kind == Kind::Trail)
            add_trail(item, static_cast<const TrailRenderer&>(*item.renderer), eye);
        else if (item.kind == Kind::SkeletonSlot)
            add_slot(item, static_cast<const SkeletonAnimation&>(*item.renderer));
    }
}

// Sends the lists built for this camera to the GPU. The vertex array is bound first because the
// index buffer is reached through it; with another one bound, the index data would go to the wrong
// buffer.
void ScenePass::upload_dynamic(const GlApi& gl) {
    if (dyn_indices_.empty()) return;
    const size_t vbytes = dyn_vertices_.size() * sizeof(GpuVertex);
    const size_t ibytes = dyn_indices_.size() * sizeof(uint32_t);
    gl.BindVertexArray(dyn_vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, dyn_vbo_);
    // Growing by half again each time keeps steady scenes from reallocating;
    // respecifying the store lets the driver hand over a fresh one instead
    // of waiting for last frame's draws.
    if (vbytes > dyn_vbo_bytes_) dyn_vbo_bytes_ = vbytes + vbytes / 2;
    // The store is respecified at its full reserved size and only the used part is filled. 1000
    // vertices take 36000 bytes and reserve 54000, so up to 1500 fit before it grows again.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dyn_vbo_bytes_), nullptr, GL_STREAM_DRAW);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), dyn_vertices_.data());
    if (ibytes > dyn_ebo_bytes_) dyn_ebo_bytes_ = ibytes + ibytes / 2;
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dyn_ebo_bytes_), nullptr, GL_STREAM_DRAW);
    gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), dyn_indices_.data());
    gl.BindVertexArray(0);
}

// Fills camera_ for the pass and moves the serial, which makes each variant reload its uniforms at
// its next use. The aspect must be that of the viewport in pixels, or the picture is stretched.
void ScenePass::set_camera_uniforms(const World& w, const Camera& camera, float aspect, const SceneLook& look) {
    CameraUniforms& c = camera_;
    c.view_proj = camera.projection_matrix(aspect) * camera.view_matrix();
    c.eye = camera.transform().position();
    c.ambient = Vec3(Light::ambient.r, Light::ambient.g, Light::ambient.b);

    int count = 0;
    c.point_mask = 0;
    for (Light* l : Light::all(w)) {
        if (count == kMaxLights) break;
        // Disabled and dark lights do not use up a place, so the limit applies to lights that
        // really shine. Beyond it, the lights that come later in Light::all() are ignored,
        // wherever they stand.
        if (!l->is_active_and_enabled() || l->intensity <= 0) continue;
        Color k = l->color;
        c.light_color[count] = {k.r * l->intensity, k.g * l->intensity, k.b * l->intensity, l->range};
        // The shader wants the direction towards a directional light, hence the minus sign; for
        // other lights it wants a position, marked by a bit in point_mask. Their strength falls
        // with the square of the remaining range: at distance 5 of a range of 10 it is 0.5 * 0.5 =
        // 0.25.
        if (l->type == LightType::Directional) {
            c.light_vec[count] = Vec4(-glm::normalize(l->direction()), 0);
        } else {
            c.light_vec[count] = Vec4(l->transform().position(), 1);
            c.point_mask |= 1u << count;
        }
        ++count;
    }
    if (count == 0) {
        // A scene without lights still reads as solid: a soft key light
        // from above and behind the eye.
        const Transform& t = camera.transform();
        Vec3 towards = glm::normalize(t.up() * 0.6f - t.forward() + t.right() * 0.25f);
        c.light_vec[0] = Vec4(towards, 0);
        c.light_color[0] = {0.9f, 0.9f, 0.9f, 0};
        count = 1;
    }
    c.light_count = count;

    const Color bg = camera.background_color;
    c.fog_color = Vec3(bg.r, bg.g, bg.b);
    // A camera with a positive fog_end brings its own start as well; the two are never mixed with
    // those of the look.
    const bool own = camera.fog_end > 0;
    const float fog_start = own ? camera.fog_start : look.fog_start;
    // Held to the far plane, so that surfaces have faded out completely before they are cut off
    // there. Start 40, end 180 and a far plane at 100 give a range of 40 to 100 and a factor of 1
    // / 60. If the far plane comes at or before the start, fog is switched off, which also avoids
    // dividing by zero or less.
    float fog_end = std::min(own ? camera.fog_end : look.fog_end, camera.far_clip);
    c.fog = look.fog && !camera.orthographic && fog_end > fog_start;
    c.fog_range = Vec2(fog_start, c.fog ? 1.0f / (fog_end - fog_start) : 0.0f);
    c.rim = look.rim_strength;
    c.specular = look.specular_strength;
    ++camera_serial_;
}

// Draws one item, changing only the GL state that differs from the previous one. state mirrors
// what GL has set, so a change to blending, culling, clipping, program or texture made in the
// middle of a pass must go through it. It is updated together with each GL call, so the early
// returns leave it true.
void ScenePass::draw_item(const GlApi& gl, const Item& item, DrawState& state, TextureCache& textures,
                          MeshCache& meshes, FrameStats& stats) {
    const Material* m = item.material;
    const GpuMesh* mesh = nullptr;
    if (item.kind == Kind::Mesh) {
        // Fetched before anything else because an upload leaves no vertex array bound; the array
        // is bound again just before the draw.
        mesh = meshes.get(gl, static_cast<MeshRenderer*>(item.renderer)->mesh, stats);
        if (!mesh) return;
    } else if (item.index_count == 0) {
        return;
    }

    Color color = m ? m->color() : Color::white();
    Blend blend = Blend::Opaque;
    if (item.blends) blend = m && contains(m->shader, "Additive") ? Blend::Additive : Blend::Alpha;
    if (blend != Blend::Opaque && color.a <= 0) return;

    // Blended items are tested against depth but do not write it, so they do not cut holes in one
    // another. The alpha channel has factors of its own: additive draws leave it alone, and alpha
    // blending gives a + d * (1 - a), so an opaque target stays at 1 (0.5 + 1 * 0.5).
    if (!state.blend_set || blend != state.blend) {
        if (blend == Blend::Opaque) {
            gl.Disable(GL_BLEND);
            gl.DepthMask(GL_TRUE);
        } else {
            gl.Enable(GL_BLEND);
            gl.DepthMask(GL_FALSE);
            if (blend == Blend::Additive)
                gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        state.blend = blend;
        state.blend_set = true;
    }

    // Billboards and ribbons are built facing the eye; only meshes cull.
    int cull = item.kind == Kind::Mesh ? static_cast<int>(m ? m->get_float("_Cull", 2) : 2) : 0;
    if (cull != state.cull) {
        if (cull == 0) {
            gl.Disable(GL_CULL_FACE);
        } else {
            gl.Enable(GL_CULL_FACE);
            gl.CullFace(cull == 1 ? GL_FRONT : GL_BACK);
        }
        state.cull = cull;
    }

    // Having the _MinX property is what switches clipping on, whatever its value. All four bounds
    // are then read from the material.
    const int clip_on = m && m->has_property("_MinX") ? 1 : 0;
    if (clip_on != state.clip_on) {
        set_clip_planes(gl, clip_on != 0);
        state.clip_on = clip_on;
    }

    const bool lit = item.kind == Kind::Mesh && !is_unlit(m);
    const bool per_vertex = !lit || contains(m->shader, "VertexLit");
    const uint32_t lights = kKeyLit | static_cast<uint32_t>(camera_.light_count) << kKeyLightShift |
                            camera_.point_mask << kKeyPointShift;
    // A vertex-shaded key carries neither blend mode nor vertex colour, as that variant takes both
    // as data; this is what lets such draws share a program. A per-pixel key spells them out, and
    // includes vertex colours only when the mesh has some that are not white.
    uint32_t key = 0;
    if (per_vertex) {
        key = kKeyVertexShaded | lights;
    } else {
        key = lights | static_cast<uint32_t>(blend) << kKeyBlendShift;
        if (!mesh || mesh->has_colors) key |= kKeyVertexColor;
    }
    if (camera_.fog) key |= kKeyFog;
    if (clip_on) key |= kKeyClip;
    Variant* v = variant(gl, key);
    if (!v->program.id()) return;
    use_variant(gl, *v, state);
    const Uniforms& u = v->u;
    if (clip_on) {
        gl.Uniform4f(u.clip, m->get_float("_MinX"), m->get_float("_MinY"), m->get_float("_MaxX"),
                     m->get_float("_MaxY"));
    }

    const std::shared_ptr<Texture> main_tex = m ? m->main_texture() : nullptr;
    const Vec2 scale = m ? m->main_texture_scale() : Vec2(1, 1);
    const Vec2 offset = m ? m->main_texture_offset() : Vec2(0, 0);
    // With no texture the white pixel stands in, so that the material's colour shows unchanged.
    const GLuint tex_id = main_tex ? textures.get(gl, main_tex, stats) : textures.white(gl);
    // An upload inside get() binds the very name it returns, so comparing against state.texture
    // stays right even though that binding bypassed state.
    if (tex_id != state.texture) {
        gl.BindTexture(GL_TEXTURE_2D, tex_id);
        state.texture = tex_id;
    }
    gl.Uniform4f(u.uv_st, scale.x, scale.y, offset.x, offset.y);
    gl.Uniform4f(u.color, color.r, color.g, color.b, color.a);
    // Sent for every lit draw, black included, because the program keeps the emission of whatever
    // it drew last.
    Color e = m && lit && m->has_property("_EmissionColor") ? m->get_color("_EmissionColor") : Color::black();
    if (lit) gl.Uniform3f(u.emission, e.r, e.g, e.b);
    if (per_vertex) {
        gl.Uniform3f(u.draw, lit ? 1.0f : 0.0f, blend == Blend::Opaque ? 0.0f : 1.0f,
                     blend == Blend::Additive ? 1.0f : 0.0f);
    }

    if (mesh) {
        // Models handed to draw_models() bring their own matrix; the rest use their object's
        // transform.
        Mat4 model = item.matrix ? *item.matrix : item.renderer->transform().world_matrix();
        if (item.kind == Kind::Mesh) {
            const auto* mr = static_cast<const MeshRenderer*>(item.renderer);
            if (mr->draw_scale <= 0) return;
            if (mr->draw_scale != 1 && mr->mesh) {
                // Scales about the centre of the mesh's bounds, so the mesh shrinks or swells in
                // place. With the centre at y = 2 and a scale of 0.5, a vertex at y = 3 moves to
                // 2.5.
                const Vec3 c = mr->mesh->bounds.center();
                model = model * glm::translate(Mat4(1), c) * glm::scale(Mat4(1), Vec3(mr->draw_scale)) *
                        glm::translate(Mat4(1), -c);
            }
        }
        // The inverse transpose keeps normals at right angles to surfaces under uneven scaling. It
        // needs a matrix that can be inverted, one reason why a draw_scale of 0 returns earlier.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        gl.UniformMatrix4fv(u.model, 1, GL_FALSE, &model[0][0]);
        if (lit) gl.UniformMatrix3fv(u.normal_matrix, 1, GL_FALSE, &normal[0][0]);
        gl.BindVertexArray(mesh->vao);
        gl.DrawElements(GL_TRIANGLES, mesh->index_count, GL_UNSIGNED_INT, nullptr);
        stats.triangles += mesh->index_count / 3;
    } else {
        const Mat4 identity(1.0f);
        const glm::mat3 normal(1.0f);
        gl.UniformMatrix4fv(u.model, 1, GL_FALSE, &identity[0][0]);
        if (lit) gl.UniformMatrix3fv(u.normal_matrix, 1, GL_FALSE, &normal[0][0]);
        gl.BindVertexArray(dyn_vao_);
        // The offset is in bytes: an item whose range starts at index 6 begins at byte 24.
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.index_count), GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<uintptr_t>(item.first_index) * sizeof(uint32_t)));
        stats.triangles += static_cast<int>(item.index_count / 3);
    }
    ++stats.draw_calls;
}

// Draws one camera into its share of the target. The order matters: the uniforms feed the cull
// planes, the planes feed collect(), and the dynamic geometry has to be uploaded before the first
// draw. hidden_rows counts rows from the bottom of the target, as GL does. On return the states
// switched on here are off again and depth writes are on.
void ScenePass::draw(const GlApi& gl, const World& w, const Camera& camera, int fb_w, int fb_h, int hidden_rows,
                     const SceneLook& look, TextureCache& textures, MeshCache& meshes, FrameStats& stats) {
    const Rect& vp = camera.viewport;
    // The edges are rounded, not the sizes, so neighbouring viewports meet without a gap or an
    // overlap: two halves of 1001 pixels both put their common edge at 501.
    const int x0 = static_cast<int>(std::lround(clamp01(vp.x) * fb_w));
    const int y0 = static_cast<int>(std::lround(clamp01(vp.y) * fb_h));
    const int x1 = static_cast<int>(std::lround(clamp01(vp.x + vp.width) * fb_w));
    const int y1 = static_cast<int>(std::lround(clamp01(vp.y + vp.height) * fb_h));
    if (x1 <= x0 || y1 <= y0) return;
    // The projection keeps the whole viewport; only the drawing skips the
    // covered rows.
    const int shown_y0 = std::max(y0, hidden_rows);
    if (shown_y0 >= y1) return;
    gl.Viewport(x0, y0, x1 - x0, y1 - y0);
    gl.Scissor(x0, shown_y0, x1 - x0, y1 - shown_y0);
    gl.Enable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask, so with depth writes off the depth buffer would keep its old
    // contents.
    gl.DepthMask(GL_TRUE);
    // A clear of the whole framebuffer is a fill the driver does in place;
    // a scissored one is a full-screen draw with a shader of its own. The
    // rows left out are under an opaque interface band, so a camera that
    // covers the framebuffer clears them too instead of leaving them out.
    const bool whole = x0 == 0 && y0 == 0 && x1 == fb_w && y1 == fb_h;
    if (whole) gl.Disable(GL_SCISSOR_TEST);
    if (camera.clear_flags == ClearFlags::SolidColor) {
        const Color& bg = camera.background_color;
        gl.ClearColor(bg.r, bg.g, bg.b, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear_flags == ClearFlags::DepthOnly) {
        gl.Clear(GL_DEPTH_BUFFER_BIT);
    }
    if (whole) gl.Enable(GL_SCISSOR_TEST);
    ++stats.cameras;

    const Vec3 eye = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    set_camera_uniforms(w, camera, static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0), look);
    set_cull(camera);
    items_.clear();
    next_order_ = 0;
    for (GameObject* root : w.roots()) collect(root, camera, eye, forward, false);
    // Switches culling off again, since the planes belong to this camera only.
    cull_ = {};
    if (items_.empty()) {
        gl.Disable(GL_SCISSOR_TEST);
        return;
    }
    sort_items();
    build_dynamic(camera, eye);
    upload_dynamic(gl);

    gl.Enable(GL_DEPTH_TEST);
    // Equal depth passes, so a surface drawn later exactly over another one still shows.
    gl.DepthFunc(GL_LEQUAL);
    // Meshes wind clockwise seen from the front (scene/mesh.h).
    gl.FrontFace(GL_CW);
    gl.ActiveTexture(GL_TEXTURE0);
    // Starts afresh for each pass, because what GL had set before this point is not known here.
    DrawState state;
    for (const Item& item : items_) draw_item(gl, item, state, textures, meshes, stats);

    gl.Disable(GL_SCISSOR_TEST);
    gl.BindVertexArray(0);
    set_clip_planes(gl, false);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_TRUE);
    gl.UseProgram(0);
}

// Draws meshes that bring their own matrices, in front of what the target already holds. Clearing
// depth within the scissor box lets them overlap the scene while still hiding one another
// properly. clip, if given, is a scissor box of x, y, width and height in pixels; otherwise the
// viewport bounds the drawing. Layers and the view volume are not checked, and each renderer must
// be a MeshRenderer, as draw_item() casts it to one.
void ScenePass::draw_models(const GlApi& gl, const World& w, const Camera& camera, const std::vector<Model>& models,
                            int fb_w, int fb_h, const int* clip, const SceneLook& look, TextureCache& textures,
                            MeshCache& meshes, FrameStats& stats) {
    const Rect& vp = camera.viewport;
    const int x0 = static_cast<int>(std::lround(clamp01(vp.x) * fb_w));
    const int y0 = static_cast<int>(std::lround(clamp01(vp.y) * fb_h));
    const int x1 = static_cast<int>(std::lround(clamp01(vp.x + vp.width) * fb_w));
    const int y1 = static_cast<int>(std::lround(clamp01(vp.y + vp.height) * fb_h));
    if (x1 <= x0 || y1 <= y0 || models.empty()) return;
    gl.Viewport(x0, y0, x1 - x0, y1 - y0);
    gl.Enable(GL_SCISSOR_TEST);
    if (clip)
        gl.Scissor(clip[0], clip[1], clip[2], clip[3]);
    else
        gl.Scissor(x0, y0, x1 - x0, y1 - y0);
    gl.DepthMask(GL_TRUE);
    gl.Clear(GL_DEPTH_BUFFER_BIT);

    const Vec3 eye = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    items_.clear();
    next_order_ = 0;
    for (const Model& m : models) {
        // A panel scaled to nothing (popping in, closing) has nothing to show.
        if (std::fabs(glm::determinant(glm::mat3(m.matrix))) < 1e-12f) continue;
        Item item{};
        item.renderer = m.renderer;
        item.material = m.renderer->shared_material().get();
        item.queue = item.material ? item.material->render_queue() : kRenderQueueGeometry;
        item.order = next_order_++;
        item.kind = Kind::Mesh;
        item.blends = item.material && item.material->transparent;
        item.late = item.blends || item.queue >= kFirstTransparentQueue;
        item.depth = glm::dot(Vec3(m.matrix[3]) - eye, forward);
        // Points into the caller's list, which must stay unchanged until the loop below is done;
        // items_ is emptied afterwards so that no such pointer outlives the call.
        item.matrix = &m.matrix;
        items_.push_back(item);
    }
    sort_items();

    // Fog is off in a copy of the look, so models among the widgets do not fade with their
    // distance from the camera.
    SceneLook no_fog = look;
    no_fog.fog = false;
    set_camera_uniforms(w, camera, static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0), no_fog);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.FrontFace(GL_CW);
    gl.ActiveTexture(GL_TEXTURE0);
    DrawState state;
    for (const Item& item : items_) {
        // A mirrored element (a pressed button keeps its flip) turns the winding.
        gl.FrontFace(glm::determinant(glm::mat3(*item.matrix)) < 0 ? GL_CCW : GL_CW);
        draw_item(gl, item, state, textures, meshes, stats);
    }
    gl.FrontFace(GL_CW);
    items_.clear();

    gl.BindVertexArray(0);
    set_clip_planes(gl, false);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_TRUE);
    gl.UseProgram(0);
}

}  // namespace zel::render
