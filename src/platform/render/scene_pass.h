#pragma once
// The 3D pass of one camera: clears its viewport, then draws the renderers
// on the layers it sees in two phases, as scene/render_list.h orders them:
// first the geometry queues (by queue, sorting order, near to far), then the
// transparent queues (by sorting order, queue, far to near). Particles,
// trails and meshes with a transparent material always go in the second
// phase whatever their queue, since drawing them before opaque surfaces
// behind them would hide those surfaces' blend.
//
// Blending: particles and trails always blend (their colours fade out); a
// mesh blends only when its material is transparent, else it ignores its
// alpha and writes depth even in a transparent queue.
//
// Meshes under a canvas belong to the interface: this pass leaves them out
// (particles and trails there it still draws), and the interface pass draws
// those of camera-space canvases through draw_models().
//
// Shaders by material name: one containing "Unlit", "Particles", "Sprites"
// or "UI" is not lit; one containing "Additive" adds its light. Material
// properties read: "_Color", "_MainTex" with its offset and scale,
// "_EmissionColor" (lit only) and "_Cull" (0 off, 1 front, 2 back; the
// default is back). A material that has "_MinX" clips what it draws to the
// world-space rectangle "_MinX".."_MaxX" x "_MinY".."_MaxY" (the xy plane;
// unset bounds read 0), as a mask over particles in an interface does.
//
// Skeletons (scene/skeleton.h) draw one textured quad per slot with a region,
// in slot order, tinted by the skeleton's, the slot's and the attachment's
// colours; each slot uses its atlas page's material, or the renderer's when
// the page has none. They blend like particles.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/gl_api.h"
#include "platform/render/gl_program.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/gl_renderer.h"
#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"

namespace zel {
class World;
class GameObject;
class ParticleSystem;
class SkeletonAnimation;
class TrailRenderer;
}  // namespace zel

namespace zel::render {

class ScenePass {
public:
    static constexpr int kMaxLights = 4;

    // A shader variant's key: what the draw needs (lit, blend, clip) and
    // what the camera gives it (fog, how many lights, which are points).
    static constexpr uint32_t kKeyLit = 1u << 0;
    static constexpr uint32_t kKeyFog = 1u << 1;
    static constexpr uint32_t kKeyClip = 1u << 2;
    static constexpr uint32_t kKeyBlendShift = 3;  // two bits
    static constexpr uint32_t kKeyLightShift = 5;  // three bits
    static constexpr uint32_t kKeyPointShift = 8;  // four bits
    static constexpr uint32_t kKeyVertexColor = 1u << 12;
    // Shaded at the vertices: the unlit draws, and the lit ones whose
    // material's shader is "VertexLit" (large, finely tessellated surfaces
    // whose light changes slowly). Such a key holds only the camera's
    // lights, the fog and the clip; the rest are uniforms.
    static constexpr uint32_t kKeyVertexShaded = 1u << 13;

    bool init(const GlApi& gl);
    void destroy(const GlApi& gl);

    // Draws the camera into the bound framebuffer of fb_w x fb_h pixels,
    // leaving out its bottom hidden_rows rows, which the interface covers
    // (ui/image.h, hides_world).
    void draw(const GlApi& gl, const World& w, const Camera& camera, int fb_w, int fb_h, int hidden_rows,
              const SceneLook& look, TextureCache& textures, MeshCache& meshes, FrameStats& stats);

    // A model of a camera-space canvas and the world matrix it is drawn with.
    struct Model {
        MeshRenderer* renderer;
        Mat4 matrix;
    };
    // Draws a run of interface models through the camera, lit, without fog,
    // after clearing the depth buffer inside the clip (framebuffer pixels x,
    // y, w, h; the whole viewport when clip is null), so they hide only each
    // other. Leaves blending, depth and culling off.
    void draw_models(const GlApi& gl, const World& w, const Camera& camera, const std::vector<Model>& models, int fb_w,
                     int fb_h, const int* clip, const SceneLook& look, TextureCache& textures, MeshCache& meshes,
                     FrameStats& stats);

private:
    enum class Kind : uint8_t { Mesh, Particles, Trail, SkeletonSlot };
    enum class Blend : uint8_t { Opaque, Alpha, Additive };
    struct Item {
        zel::Renderer* renderer;  // the scene component, not this backend
        Material* material;
        int queue;
        float depth;
        uint32_t order;  // hierarchy order, for stable ties
        Kind kind;
        bool late;    // drawn in the transparent phase
        bool blends;  // alpha or additive rather than opaque
        // The item's share of the dynamic buffer (particles, trails).
        uint32_t first_index = 0;
        uint32_t index_count = 0;
        int slot = -1;  // the skeleton slot this item draws
        const Mat4* matrix = nullptr;  // instead of the renderer's world matrix
    };
    struct Uniforms {
        GLint model, normal_matrix, view_proj, uv_st, texture, color, emission, eye, ambient, light_vec,
            light_color, fog_color, fog_range, rim, specular, clip, draw;
    };
    // One compiled variant of the scene shader, built the first time a draw
    // needs it. A variant that failed to build keeps program id 0 and is
    // not tried again.
    struct Variant {
        GlProgram program;
        Uniforms u{};
        uint64_t camera_serial = 0;  // the camera uniforms it last received
    };
    // What one camera sets in every variant it draws with.
    struct CameraUniforms {
        Mat4 view_proj{1.0f};
        Vec3 eye{0.0f};
        Vec3 ambient{0.0f};
        Vec4 light_vec[kMaxLights]{};
        Vec4 light_color[kMaxLights]{};
        int light_count = 0;
        uint32_t point_mask = 0;
        Vec3 fog_color{0.0f};
        Vec2 fog_range{0.0f};
        bool fog = false;
        float rim = 0, specular = 0;
    };
    struct DrawState {
        GLuint texture = UINT32_MAX;
        int cull = -1;
        Blend blend = Blend::Opaque;
        bool blend_set = false;
        int clip_on = -1;
        Variant* variant = nullptr;
    };

    void collect(GameObject* go, const Camera& camera, const Vec3& eye, const Vec3& forward, bool under_canvas);
    // Meshes wholly outside the camera's view, or wholly past its fog's end,
    // are left out: they would not change a pixel.
    void set_cull(const Camera& camera);
    bool culled(const Bounds& b) const;
    void sort_items();
    void build_dynamic(const Camera& camera, const Vec3& eye);
    void add_particles(Item& item, const ParticleSystem& ps, const Vec3& right, const Vec3& up);
    void add_trail(Item& item, const TrailRenderer& trail, const Vec3& eye);
    void add_slot(Item& item, const SkeletonAnimation& anim);
    void upload_dynamic(const GlApi& gl);
    void set_camera_uniforms(const World& w, const Camera& camera, float aspect, const SceneLook& look);
    Variant* variant(const GlApi& gl, uint32_t key);
    void use_variant(const GlApi& gl, Variant& v, DrawState& state);
    void draw_item(const GlApi& gl, const Item& item, DrawState& state, TextureCache& textures, MeshCache& meshes,
                   FrameStats& stats);

    std::unordered_map<uint32_t, std::unique_ptr<Variant>> variants_;
    CameraUniforms camera_;
    uint64_t camera_serial_ = 0;
    struct Cull {
        bool on = false;
        Vec4 planes[6]{};
        float fog_end = -1;
        Vec3 eye{0.0f};
    } cull_;
    GLuint dyn_vao_ = 0, dyn_vbo_ = 0, dyn_ebo_ = 0;
    size_t dyn_vbo_bytes_ = 0, dyn_ebo_bytes_ = 0;

    // Reused every frame, so a steady scene allocates nothing here.
    std::vector<Item> items_;
    std::vector<GpuVertex> dyn_vertices_;
    std::vector<uint32_t> dyn_indices_;
    std::vector<Vec3> trail_points_;
    std::vector<float> trail_ages_;
    uint32_t next_order_ = 0;
};

}  // namespace zel::render
