#pragma once
// Exact contact geometry for the trigger volumes: closest points, swept
// spheres (capsules) against spheres, boxes and triangles, and separating-axis
// tests between boxes and triangles. Everything is in one space; callers move
// shapes into it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"

namespace zel {

struct Triangle {
    Vec3 a, b, c;
};

// An oriented box: orthonormal axes, half extents along them.
struct Obb {
    Vec3 center{0};
    Vec3 axis[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 half{0.5f};
};

// A triangle mesh in its own (local) space, shared by every collider that
// uses it. Built once; immutable afterwards.
class TriangleMesh {
public:
    explicit TriangleMesh(std::vector<Triangle> triangles);
    // From a vertex list and three indices per triangle; null (logged) when
    // an index is out of range or the count is not a multiple of three.
    static std::shared_ptr<const TriangleMesh> from_indexed(const std::vector<Vec3>& vertices,
                                                            const std::vector<uint32_t>& indices);

    const std::vector<Triangle>& triangles() const { return triangles_; }
    // Every edge is shared by exactly two triangles: the mesh bounds a solid,
    // and a shape wholly inside it touches it.
    bool closed() const { return closed_; }
    // Inside the solid; always false for an open mesh.
    bool contains(const Vec3& p) const;

    // A hash of the corners, the same for any two meshes of the same shape
    // (caches of what is worked out from a shape key on it).
    uint64_t shape_hash() const { return shape_hash_; }

    const Vec3& bounding_center() const { return center_; }
    float bounding_radius() const { return radius_; }

    // Calls f(triangle) for every triangle whose bounds meet the box lo..hi,
    // until f returns true; true when it did. A tree of boxes over the
    // triangles passes over the far ones a few at a time.
    template <class F>
    bool any_near(const Vec3& lo, const Vec3& hi, F&& f) const {
        return walk([&](const Vec3& nlo, const Vec3& nhi) { return !apart(nlo, nhi, lo, hi); },
                    [&](uint32_t t) { return !apart(boxes_[t].lo, boxes_[t].hi, lo, hi) && f(triangles_[t]); });
    }

private:
    struct Box {
        Vec3 lo, hi;
    };
    // Leaves hold count > 0 triangles of order_ from first; an inner node's
    // children are the next node and `right`.
    struct Node {
        Vec3 lo, hi;
        uint32_t first = 0, count = 0, right = 0;
    };
    static bool apart(const Vec3& lo1, const Vec3& hi1, const Vec3& lo2, const Vec3& hi2) {
        return hi1.x < lo2.x || hi1.y < lo2.y || hi1.z < lo2.z || hi2.x < lo1.x || hi2.y < lo1.y || hi2.z < lo1.z;
    }
    // Depth first over the nodes whose box `enter` lets in, calling
    // `visit(triangle index)` at the leaves until it returns true.
    template <class Enter, class Visit>
    bool walk(Enter&& enter, Visit&& visit) const {
        if (nodes_.empty()) return false;
        uint32_t stack[64];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node& n = nodes_[stack[--top]];
            if (!enter(n.lo, n.hi)) continue;
            if (n.count > 0) {
                for (uint32_t k = n.first; k < n.first + n.count; ++k)
                    if (visit(order_[k])) return true;
            } else {
                stack[top++] = n.right;
                stack[top++] = static_cast<uint32_t>(&n - nodes_.data()) + 1;
            }
        }
        return false;
    }
    void build_tree();
    uint32_t build_node(uint32_t first, uint32_t count, int depth);
    int ray_parity(const Vec3& p, const Vec3& d) const;

    std::vector<Box> boxes_;
    std::vector<Node> nodes_;
    std::vector<uint32_t> order_;
    std::vector<Triangle> triangles_;
    uint64_t shape_hash_ = 0;
    Vec3 min_{0}, max_{0}, center_{0};
    float radius_ = 0;
    bool closed_ = false;
};

namespace geom {

Vec3 closest_on_segment(const Vec3& p, const Vec3& a, const Vec3& b);
// Squared distance between segments p1q1 and p2q2; either may be a point.
float segment_segment_dist2(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2);
Vec3 closest_on_triangle(const Vec3& p, const Triangle& t);
bool segment_crosses_triangle(const Vec3& p, const Vec3& q, const Triangle& t);
float segment_triangle_dist2(const Vec3& p, const Vec3& q, const Triangle& t);

// Boxes centred on the origin with half extents h, in the box's own axes.
Vec3 closest_on_aabb(const Vec3& p, const Vec3& h);
bool segment_crosses_aabb(const Vec3& p, const Vec3& q, const Vec3& h);
float segment_aabb_dist2(const Vec3& p, const Vec3& q, const Vec3& h);
// p in box space: the box's axes from its centre.
Vec3 to_box_space(const Obb& box, const Vec3& p);
Vec3 from_box_space(const Obb& box, const Vec3& p);

bool obb_overlaps_obb(const Obb& a, const Obb& b);
bool triangle_overlaps_obb(const Triangle& t, const Obb& box);
bool triangle_overlaps_triangle(const Triangle& a, const Triangle& b);

}  // namespace geom
}  // namespace zel
