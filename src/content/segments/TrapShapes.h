#pragma once
// Trap pieces as meshes in the trap root's space: z along the tube, angles
// in degrees about the axis (see Geometry.h). Every piece reaches from the
// tube wall inwards; its outer side hides inside the wall, so what the
// player sees is what the trap volume is.
#include <memory>
#include <vector>

#include "platform/physics_geometry.h"
#include "platform/resources.h"
#include "platform/scene/mesh.h"

namespace trap_shapes {

// How far into the tube wall a piece reaches, so no seam shows.
inline constexpr float kOuterRadius = 4.1f;

// An angular range [centre - width / 2, centre + width / 2], degrees.
struct Gap {
    float centre;
    float width;
};

// A block on the wall: the arc from start sweeping sweep degrees, from
// radius r_in to the wall, from z0 to z0 + length.
std::shared_ptr<zel::Mesh> arc(float start, float sweep, float z0, float length, float r_in);
// A ring-shaped wall of the given thickness centred on z, open at the gaps
// (which must not overlap), from r_in to the wall.
std::shared_ptr<zel::Mesh> ring_with_gaps(const std::vector<Gap>& gaps, float z, float thickness, float r_in);
// Cones standing on the wall at the angles, pointing at the axis.
std::shared_ptr<zel::Mesh> spikes(const std::vector<float>& angles, float z, float base_radius, float height);
// Square beams across the tube running at angle degrees, each moved by one of
// the offsets along the beam's normal: a grate.
std::shared_ptr<zel::Mesh> grate(float angle, const std::vector<float>& offsets, float z, float width);
// A sleeve open along a channel that turns steadily from start_centre to
// end_centre between z0 and z1, built from slices of about slice_length.
std::shared_ptr<zel::Mesh> twisted_sleeve(float start_centre, float end_centre, float channel_width, float z0,
                                          float z1, float r_in, float slice_length);

// A piece as the resource store shares it: the mesh to draw and the same
// triangles as the trap's volume.
class TrapShape : public zel::Asset {
public:
    std::shared_ptr<zel::Mesh> mesh;
    std::shared_ptr<const zel::TriangleMesh> solid;
};
std::shared_ptr<TrapShape> make_shape(std::shared_ptr<zel::Mesh> mesh);

}  // namespace trap_shapes
