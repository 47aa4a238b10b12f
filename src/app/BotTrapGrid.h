#pragma once
// Where one trap volume stops the ball, as the bot reads it: for rows along
// the volume's own z axis, every dz units, the angles at which a ball whose
// centre rides at path_radius from the axis would touch the volume.
//
// A cell (angle b, row z) is marked when the ball centre at exactly that
// angle and z comes within test_radius of the volume's surface, or lies
// inside a closed volume: the same two tests the trigger physics makes. With
// test_radius = ball radius + half a cell's diagonal, a ball anywhere in the
// cell that touches the volume finds the cell marked; anything added beyond
// that is margin for the plan.
//
// The grid is built in the volume's "turning frame": the frame that shares
// the tube's axis and turns with the volume, so a trap that spins or swings
// about the axis keeps its grid and only shifts it by its current angle.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/BotAngleMask.h"
#include "platform/math.h"
#include "platform/physics_geometry.h"

namespace bot {

struct GridShape {
    float path_radius = 3.5f;  // axis to ball centre, in the grid frame
    float test_radius = 0.6f;  // ball radius plus margins, in the grid frame
    float dz = 0.1f;           // row spacing
};

class TrapGrid {
public:
    // A mesh volume: triangles in their local space, placed into the grid
    // frame by to_grid (rotation, uniform scale and translation). A closed
    // mesh also blocks the cells inside it. One grid per test radius, from
    // one pass over the triangles; all share their rows.
    static std::vector<std::shared_ptr<const TrapGrid>> from_mesh(const zel::TriangleMesh& mesh,
                                                                  const zel::Mat4& to_grid, float path_radius,
                                                                  const std::vector<float>& test_radii,
                                                                  float dz = 0.1f);
    // A box (centre, axes and half extents already in the grid frame).
    static std::shared_ptr<const TrapGrid> from_box(const zel::Obb& box, const GridShape& shape);
    static std::shared_ptr<const TrapGrid> from_sphere(const zel::Vec3& center, float radius, const GridShape& shape);

    // The same grid turned by whole degrees, for a volume that has stopped
    // turning: the planner then reads its rows as they are.
    [[nodiscard]] std::shared_ptr<const TrapGrid> turned(int bins) const;

    [[nodiscard]] float z_begin() const { return z0_; }
    [[nodiscard]] float z_end() const { return z0_ + dz_ * static_cast<float>(rows_.size() > 0 ? rows_.size() - 1 : 0); }
    [[nodiscard]] bool empty() const { return rows_.empty(); }
    [[nodiscard]] size_t row_count() const { return rows_.size(); }
    [[nodiscard]] float dz() const { return dz_; }

    // The blocked angles at grid z (the nearest row); null outside the rows.
    [[nodiscard]] const AngleMask* blocked_at(float z) const {
        if (rows_.empty()) return nullptr;
        const float f = (z - z0_) / dz_ + 0.5f;
        if (f < 0) return nullptr;
        const size_t i = static_cast<size_t>(f);
        return i < rows_.size() ? &rows_[i] : nullptr;
    }
    [[nodiscard]] const AngleMask& row(size_t i) const { return rows_[i]; }
    // Marked cells in all rows, for tests and logs.
    [[nodiscard]] size_t marked_cells() const;

    // The grid as bytes and back, bit for bit, for keeping grids between
    // processes. read_from takes one grid off the front of in, or gives
    // null (and leaves in where it was) when the bytes do not make one.
    void append_to(std::string& out) const;
    static std::shared_ptr<const TrapGrid> read_from(std::string_view& in);

private:
    void allocate(float zmin, float zmax, const GridShape& shape);
    void fill_inside(const zel::TriangleMesh& mesh, const zel::Mat4& to_local, float path_radius);
    [[nodiscard]] zel::Vec3 cell_point(int bin, size_t row, float path_radius) const;

    float z0_ = 0;
    float dz_ = 0.1f;
    std::vector<AngleMask> rows_;
};

}  // namespace bot
