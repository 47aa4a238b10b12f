/*
 * Builds meshes triangle by triangle and makes the matrices that place them. The solids add
 * corners through one helper, let a second pick each triangle's winding from an outward direction,
 * and compute bounds last, once every position is in. The functions that rework a mesh read its
 * positions and index triples and leave the source unchanged; append grows its destination in
 * place, while the others return a new mesh. The placement matrices are meant for points and can
 * be passed straight to append.
 */
#include "content/procedural/MeshKit.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/math.h"

namespace meshkit {
namespace {

using zel::kPi;

// Pushes to all three arrays together, so the returned index is valid in each of them. Colours are
// not filled in, so meshes built here have none.
uint32_t vert(zel::Mesh& m, const zel::Vec3& p, const zel::Vec3& n, const zel::Vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// Winds (a, b, c) so that it faces `facing`.
void tri_facing(zel::Mesh& m, uint32_t a, uint32_t b, uint32_t c, const zel::Vec3& facing) {
    const zel::Vec3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c];
    // The cross product points to the side from which a, b, c run counter-clockwise, so a negative
    // dot means the triangle looks away and swapping two corners turns it. A dot of zero keeps the
    // given order, so `facing` must not lie in the triangle's plane.
    if (glm::dot(glm::cross(pb - pa, pc - pa), facing) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

std::shared_ptr<zel::Mesh> finish(std::shared_ptr<zel::Mesh> m) {
    m->recalculate_bounds();
    return m;
}

}  // namespace

// src must be a different mesh from dst, since the loops read src while dst grows, and m's upper
// 3x3 part must be invertible for the normals.
void append(zel::Mesh& dst, const zel::Mesh& src, const zel::Mat4& m) {
    const auto base = static_cast<uint32_t>(dst.positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling: with x scaled by 2,
    // a normal along (1, 1, 0) turns to (0.5, 1, 0) before it is normalised.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // Colours are kept per vertex only when both sides have them or dst is empty.
    const bool colors = !src.colors.empty() && (base == 0 || !dst.colors.empty());
    // The colour array must be empty or match the positions: 10 coloured vertices plus 4 plain
    // ones would leave 10 colours for 14 positions, so all are dropped.
    if (!colors) dst.colors.clear();
    for (size_t i = 0; i < src.positions.size(); ++i) {
        dst.positions.push_back(zel::Vec3(m * zel::Vec4(src.positions[i], 1.0f)));
        const zel::Vec3 n = i < src.normals.size() ? src.normals[i] : zel::Vec3(0, 1, 0);
        dst.normals.push_back(glm::normalize(nm * n));
        dst.uvs.push_back(i < src.uvs.size() ? src.uvs[i] : zel::Vec2(0));
        // Colours have no fallback as normals and uvs do: a src with colours needs one per
        // position.
        if (colors) dst.colors.push_back(src.colors[i]);
    }
    for (uint32_t idx : src.indices) dst.indices.push_back(base + idx);
    // A mirroring placement turns faces inside out; wind them back.
    if (glm::determinant(glm::mat3(m)) < 0)
        for (size_t t = dst.indices.size() - src.indices.size(); t + 2 < dst.indices.size(); t += 3)
            std::swap(dst.indices[t + 1], dst.indices[t + 2]);
    dst.recalculate_bounds();
}

std::shared_ptr<zel::Mesh> cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto m = std::make_shared<zel::Mesh>();
    // The side's normal leans up by radius / height. With radius 3 and height 4 that is 0.75,
    // giving (0.8, 0.6) outwards and up, at right angles to the slant (-3, 4).
    const float slope = radius / std::max(height, 1e-4f);
    // The side: one tip vertex per slice, so each slice keeps its own normal.
    std::vector<uint32_t> ring;
    // The ring's first position is repeated at the end with u = 1, so 16 segments make 17 vertices
    // and the last slice does not run its texture backwards.
    for (int j = 0; j <= segments; ++j) {
        const float a = 2 * kPi * j / segments;
        const zel::Vec3 dir{std::cos(a), std::sin(a), 0};
        const zel::Vec3 n = glm::normalize(zel::Vec3(dir.x, dir.y, slope));
        ring.push_back(vert(*m, dir * radius, n, {static_cast<float>(j) / segments, 0}));
    }
    const uint32_t tip = vert(*m, {0, 0, height}, {0, 0, 1}, {0.5f, 1});
    for (int j = 0; j < segments; ++j) {
        const zel::Vec3 mid = (m->positions[ring[j]] + m->positions[ring[j + 1]]) * 0.5f;
        tri_facing(*m, ring[j], ring[j + 1], tip, zel::Vec3(mid.x, mid.y, 0));
    }
    const uint32_t centre = vert(*m, {0, 0, 0}, {0, 0, -1}, {0.5f, 0.5f});
    for (int j = 0; j < segments; ++j) tri_facing(*m, centre, ring[j], ring[j + 1], {0, 0, -1});
    return finish(m);
}

// Each face has its own three corners, 24 in all, so the normals stay flat. By symmetry the
// direction from the origin to a face's middle is its normal; radius must be above zero for that
// to exist.
std::shared_ptr<zel::Mesh> octahedron(float radius) {
    auto m = std::make_shared<zel::Mesh>();
    const zel::Vec3 px{radius, 0, 0}, nx{-radius, 0, 0}, py{0, radius, 0}, ny{0, -radius, 0}, pz{0, 0, radius},
        nz{0, 0, -radius};
    const zel::Vec3 faces[8][3] = {{px, py, pz}, {py, nx, pz}, {nx, ny, pz}, {ny, px, pz},
                                   {py, px, nz}, {nx, py, nz}, {ny, nx, nz}, {px, ny, nz}};
    for (auto& f : faces) {
        const zel::Vec3 centre = (f[0] + f[1] + f[2]) / 3.0f;
        const zel::Vec3 n = glm::normalize(centre);
        const uint32_t a = vert(*m, f[0], n, {0, 0}), b = vert(*m, f[1], n, {1, 0}), c = vert(*m, f[2], n, {0.5f, 1});
        tri_facing(*m, a, b, c, n);
    }
    return finish(m);
}

std::shared_ptr<zel::Mesh> torus(float major, float minor, int major_segments, int minor_segments) {
    major_segments = std::max(3, major_segments);
    minor_segments = std::max(3, minor_segments);
    auto m = std::make_shared<zel::Mesh>();
    const int row = minor_segments + 1;
    for (int i = 0; i <= major_segments; ++i) {
        const float a = 2 * kPi * i / major_segments;
        const zel::Vec3 out{std::cos(a), std::sin(a), 0};
        for (int j = 0; j <= minor_segments; ++j) {
            const float b = 2 * kPi * j / minor_segments;
            // Already unit length, and also the direction from the tube's centre line to its
            // surface, so it serves for both position and normal.
            const zel::Vec3 n = out * std::cos(b) + zel::Vec3(0, 0, std::sin(b));
            vert(*m, out * major + n * minor, n,
                 {static_cast<float>(i) / major_segments, static_cast<float>(j) / minor_segments});
        }
    }
    for (int i = 0; i < major_segments; ++i)
        for (int j = 0; j < minor_segments; ++j) {
            // Relies on the vertices having been pushed row by row into an empty mesh. With 10
            // minor segments a row is 11 long, so i = 1, j = 2 gives a = 13, b = 14, c = 25, d =
            // 24.
            const auto a = static_cast<uint32_t>(i * row + j), b = a + 1, c = a + row + 1, d = a + row;
            // The normals at opposite corners add up to a direction out of the quad, good enough
            // to wind both triangles.
            const zel::Vec3 n = m->normals[a] + m->normals[c];
            tri_facing(*m, a, b, c, n);
            tri_facing(*m, a, c, d, n);
        }
    return finish(m);
}

std::shared_ptr<zel::Mesh> faceted(const zel::Mesh& src) {
    auto m = std::make_shared<zel::Mesh>();
    for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
        const uint32_t i[3] = {src.indices[t], src.indices[t + 1], src.indices[t + 2]};
        const zel::Vec3 &a = src.positions[i[0]], &b = src.positions[i[1]], &c = src.positions[i[2]];
        const zel::Vec3 cr = glm::cross(b - a, c - a);
        // A triangle with almost no area has no usable normal, so it is left out of the result.
        if (glm::length(cr) < 1e-10f) continue;
        const zel::Vec3 n = glm::normalize(cr);
        for (uint32_t k : i) vert(*m, src.positions[k], n, k < src.uvs.size() ? src.uvs[k] : zel::Vec2(0));
        const auto base = static_cast<uint32_t>(m->positions.size() - 3);
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
    }
    return finish(m);
}

// At angle 0 with base_radius 2 and z 5, the piece's origin lands at (2, 0, 5) and its +z runs
// along -x. The columns are right-handed, so append keeps the winding.
zel::Mat4 on_wall_pointing_in(float angle_degrees, float z, float base_radius) {
    const float a = glm::radians(angle_degrees);
    const zel::Vec3 inward{-std::cos(a), -std::sin(a), 0};
    const zel::Vec3 along{0, 0, 1};
    // Columns: x = along the tube, y = around it, z = towards the axis.
    const zel::Vec3 around = glm::cross(inward, along);
    zel::Mat4 m(1.0f);
    m[0] = zel::Vec4(along, 0);
    m[1] = zel::Vec4(around, 0);
    m[2] = zel::Vec4(inward, 0);
    m[3] = zel::Vec4(-inward * base_radius + zel::Vec3(0, 0, z), 1);
    return m;
}

// At 90 degrees the piece's x runs along +y and the normal is -x, so an offset of 0.5 moves it to
// x = -0.5.
zel::Mat4 chord(float angle_degrees, float offset, float z) {
    const float a = glm::radians(angle_degrees);
    const zel::Vec3 dir{std::cos(a), std::sin(a), 0};
    const zel::Vec3 normal{-std::sin(a), std::cos(a), 0};
    zel::Mat4 m(1.0f);
    m[0] = zel::Vec4(dir, 0);
    m[1] = zel::Vec4(normal, 0);
    m[2] = zel::Vec4(0, 0, 1, 0);
    m[3] = zel::Vec4(normal * offset + zel::Vec3(0, 0, z), 1);
    return m;
}

std::shared_ptr<zel::Mesh> shell(const zel::Mesh& src, float width) {
    // Positions that meet within a tenth of a millimetre are one corner.
    auto key = [](const zel::Vec3& p) {
        // Whole-number keys join corners that differ only by rounding: 0.49999 and 0.50001 both
        // become 5000.
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    std::map<std::tuple<long, long, long>, zel::Vec3> sum;
    for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
        const zel::Vec3 &a = src.positions[src.indices[t]], &b = src.positions[src.indices[t + 1]],
                        &c = src.positions[src.indices[t + 2]];
        const zel::Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // Dividing by a zero length would put NaN into the sum for every corner at that position.
        if (len <= 0) continue;
        // Each face counts once per corner, whatever its size, so a thin
        // sliver weighs as much as a broad side.
        for (const zel::Vec3* p : {&a, &b, &c}) sum[key(*p)] += n / len;
    }
    auto out = std::make_shared<zel::Mesh>();
    out->positions.reserve(src.positions.size());
    for (const zel::Vec3& p : src.positions) {
        const auto it = sum.find(key(p));
        const float len = it == sum.end() ? 0.0f : glm::length(it->second);
        // A corner in no face, or whose normals cancel, stays where it is. Others move by exactly
        // width: the tip (1, 0, 0) of an octahedron goes to (1.1, 0, 0) for width 0.1.
        const zel::Vec3 n = len > 1e-6f ? it->second / len : zel::Vec3(0);
        out->positions.push_back(p + n * width);
        out->normals.push_back(n);
    }
    // Still valid because the corners were written one for one in src's order.
    out->indices = src.indices;
    return finish(out);
}

}  // namespace meshkit
