#pragma once
// GPU copies of the scene's textures and meshes, made on first use and made
// again when the asset's revision moves. Entries are keyed by the asset's
// address and hold a weak reference, so an asset that dies (and a new one
// that happens to reuse its address) is never drawn from a stale copy.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/gl_api.h"
#include "platform/scene/mesh.h"
#include "platform/scene/texture.h"

namespace zel::render {

struct FrameStats;

// The one vertex layout of every 3D draw: meshes, particles and trails.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
static_assert(sizeof(GpuVertex) == 36);

// Points attributes 0-3 (position, normal, uv, colour) of the bound VAO at
// the bound array buffer.
void set_vertex_layout(const GlApi& gl);
void pack_color(const Color& c, uint8_t out[4]);

class TextureCache {
public:
    // The GL name for the texture (a white pixel for null), uploaded first.
    GLuint get(const GlApi& gl, const Texture* texture, const std::shared_ptr<Texture>& owner, FrameStats& stats);
    GLuint get(const GlApi& gl, const std::shared_ptr<Texture>& t, FrameStats& stats) {
        return get(gl, t.get(), t, stats);
    }
    GLuint white(const GlApi& gl);
    // Frees the copies of textures that died.
    void collect(const GlApi& gl);
    void destroy(const GlApi& gl);
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        GLuint id = 0;
        uint64_t revision = 0;
        int width = 0, height = 0;
        FilterMode filter = FilterMode::Bilinear;
        WrapMode wrap = WrapMode::Clamp;
    };
    void upload(const GlApi& gl, const Texture& t, Entry& e, FrameStats& stats);
    // Every level below the bound texture's first, down to 1x1; none for
    // the stand-in of a texture that could not be read.
    static void upload_mipmaps(const GlApi& gl, const std::vector<uint8_t>* level0, int w, int h);

    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei index_count = 0;
    bool has_colors = false;  // vertex colours other than white
};

class MeshCache {
public:
    // The uploaded mesh; null when it has nothing to draw or is not valid
    // (logged once per revision).
    const GpuMesh* get(const GlApi& gl, const std::shared_ptr<Mesh>& mesh, FrameStats& stats);
    void collect(const GlApi& gl);
    void destroy(const GlApi& gl);
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        uint64_t revision = 0;
        bool drawable = false;
        GpuMesh gpu;
    };
    void upload(const GlApi& gl, const Mesh& m, Entry& e, FrameStats& stats);
    static void free(const GlApi& gl, Entry& e);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<GpuVertex> scratch_;
    std::vector<Vec3> scratch_normals_;
};

}  // namespace zel::render
