#include "platform/render/gpu_cache.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/render/gl_renderer.h"

namespace zel::render {

// The caller binds the vertex array and the vertex buffer first: GL stores these pointers in the
// bound vertex array, each tied to the buffer bound to GL_ARRAY_BUFFER at that moment.
void set_vertex_layout(const GlApi& gl) {
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    for (GLuint i = 0; i < 4; ++i) gl.EnableVertexAttribArray(i);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, color)));
}

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5,
// cut to 255. The clamp keeps the result within a byte.
void pack_color(const Color& c, uint8_t out[4]) {
    out[0] = static_cast<uint8_t>(clamp01(c.r) * 255.0f + 0.5f);
    out[1] = static_cast<uint8_t>(clamp01(c.g) * 255.0f + 0.5f);
    out[2] = static_cast<uint8_t>(clamp01(c.b) * 255.0f + 0.5f);
    out[3] = static_cast<uint8_t>(clamp01(c.a) * 255.0f + 0.5f);
}

// ---- textures ----

namespace {

// The next mipmap level down: each texel the rounded mean of the 2x2 texels
// above it (an odd last row or column is left out, a side of 1 is kept).
// Made here rather than by glGenerateMipmap, which a software driver runs as
// a blit whose shader it compiles first: a tenth of a second before the
// first frame.
std::vector<uint8_t> half_level(const std::vector<uint8_t>& src, int w, int h) {
    // A 5x3 level becomes 2x1: x = 1 averages columns 2 and 3, while column 4 and row 2 are not
    // read.
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<uint8_t> out(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
    auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(src[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
                                         static_cast<size_t>(c)]);
    };
    for (int y = 0; y < nh; ++y) {
        // The limits matter only when a side is 1: both rows are then row 0, averaged with itself.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            uint8_t* o = &out[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * 4];
            // The + 2 rounds to nearest: 0, 0, 1, 1 gives 4 / 4 = 1.
            for (int c = 0; c < 4; ++c)
                o[c] = static_cast<uint8_t>((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
        }
    }
    return out;
}

}  // namespace

GLuint TextureCache::white(const GlApi& gl) {
    if (!white_) {
        // Sampled like the game's own textures (smooth, mipmapped, repeating):
        // a software driver compiles a shader per kind of texture a program
        // reads, so a white pixel of a kind of its own costs a compile and
        // its memory, for the same white.
        std::vector<uint8_t> px(2 * 2 * 4, 255);
        gl.GenTextures(1, &white_);
        gl.BindTexture(GL_TEXTURE_2D, white_);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        gl.TexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    return white_;
}

// The owner must be the pointer that holds t: with an empty or different one, the entry's revision
// would be reset on every call.
GLuint TextureCache::get(const GlApi& gl, const Texture* t, const std::shared_ptr<Texture>& owner,
                         FrameStats& stats) {
    if (!t) return white(gl);
    Entry& e = entries_[t];
    if (e.owner.expired() || e.owner.lock().get() != t) {
        // First sight, or a new texture at a dead one's address.
        e.owner = owner;
        // Forces an upload as long as a live texture's revision is not 0. An existing GL texture
        // name stays and is refilled.
        e.revision = 0;
    }
    if (!e.id || e.revision != t->revision() || e.width != t->width() || e.height != t->height() ||
        e.filter != t->filter || e.wrap != t->wrap)
        upload(gl, *t, e, stats);
    return e.id;
}

void TextureCache::upload(const GlApi& gl, const Texture& t, Entry& e, FrameStats& stats) {
    const size_t expected = static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4;
    if (!e.id) gl.GenTextures(1, &e.id);
    gl.BindTexture(GL_TEXTURE_2D, e.id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.pixels().size() < expected) {
        // Written through pixels_for_writing() to the wrong length: show
        // the texture as missing rather than read past its end.
        log::error("render: texture '" + t.name + "' holds " + std::to_string(t.pixels().size()) +
                   " bytes for " + std::to_string(t.width()) + "x" + std::to_string(t.height()));
        const uint8_t magenta[4] = {255, 0, 255, 255};
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, magenta);
    } else {
        // Rows bottom to top, as GL reads them.
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      t.pixels().data());
    }
    const bool smooth = t.filter == FilterMode::Bilinear;
    // Nearest filtering reads level 0 alone, so only bilinear textures get a chain. Null tells
    // upload_mipmaps() that level 0 is the magenta texel, whatever size t gives.
    if (smooth) upload_mipmaps(gl, t.pixels().size() < expected ? nullptr : &t.pixels(), t.width(), t.height());
    // Mipmaps keep the tube's far walls from shimmering at grazing angles.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = t.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.revision = t.revision();
    // The driver keeps its own copy; ours is painted again if ever needed.
    t.release_pixels();
    e.width = t.width();
    e.height = t.height();
    e.filter = t.filter;
    e.wrap = t.wrap;
    ++stats.texture_uploads;
}

void TextureCache::upload_mipmaps(const GlApi& gl, const std::vector<uint8_t>* level0, int w, int h) {
    if (!level0 || (w <= 1 && h <= 1)) {
        // A single texel (the stand-in of one that could not be read, too)
        // is complete as it is.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        return;
    }
    // Each level is made from the one above it, using that one's size. From 4x2, level 1 is 2x1
    // and level 2 is 1x1, where the loop ends with k = 2.
    std::vector<uint8_t> level = half_level(*level0, w, h);
    GLint k = 1;
    while (true) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        gl.TexImage2D(GL_TEXTURE_2D, k, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        if (w == 1 && h == 1) break;
        level = half_level(level, w, h);
        ++k;
    }
    // Levels past k, left in a reused texture name by a larger image, are ignored from here on.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, k);
}

void TextureCache::collect(const GlApi& gl) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.id) gl.DeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::destroy(const GlApi& gl) {
    for (auto& [key, e] : entries_)
        if (e.id) gl.DeleteTextures(1, &e.id);
    entries_.clear();
    if (white_) gl.DeleteTextures(1, &white_);
    white_ = 0;
}

// ---- meshes ----

const GpuMesh* MeshCache::get(const GlApi& gl, const std::shared_ptr<Mesh>& mesh, FrameStats& stats) {
    if (!mesh) return nullptr;
    Entry& e = entries_[mesh.get()];
    if (e.owner.expired() || e.owner.lock() != mesh) {
        e.owner = mesh;
        // 0 stands for nothing uploaded, which relies on a live mesh's revision() not being 0.
        e.revision = 0;
    }
    if (e.revision != mesh->revision()) upload(gl, *mesh, e, stats);
    // Null for a mesh that cannot be drawn. Otherwise it points into the cache entry, so it is
    // good only until that entry is collected or destroyed.
    return e.drawable ? &e.gpu : nullptr;
}

void MeshCache::upload(const GlApi& gl, const Mesh& m, Entry& e, FrameStats& stats) {
    // Taken before the checks, so an invalid or empty mesh is not tried, or logged, again until
    // its revision changes.
    e.revision = m.revision();
    e.drawable = false;
    // Must come first: the code below indexes positions with the mesh's indices and has no bounds
    // checks of its own.
    if (!m.valid()) {
        log::error("render: mesh '" + m.name + "' is not valid (array sizes or indices); not drawn");
        return;
    }
    if (m.indices.empty()) return;

    const size_t n = m.positions.size();
    const std::vector<Vec3>* normals = &m.normals;
    if (m.normals.size() != n) {
        // Smooth normals weighted by area, as Mesh::recalculate_normals makes
        // them, without touching the shared asset.
        scratch_normals_.assign(n, Vec3(0));
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            // Left unnormalised: its length is twice the triangle's area, which gives the
            // weighting.
            Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            scratch_normals_[a] += face;
            scratch_normals_[b] += face;
            scratch_normals_[c] += face;
        }
        for (Vec3& v : scratch_normals_) {
            float len = glm::length(v);
            // A vertex in no triangle, or whose faces cancel out, gets a fixed normal instead of a
            // division by zero.
            v = len > 1e-12f ? v / len : Vec3(0, 0, -1);
        }
        normals = &scratch_normals_;
    }
    scratch_.resize(n);
    const uint8_t white[4] = {255, 255, 255, 255};
    e.gpu.has_colors = false;
    for (size_t i = 0; i < n; ++i) {
        GpuVertex& v = scratch_[i];
        const Vec3& p = m.positions[i];
        const Vec3& nn = (*normals)[i];
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = nn.x, v.normal[1] = nn.y, v.normal[2] = nn.z;
        Vec2 uv = m.uvs.size() == n ? m.uvs[i] : Vec2(0);
        v.uv[0] = uv.x, v.uv[1] = uv.y;
        if (m.colors.size() == n) {
            pack_color(m.colors[i], v.color);
            // Compared after packing, so a mesh whose colours all round to white leaves has_colors
            // false.
            e.gpu.has_colors = e.gpu.has_colors || !std::equal(white, white + 4, v.color);
        } else
            std::copy(white, white + 4, v.color);
    }
    if (!e.gpu.vao) {
        gl.GenVertexArrays(1, &e.gpu.vao);
        gl.GenBuffers(1, &e.gpu.vbo);
        gl.GenBuffers(1, &e.gpu.ebo);
    }
    // Bound first, because the attribute pointers and the element buffer binding are stored in it.
    gl.BindVertexArray(e.gpu.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(GpuVertex)), scratch_.data(), GL_STATIC_DRAW);
    set_vertex_layout(gl);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ebo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                  m.indices.data(), GL_STATIC_DRAW);
    // Unbound so that a later GL_ELEMENT_ARRAY_BUFFER binding elsewhere does not change this
    // vertex array.
    gl.BindVertexArray(0);
    // Rounded down to whole triangles: 8 indices draw 6.
    e.gpu.index_count = static_cast<GLsizei>(m.indices.size() / 3 * 3);
    e.drawable = true;
    ++stats.mesh_uploads;
}

// The entry's revision and drawable flag stay as they were, so get() would not upload again; both
// callers therefore erase the entry afterwards.
void MeshCache::free(const GlApi& gl, Entry& e) {
    if (e.gpu.vao) gl.DeleteVertexArrays(1, &e.gpu.vao);
    if (e.gpu.vbo) gl.DeleteBuffers(1, &e.gpu.vbo);
    if (e.gpu.ebo) gl.DeleteBuffers(1, &e.gpu.ebo);
    e.gpu = {};
}

void MeshCache::collect(const GlApi& gl) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            free(gl, it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::destroy(const GlApi& gl) {
    for (auto& [key, e] : entries_) free(gl, e);
    entries_.clear();
}

}  // namespace zel::render
