#pragma once
// Triangle meshes built by code and shared as assets.
//
// Winding: a triangle (a, b, c) faces the way cross(b - a, c - a) points, so
// seen from its front its corners run clockwise on screen, as in left-handed
// engines (x right, y up, z forward). The GL backend draws with
// glFrontFace(GL_CW) under the left-handed camera of scene/camera.h.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/resources.h"

namespace zel {

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(const Vec3& p) const;
    // Grows to take in p.
    void encapsulate(const Vec3& p);
    // The box that holds these bounds after the matrix m.
    Bounds transformed(const Mat4& m) const;
};

struct TubeSection {
    float inner_radius = 1.0f;  // 0 or less gives a solid pie with no inner wall
    float outer_radius = 1.2f;
    float length = 1.0f;        // along z, from 0 to length
    float start_degrees = 0;    // about z, from +x towards +y
    float sweep_degrees = 360;  // a full ring when 360 or more
    int segments = 32;          // around the full circle; a partial sweep uses its share
    int rings = 1;              // steps along z of the walls: more where a draw lights its vertices
};

class Mesh : public Asset {
public:
    // Every array but positions and indices may be empty (normals then come
    // from recalculate_normals, uvs read as 0, colours as white); when
    // present it has one entry per position.
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;  // three per triangle
    Bounds bounds;

    size_t vertex_count() const { return positions.size(); }
    size_t triangle_count() const { return indices.size() / 3; }

    void recalculate_bounds();
    // Smooth normals weighted by triangle area, facing the winding's front.
    void recalculate_normals();
    // Array sizes agree and every index names a vertex.
    [[nodiscard]] bool valid() const;
    // Paints every vertex one colour.
    void set_color(const Color& c);

    // Call after changing the arrays; the backend uploads again when the
    // revision moves.
    void mark_changed() { ++revision_; }
    uint64_t revision() const { return revision_; }

    // Builders. Each mesh is centred on its origin unless said otherwise,
    // with outward normals and uvs from 0 to 1.
    static std::shared_ptr<Mesh> box(const Vec3& size = {1, 1, 1});
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int longitude = 24, int latitude = 16);
    // Along z, capped at both ends when capped.
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float length = 1.0f, int segments = 24,
                                          bool capped = true);
    // A thick arc of a ring, extruded along z from 0 to length: the inner wall
    // faces the axis (a tunnel seen from inside), the outer wall faces away;
    // both ends are capped, and the sides too when the sweep is partial.
    static std::shared_ptr<Mesh> tube_section(const TubeSection& section);
    // A width x height rectangle in the xy plane facing -z, towards a camera
    // that looks along +z.
    static std::shared_ptr<Mesh> quad(float width = 1.0f, float height = 1.0f);

private:
    uint64_t revision_ = 1;
};

}  // namespace zel
