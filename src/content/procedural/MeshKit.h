#pragma once
// Mesh pieces the content builds its traps, gems and decorations from, on
// top of the platform's builders. Every solid here is closed (each edge is
// shared by two triangles) and faces outwards, so a trigger volume made from
// its triangles is a solid.
#include <memory>

#include "platform/math.h"
#include "platform/scene/mesh.h"

namespace meshkit {

// Appends src to dst, moved by m (normals turned with it).
void append(zel::Mesh& dst, const zel::Mesh& src, const zel::Mat4& m = zel::Mat4(1.0f));

// A cone along +z: base disc of radius at z = 0, tip at z = height.
std::shared_ptr<zel::Mesh> cone(float radius, float height, int segments = 16);
// A gem: eight flat faces, points along the three axes.
std::shared_ptr<zel::Mesh> octahedron(float radius);
// A ring about the z axis: major radius to the middle of the tube, minor radius of the tube.
std::shared_ptr<zel::Mesh> torus(float major, float minor, int major_segments = 32, int minor_segments = 10);
// Every triangle gets its own corners and its face normal: a faceted look.
std::shared_ptr<zel::Mesh> faceted(const zel::Mesh& src);
// A shell round src: every corner pushed out by width along the mean normal
// of the faces that meet at its position (corners split for flat shading
// move together, so the shell has no cracks). Drawn behind src with its
// front faces culled, it shows as a line round src's outline.
std::shared_ptr<zel::Mesh> shell(const zel::Mesh& src, float width);

// The placement that puts a piece built along +z onto the tube wall at the
// given angle (degrees about z) and local z, pointing at the axis, with its
// base at distance base_radius from the axis.
zel::Mat4 on_wall_pointing_in(float angle_degrees, float z, float base_radius);
// A chord across the tube: a piece built along x, turned so that its length
// runs at angle_degrees about z, moved offset along its normal and to z.
zel::Mat4 chord(float angle_degrees, float offset, float z);

}  // namespace meshkit
