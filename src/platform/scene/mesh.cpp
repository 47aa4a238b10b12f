/*
 * Builds triangle meshes in code and derives bounds and normals from the vertex arrays. Each shape
 * function fills a fresh mesh through Builder, vertices first and then the faces that use them,
 * and ends in finish so the bounds cover the final positions. Faces are given a direction to face
 * rather than a careful corner order: the winding is flipped to suit, and triangles with no area
 * are dropped. Vertices are repeated where normals or uvs must differ, as at box edges, cap rims
 * and seams.
 */
#include "platform/scene/mesh.h"

#include <cmath>

#include "platform/math.h"

namespace zel {

bool Bounds::contains(const Vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

// Only ever grows the box, so a caller must seed min and max with a first point; starting from the
// zero default would pull the origin in.
void Bounds::encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

// Boxes all eight moved corners, since a rotation can make any of them the extreme one. The result
// may be loose: a cube from -1 to 1 turned 45 degrees about z spans about -1.414 to 1.414 in x and
// y. There is no divide by w, so m should be affine.
Bounds Bounds::transformed(const Mat4& m) const {
    Bounds out;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        Vec3 p = Vec3(m * Vec4(corner, 1.0f));
        if (i == 0)
            out.min = out.max = p;
        else
            out.encapsulate(p);
    }
    return out;
}

void Mesh::recalculate_bounds() {
    bounds = {};
    for (size_t i = 0; i < positions.size(); ++i) {
        if (i == 0)
            bounds.min = bounds.max = positions[0];
        else
            bounds.encapsulate(positions[i]);
    }
}

// Sums face normals into the vertices they share, then normalises. Vertices repeated at the same
// place are not merged, so a hard edge stays hard.
void Mesh::recalculate_normals() {
    normals.assign(positions.size(), Vec3(0));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Unnormalised: its length is twice the area, which is the weight.
        Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A vertex with no usable triangle, or whose normals cancel out, gets +y instead of a division
    // by zero.
    for (auto& n : normals) {
        float len = glm::length(n);
        n = len > 0 ? n / len : Vec3(0, 1, 0);
    }
}

bool Mesh::valid() const {
    if (indices.size() % 3 != 0) return false;
    const size_t n = positions.size();
    if (!normals.empty() && normals.size() != n) return false;
    if (!uvs.empty() && uvs.size() != n) return false;
    if (!colors.empty() && colors.size() != n) return false;
    for (uint32_t i : indices)
        if (i >= n) return false;
    return true;
}

// The revision does not move here, so call mark_changed afterwards for the backend to upload the
// colours.
void Mesh::set_color(const Color& c) { colors.assign(positions.size(), c); }

namespace {

// Appends vertices and faces; each face is given the side it must face and
// gets the winding that makes it so.
struct Builder {
    Mesh& m;

    uint32_t vert(const Vec3& p, const Vec3& n, const Vec2& uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<uint32_t>(m.positions.size() - 1);
    }

    // The cross product's length is twice the triangle's area. A skipped triangle leaves its
    // vertices in place, so indices already handed out stay right.
    void tri(uint32_t a, uint32_t b, uint32_t c) {
        const Vec3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c];
        if (glm::length(glm::cross(pb - pa, pc - pa)) < 1e-10f) return;  // pole rows collapse
        m.indices.insert(m.indices.end(), {a, b, c});
    }

    void tri_facing(uint32_t a, uint32_t b, uint32_t c, const Vec3& facing) {
        const Vec3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c];
        if (glm::dot(glm::cross(pb - pa, pc - pa), facing) < 0) std::swap(b, c);
        tri(a, b, c);
    }

    // a, b, c, d in order around the quad. The diagonals decide the side,
    // which stays right when one edge has collapsed to a point.
    void quad_facing(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vec3& facing) {
        const Vec3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c], &pd = m.positions[d];
        // Swapping b and d walks the same loop backwards, which flips both triangles at once. On a
        // sphere's bottom row a and b coincide, so the edge between them has no direction, yet the
        // diagonals still cross.
        if (glm::dot(glm::cross(pc - pa, pd - pb), facing) < 0) std::swap(b, d);
        tri(a, b, c);
        tri(a, c, d);
    }
};

std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> mesh) {
    mesh->recalculate_bounds();
    return mesh;
}

// The angle runs from +x towards +y. A radius of -1 gives the unit vector pointing at the axis,
// which the inner tube wall uses as its normal.
Vec3 on_circle(float radius, float radians, float z) {
    return {radius * std::cos(radians), radius * std::sin(radians), z};
}

}  // namespace

std::shared_ptr<Mesh> Mesh::box(const Vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    Builder b{*mesh};
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n = axes[axis] * sign;
            // v is the face's up direction. The y faces take z instead, since a v parallel to n
            // would make the cross product below zero.
            Vec3 v = axis == 1 ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
            // u points to the right of someone looking at the face from outside.
            Vec3 u = glm::cross(n, v);
            // These products go component by component. For size (2, 4, 6) the +x face has c = (1,
            // 0, 0), hu = (0, 0, 3) and hv = (0, 2, 0), so i0 sits at (1, -2, -3).
            Vec3 c = n * h;
            Vec3 hu = u * h, hv = v * h;
            uint32_t i0 = b.vert(c - hu - hv, n, {0, 0});
            uint32_t i1 = b.vert(c + hu - hv, n, {1, 0});
            uint32_t i2 = b.vert(c + hu + hv, n, {1, 1});
            uint32_t i3 = b.vert(c - hu + hv, n, {0, 1});
            b.quad_facing(i0, i1, i2, i3, n);
        }
    }
    return finish(mesh);
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int longitude, int latitude) {
    longitude = std::max(3, longitude);
    latitude = std::max(2, latitude);
    auto mesh = std::make_shared<Mesh>();
    Builder b{*mesh};
    // Rows run from the -y pole up. The last column repeats the first one's position so that u can
    // reach 1 at the seam; the default 24 by 16 makes 17 * 25 = 425 vertices.
    for (int i = 0; i <= latitude; ++i) {
        float lat = kPi * i / latitude - kPi / 2;
        for (int j = 0; j <= longitude; ++j) {
            float lon = 2 * kPi * j / longitude;
            // Poles exactly on the axis, so their rows collapse to nothing.
            float ring = (i == 0 || i == latitude) ? 0.0f : std::cos(lat);
            float height = i == 0 ? -1.0f : i == latitude ? 1.0f : std::sin(lat);
            Vec3 n{ring * std::cos(lon), height, ring * std::sin(lon)};
            b.vert(n * radius, n, {static_cast<float>(j) / longitude, static_cast<float>(i) / latitude});
        }
    }
    const uint32_t row = static_cast<uint32_t>(longitude + 1);
    for (int i = 0; i < latitude; ++i) {
        for (int j = 0; j < longitude; ++j) {
            // With longitude 24 a row holds 25 vertices, so i = 1, j = 2 gives corners 27, 28, 53
            // and 52.
            uint32_t a = i * row + j, bb = a + 1, c = a + row + 1, d = a + row;
            Vec3 facing = mesh->normals[a] + mesh->normals[bb] + mesh->normals[c] + mesh->normals[d];
            b.quad_facing(a, bb, c, d, facing);
        }
    }
    return finish(mesh);
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float length, int segments, bool capped) {
    segments = std::max(3, segments);
    auto mesh = std::make_shared<Mesh>();
    Builder b{*mesh};
    const float z0 = -length / 2, z1 = length / 2;
    for (int j = 0; j <= segments; ++j) {
        float a = 2 * kPi * j / segments;
        Vec3 n = on_circle(1, a, 0);
        float u = static_cast<float>(j) / segments;
        b.vert(on_circle(radius, a, z0), n, {u, 0});
        b.vert(on_circle(radius, a, z1), n, {u, 1});
    }
    for (int j = 0; j < segments; ++j) {
        // Bottom and top vertices alternate, even indices at z0 and odd at z1, so segment 3 uses
        // 6, 8, 9 and 7.
        uint32_t a = 2 * j;
        Vec3 facing = mesh->normals[a] + mesh->normals[a + 2];
        b.quad_facing(a, a + 2, a + 3, a + 1, facing);
    }
    if (capped) {
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 n{0, 0, sign};
            float z = sign < 0 ? z0 : z1;
            uint32_t centre = b.vert({0, 0, z}, n, {0.5f, 0.5f});
            uint32_t first = static_cast<uint32_t>(mesh->positions.size());
            for (int j = 0; j <= segments; ++j) {
                float a = 2 * kPi * j / segments;
                b.vert(on_circle(radius, a, z), n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
            }
            for (int j = 0; j < segments; ++j) b.tri_facing(centre, first + j, first + j + 1, n);
        }
    }
    return finish(mesh);
}

std::shared_ptr<Mesh> Mesh::tube_section(const TubeSection& s) {
    auto mesh = std::make_shared<Mesh>();
    Builder b{*mesh};
    float start = s.start_degrees, sweep = s.sweep_degrees;
    // Rewrites a backward sweep as a forward one over the same arc: start 90, sweep -30 becomes
    // start 60, sweep 30.
    if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    const bool full = sweep >= 360.0f - 1e-4f;
    if (full) sweep = 360;
    // Runs after the sign flip, so a negative sweep still builds. With no sweep, outer radius or
    // length the mesh comes back empty, not null.
    if (sweep <= 0 || s.outer_radius <= 0 || s.length <= 0) return finish(mesh);
    const bool solid = s.inner_radius <= 0;
    const float r_in = solid ? 0 : std::min(s.inner_radius, s.outer_radius);
    const float r_out = s.outer_radius, len = s.length;
    // The sweep's share of the full circle, rounded up: 32 segments over 100 degrees give 8.9, so
    // 9. A tiny sweep still gets one.
    const int segs = std::max(1, static_cast<int>(std::ceil(std::max(3, s.segments) * sweep / 360.0f)));
    auto angle = [&](int k) { return glm::radians(start + sweep * k / segs); };

    // Walls: rings + 1 vertices (z = 0 to z = length) per step around.
    const int rings = std::max(1, s.rings);
    auto wall = [&](float radius, float outward) {
        uint32_t first = static_cast<uint32_t>(mesh->positions.size());
        const auto column = static_cast<uint32_t>(rings + 1);
        for (int k = 0; k <= segs; ++k) {
            Vec3 n = on_circle(outward, angle(k), 0);
            float u = static_cast<float>(k) / segs;
            for (int j = 0; j <= rings; ++j) {
                const float v = static_cast<float>(j) / rings;
                b.vert(on_circle(radius, angle(k), len * v), n, {u, v});
            }
        }
        for (int k = 0; k < segs; ++k)
            for (int j = 0; j < rings; ++j) {
                // A step around is one whole column on. With rings = 2 a column is 3, so k = 1, j
                // = 1 gives corners 4, 7, 8 and 5 past first.
                uint32_t a = first + column * static_cast<uint32_t>(k) + static_cast<uint32_t>(j);
                b.quad_facing(a, a + column, a + column + 1, a + 1, mesh->normals[a] + mesh->normals[a + column]);
            }
    };
    wall(r_out, 1.0f);
    if (!solid) wall(r_in, -1.0f);

    auto planar_uv = [&](const Vec3& p) { return Vec2(0.5f + 0.5f * p.x / r_out, 0.5f + 0.5f * p.y / r_out); };
    for (float z : {0.0f, len}) {
        Vec3 n{0, 0, z == 0 ? -1.0f : 1.0f};
        uint32_t first = static_cast<uint32_t>(mesh->positions.size());
        for (int k = 0; k <= segs; ++k) {
            // A solid pie has r_in = 0, so its inner vertices all sit on the axis and one triangle
            // of each quad drops out in tri.
            Vec3 pi = on_circle(r_in, angle(k), z), po = on_circle(r_out, angle(k), z);
            b.vert(pi, n, planar_uv(pi));
            b.vert(po, n, planar_uv(po));
        }
        for (int k = 0; k < segs; ++k) {
            uint32_t a = first + 2 * k;
            b.quad_facing(a, a + 1, a + 3, a + 2, n);
        }
    }

    if (!full) {
        for (int k : {0, segs}) {
            float a = angle(k);
            Vec3 tangent{-std::sin(a), std::cos(a), 0};
            // Each side faces away from the swept body. With start 0 the tangent there is (0, 1,
            // 0) and the body lies towards +y, so the first side faces -y.
            Vec3 n = k == 0 ? -tangent : tangent;
            uint32_t i0 = b.vert(on_circle(r_in, a, 0), n, {0, 0});
            uint32_t i1 = b.vert(on_circle(r_out, a, 0), n, {1, 0});
            uint32_t i2 = b.vert(on_circle(r_out, a, len), n, {1, 1});
            uint32_t i3 = b.vert(on_circle(r_in, a, len), n, {0, 1});
            b.quad_facing(i0, i1, i2, i3, n);
        }
    }
    return finish(mesh);
}

std::shared_ptr<Mesh> Mesh::quad(float width, float height) {
    auto mesh = std::make_shared<Mesh>();
    Builder b{*mesh};
    const Vec3 n{0, 0, -1};
    float hw = width / 2, hh = height / 2;
    uint32_t i0 = b.vert({-hw, -hh, 0}, n, {0, 0});
    uint32_t i1 = b.vert({hw, -hh, 0}, n, {1, 0});
    uint32_t i2 = b.vert({hw, hh, 0}, n, {1, 1});
    uint32_t i3 = b.vert({-hw, hh, 0}, n, {0, 1});
    b.quad_facing(i0, i1, i2, i3, n);
    return finish(mesh);
}

}  // namespace zel
