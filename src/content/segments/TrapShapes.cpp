/*
 * Builds trap geometry in the trap root's space, with z along the tube. Curved walls all come from
 * arc: rings are arcs between gaps, and twisted sleeves are short arcs in a row. Spikes and grates
 * place copies of a simple solid instead. Each builder merges its parts into one mesh, from which
 * make_shape derives the collision solid.
 */
#include "content/segments/TrapShapes.h"

#include <algorithm>
#include <cmath>

#include "content/procedural/MeshKit.h"

namespace trap_shapes {
namespace {

zel::Mat4 along_z(float z) { return glm::translate(zel::Mat4(1.0f), zel::Vec3(0, 0, z)); }

}  // namespace

// Here z0 is the front face, not the centre: the section is shifted by z0 and runs on to z0 +
// length.
std::shared_ptr<zel::Mesh> arc(float start, float sweep, float z0, float length, float r_in) {
    zel::TubeSection s;
    s.inner_radius = r_in;
    s.outer_radius = kOuterRadius;
    s.length = length;
    s.start_degrees = start;
    s.sweep_degrees = sweep;
    s.segments = 72;
    auto piece = zel::Mesh::tube_section(s);
    auto out = std::make_shared<zel::Mesh>();
    meshkit::append(*out, *piece, along_z(z0));
    return out;
}

// Walls fill the space from each gap's end to the next gap's start. A single gap {90, 80} is its
// own neighbour: from is 130, to is 50 + 360 = 410, so one arc sweeps 280 degrees. An empty list
// gives an empty mesh, not a closed ring.
std::shared_ptr<zel::Mesh> ring_with_gaps(const std::vector<Gap>& gaps, float z, float thickness, float r_in) {
    auto out = std::make_shared<zel::Mesh>();
    std::vector<Gap> sorted = gaps;
    std::sort(sorted.begin(), sorted.end(), [](const Gap& a, const Gap& b) { return a.centre < b.centre; });
    for (size_t i = 0; i < sorted.size(); ++i) {
        const Gap& g = sorted[i];
        const Gap& next = sorted[(i + 1) % sorted.size()];
        const float from = g.centre + g.width / 2;
        float to = next.centre - next.width / 2;
        // The last wall runs past 360 to reach the first gap.
        if (i + 1 == sorted.size()) to += 360;
        // Gaps that touch or overlap leave no wall between them.
        if (to - from <= 0) continue;
        meshkit::append(*out, *arc(from, to - from, z - thickness / 2, thickness, r_in));
    }
    return out;
}

std::shared_ptr<zel::Mesh> spikes(const std::vector<float>& angles, float z, float base_radius, float height) {
    auto out = std::make_shared<zel::Mesh>();
    auto one = meshkit::cone(base_radius, height, 14);
    for (float a : angles) meshkit::append(*out, *one, meshkit::on_wall_pointing_in(a, z, kOuterRadius - 0.05f));
    return out;
}

std::shared_ptr<zel::Mesh> grate(float angle, const std::vector<float>& offsets, float z, float width) {
    auto out = std::make_shared<zel::Mesh>();
    for (float d : offsets) {
        // Long enough that its corners reach into the wall, no further.
        const float r = kOuterRadius - 0.02f;
        // Measured at the beam's outer edge, whose corners are the first to meet the circle. The
        // max keeps the root real for a beam lying outside it, which is then skipped.
        const float half = std::sqrt(std::max(0.0f, r * r - (std::abs(d) + width / 2) * (std::abs(d) + width / 2)));
        if (half <= 0) continue;
        auto beam = zel::Mesh::box({2 * half, width, width});
        meshkit::append(*out, *beam, meshkit::chord(angle, d, z));
    }
    return out;
}

std::shared_ptr<zel::Mesh> twisted_sleeve(float start_centre, float end_centre, float channel_width, float z0,
                                          float z1, float r_in, float slice_length) {
    auto out = std::make_shared<zel::Mesh>();
    const int slices = std::max(1, static_cast<int>(std::lround((z1 - z0) / slice_length)));
    // The length is recomputed from the rounded count, so the slices fill z0 to z1 exactly.
    const float len = (z1 - z0) / static_cast<float>(slices);
    for (int i = 0; i < slices; ++i) {
        // A single slice takes the middle of the twist, which also avoids dividing by zero.
        const float t = slices == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(slices - 1);
        const float centre = start_centre + (end_centre - start_centre) * t;
        const float from = centre + channel_width / 2;
        meshkit::append(*out, *arc(from, 360 - channel_width, z0 + len * static_cast<float>(i), len, r_in));
    }
    return out;
}

std::shared_ptr<TrapShape> make_shape(std::shared_ptr<zel::Mesh> mesh) {
    auto shape = std::make_shared<TrapShape>();
    // The solid has to be made first, because the move below empties mesh. The mesh passed in must
    // not be null.
    shape->solid = zel::TriangleMesh::from_indexed(mesh->positions, mesh->indices);
    shape->mesh = std::move(mesh);
    return shape;
}

}  // namespace trap_shapes
