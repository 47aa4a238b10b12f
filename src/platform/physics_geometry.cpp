/*
 * Answers contact questions between points, segments, triangles and boxes, and builds the triangle
 * meshes those questions are asked of. The mesh constructor hashes the corners, finds the bounds,
 * decides whether the surface is closed and last builds a tree of boxes, which later
 * point-in-solid queries walk. The functions in geom keep no state: distance functions return
 * squared values and build on each other, from point and segment cases up to segment against
 * triangle or box. Overlap tests look for one axis on which the two shapes' projections stay
 * apart, and report an overlap when none is found.
 */
#include "platform/physics_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>

#include "platform/log.h"

namespace zel {
namespace {

// Compared with squared lengths as well as determinants: as a squared length it stands for a
// length of 1e-6.
constexpr float kEps = 1e-12f;

float dist2(const Vec3& a, const Vec3& b) {
    Vec3 d = a - b;
    return glm::dot(d, d);
}

using Key = std::tuple<float, float, float>;
// Corners match only when their coordinates compare equal, with no tolerance. Two triangles whose
// common corner differs in the last bit do not share an edge.
Key key(const Vec3& v) { return {v.x, v.y, v.z}; }

// Ray p + t d, t > 0, against a triangle (both sides).
bool ray_hits_triangle(const Vec3& p, const Vec3& d, const Triangle& t) {
    // Solves for the hit point as a + u e1 + v e2, so u, v >= 0 and u + v <= 1 mean it lies in the
    // triangle. Each value is tested as soon as it is known, which spares the later products on a
    // miss.
    Vec3 e1 = t.b - t.a, e2 = t.c - t.a;
    Vec3 h = glm::cross(d, e2);
    float det = glm::dot(e1, h);
    // A ray parallel to the plane, or a triangle without area, brings det near zero. Testing its
    // absolute value keeps hits from both sides, since the sign of det only tells which side the
    // ray comes from.
    if (std::fabs(det) < kEps) return false;
    float inv = 1.0f / det;
    Vec3 s = p - t.a;
    float u = glm::dot(s, h) * inv;
    if (u < 0 || u > 1) return false;
    Vec3 q = glm::cross(s, e1);
    float v = glm::dot(d, q) * inv;
    if (v < 0 || u + v > 1) return false;
    return glm::dot(e2, q) * inv > 0;
}

}  // namespace

TriangleMesh::TriangleMesh(std::vector<Triangle> triangles) : triangles_(std::move(triangles)) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the corner coordinates
    for (const Triangle& t : triangles_)
        for (const Vec3* v : {&t.a, &t.b, &t.c})
            for (int i = 0; i < 3; ++i) {
                uint32_t bits;
                std::memcpy(&bits, &(*v)[i], sizeof bits);
                // A whole 32-bit coordinate is mixed in per step, in storage order, so the order
                // of triangles and corners counts as well as their positions.
                h = (h ^ bits) * 1099511628211ull;
            }
    shape_hash_ = h;
    // An empty mesh keeps zero bounds, stays open and has no nodes. Going on would read front() of
    // an empty vector, and all_of over no edges would call the mesh closed.
    if (triangles_.empty()) return;
    min_ = max_ = triangles_.front().a;
    for (auto& t : triangles_)
        for (const Vec3* v : {&t.a, &t.b, &t.c}) {
            min_ = glm::min(min_, *v);
            max_ = glm::max(max_, *v);
        }
    center_ = (min_ + max_) * 0.5f;
    // Half the diagonal of the bounds, so the sphere holds the whole box but need not be the
    // tightest around the triangles. A 2 x 2 x 2 box gives about 1.73.
    radius_ = glm::length(max_ - min_) * 0.5f;

    // Edges by their two corner positions, direction ignored.
    std::map<std::pair<Key, Key>, int> edges;
    for (auto& t : triangles_) {
        const Vec3* v[3] = {&t.a, &t.b, &t.c};
        for (int i = 0; i < 3; ++i) {
            Key a = key(*v[i]), b = key(*v[(i + 1) % 3]);
            // Neighbouring triangles usually run along their common edge in opposite directions;
            // ordering the ends puts both on one entry.
            if (b < a) std::swap(a, b);
            ++edges[{a, b}];
        }
    }
    // A tetrahedron visits 12 triangle sides over 6 edges, two each, and is closed. A lone
    // triangle leaves three edges at one and is open. An edge shared by three triangles also makes
    // the mesh open.
    closed_ = std::all_of(edges.begin(), edges.end(), [](auto& e) { return e.second == 2; });
    build_tree();
}

void TriangleMesh::build_tree() {
    boxes_.reserve(triangles_.size());
    // boxes_ stays in the order of triangles_, while the build shuffles only order_. Leaves
    // therefore refer to ranges of order_, and its entries index both other vectors.
    for (const Triangle& t : triangles_)
        boxes_.push_back({glm::min(t.a, glm::min(t.b, t.c)), glm::max(t.a, glm::max(t.b, t.c))});
    order_.resize(triangles_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // A leaf holds at least one triangle, so there are at most n leaves and 2n - 1 nodes; the
    // reserve spares regrowth during the recursion.
    nodes_.reserve(2 * triangles_.size());
    build_node(0, static_cast<uint32_t>(order_.size()), 0);
}

// Splits at the median of the triangles' centres along the widest spread
// of them; the depth cap keeps the walk's fixed stack from overflowing.
uint32_t TriangleMesh::build_node(uint32_t first, uint32_t count, int depth) {
    constexpr uint32_t kLeaf = 4;
    // The node is kept by index, since the recursive calls append to nodes_ and a reference would
    // dangle if the vector grew.
    const uint32_t at = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back({});
    Vec3 lo = boxes_[order_[first]].lo, hi = boxes_[order_[first]].hi;
    // Two boxes grow side by side: lo..hi around the whole triangles, which is stored for the
    // walk, and clo..chi around their centres, which only picks the split axis. The first triangle
    // seeds both, so count must be at least 1.
    Vec3 clo = (lo + hi) * 0.5f, chi = clo;
    for (uint32_t k = first; k < first + count; ++k) {
        const Box& b = boxes_[order_[k]];
        lo = glm::min(lo, b.lo);
        hi = glm::max(hi, b.hi);
        const Vec3 c = (b.lo + b.hi) * 0.5f;
        clo = glm::min(clo, c);
        chi = glm::max(chi, c);
    }
    nodes_[at].lo = lo;
    nodes_[at].hi = hi;
    // A count above zero is what marks a leaf to the walk. At the depth cap a leaf may hold more
    // than kLeaf triangles. With nodes no deeper than 30 and one net stack entry added per level,
    // the walk needs at most 31 of its 64 slots.
    if (count <= kLeaf || depth >= 30) {
        nodes_[at].first = first;
        nodes_[at].count = count;
        return at;
    }
    const Vec3 spread = chi - clo;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const uint32_t half = count / 2;
    auto* begin = order_.data() + first;
    // Only a partition around the median is needed, not a full sort. Comparing lo + hi compares
    // doubled centres, which gives the same order. The halves are cut by count, so they are
    // non-empty even when all centres coincide: 10 triangles become 5 and 5, then leaves of 2 and
    // 3.
    std::nth_element(begin, begin + half, begin + count, [&](uint32_t a, uint32_t b) {
        return boxes_[a].lo[axis] + boxes_[a].hi[axis] < boxes_[b].lo[axis] + boxes_[b].hi[axis];
    });
    // The left half has to be built first: its node then lands at at + 1, where the walk expects
    // it, and only the right child's index needs storing.
    build_node(first, half, depth + 1);
    const uint32_t right = build_node(first + half, count - half, depth + 1);
    nodes_[at].right = right;
    return at;
}

// Triangles the ray p + t d (t > 0) crosses, counted over the boxes it
// passes through. The boxes are widened a little so that a crossing the
// triangle test reports at a box's very edge is still counted.
int TriangleMesh::ray_parity(const Vec3& p, const Vec3& d) const {
    // Needs a direction with no zero component, as the three in contains() are; a zero would make
    // the inverse infinite.
    const Vec3 inv(1.0f / d.x, 1.0f / d.y, 1.0f / d.z);
    // The padding grows with the mesh: 10 units of width give about 0.001 on that axis. The
    // constant part still widens the box of a flat mesh, whose extent is zero on one axis.
    const Vec3 pad = (max_ - min_) * 1e-4f + Vec3(1e-6f);
    auto crosses = [&](const Vec3& box_lo, const Vec3& box_hi) {
        const Vec3 lo = box_lo - pad, hi = box_hi + pad;
        // Starting at t0 = 0 drops boxes behind the origin, whose exit t1 is negative; there is no
        // upper limit as the ray has no end.
        float t0 = 0, t1 = std::numeric_limits<float>::infinity();
        for (int a = 0; a < 3; ++a) {
            float ta = (lo[a] - p[a]) * inv[a], tb = (hi[a] - p[a]) * inv[a];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
        }
        return t0 <= t1;
    };
    int hits = 0;
    walk(crosses, [&](uint32_t t) {
        hits += ray_hits_triangle(p, d, triangles_[t]);
        // Returning false keeps the walk going, because parity needs the full count and not just
        // the first hit.
        return false;
    });
    return hits;
}

std::shared_ptr<const TriangleMesh> TriangleMesh::from_indexed(const std::vector<Vec3>& vertices,
                                                               const std::vector<uint32_t>& indices) {
    if (indices.size() % 3 != 0) {
        log::error("TriangleMesh: " + std::to_string(indices.size()) + " indices do not make whole triangles");
        return nullptr;
    }
    std::vector<Triangle> tris;
    tris.reserve(indices.size() / 3);
    for (size_t i = 0; i < indices.size(); i += 3) {
        // One bad index refuses the whole mesh, so no partly built one gets out. An empty index
        // list passes both checks and gives an empty mesh, not null.
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) {
            log::error("TriangleMesh: index out of range at triangle " + std::to_string(i / 3));
            return nullptr;
        }
        // Triangles that use the same index get identical copies of the corner, which lets the
        // constructor's exact edge matching find them as neighbours.
        tris.push_back({vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]});
    }
    return std::make_shared<const TriangleMesh>(std::move(tris));
}

bool TriangleMesh::contains(const Vec3& p) const {
    if (!closed_) return false;
    // A cheap way out before any ray is cast; points on the bounds go on to the rays.
    if (p.x < min_.x || p.y < min_.y || p.z < min_.z || p.x > max_.x || p.y > max_.y || p.z > max_.z) return false;
    // Parity along three skewed rays, by majority: a ray through an edge or a
    // corner counts wrong, and no point makes two of these do so at once.
    static const Vec3 dirs[3] = {glm::normalize(Vec3(0.5773f, 0.5774f, 0.5775f)),
                                 glm::normalize(Vec3(-0.3119f, 0.8812f, -0.3553f)),
                                 glm::normalize(Vec3(0.7071f, -0.1234f, -0.6961f))};
    int inside = 0;
    // An odd number of crossings votes for inside. Counts of 1, 1 and 2 give two votes, so the
    // point is inside although the third ray disagrees.
    for (const Vec3& d : dirs) inside += ray_parity(p, d) % 2;
    return inside >= 2;
}

namespace geom {

Vec3 closest_on_segment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float d = glm::dot(ab, ab);
    if (d <= kEps) return a;
    // The projection of p as a fraction of ab, held to the segment. With a = (0,0,0), b = (4,0,0)
    // and p = (6,1,0) it is 24 / 16 = 1.5, clamped to 1, which gives b.
    return a + ab * std::clamp(glm::dot(p - a, ab) / d, 0.0f, 1.0f);
}

// Finds the fractions s along p1q1 and t along p2q2 of the closest pair. It takes s from the
// infinite lines, clamps it and derives t; if t falls outside its segment, t is clamped and s
// worked out again. For (0,0,0)-(2,0,0) and (3,1,0)-(3,5,0), s is 1.5, clamped to 1, and t is
// -0.25, clamped to 0, giving a squared distance of 2.
float segment_segment_dist2(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEps && e <= kEps) return dist2(p1, p2);
    if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // For parallel segments denom vanishes and many pairs are equally close, so s starts
            // at 0 and the steps for t below settle the rest.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return dist2(p1 + d1 * s, p2 + d2 * t);
}

// Sorts p by the part of the triangle nearest to it: corners and edges in turn, and the face only
// when all of them are ruled out. The face formula relies on that order, as it does no clamping.
Vec3 closest_on_triangle(const Vec3& p, const Triangle& tri) {
    const Vec3 &a = tri.a, &b = tri.b, &c = tri.c;
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // vc is the unscaled weight of c, and at or below zero p lies on the far side of ab. With a =
    // (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-2,3), d1 = 4, d3 = -12 and vc = -128, so the
    // result is a quarter along ab: (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    // d4 - d3 and d5 - d6 are the projections of p on bc measured from b and from c, so both are
    // non-negative when p falls between the two corners.
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float sum = va + vb + vc;
    if (std::fabs(sum) <= kEps) return closest_on_segment(p, a, b);  // degenerate triangle
    float denom = 1.0f / sum;
    return a + ab * (vb * denom) + ac * (vc * denom);
}

bool segment_crosses_triangle(const Vec3& p, const Vec3& q, const Triangle& t) {
    Vec3 d = q - p;
    Vec3 e1 = t.b - t.a, e2 = t.c - t.a;
    Vec3 h = glm::cross(d, e2);
    float det = glm::dot(e1, h);
    if (std::fabs(det) < kEps) return false;  // parallel: the edge distances decide
    float inv = 1.0f / det;
    Vec3 s = p - t.a;
    float u = glm::dot(s, h) * inv;
    if (u < 0 || u > 1) return false;
    Vec3 qv = glm::cross(s, e1);
    float v = glm::dot(d, qv) * inv;
    if (v < 0 || u + v > 1) return false;
    // d is the full segment and not a unit vector, so this is the fraction of the way from p to q;
    // 0 and 1 are the ends themselves.
    float at = glm::dot(e2, qv) * inv;
    return at >= 0 && at <= 1;
}

float segment_triangle_dist2(const Vec3& p, const Vec3& q, const Triangle& t) {
    if (segment_crosses_triangle(p, q, t)) return 0;
    // Without a crossing, the closest pair involves an end of the segment or an edge of the
    // triangle, so two point tests and three edge tests cover it.
    float best = std::min(dist2(p, closest_on_triangle(p, t)), dist2(q, closest_on_triangle(q, t)));
    best = std::min(best, segment_segment_dist2(p, q, t.a, t.b));
    best = std::min(best, segment_segment_dist2(p, q, t.b, t.c));
    best = std::min(best, segment_segment_dist2(p, q, t.c, t.a));
    return best;
}

// A point inside the box is its own closest point, which makes its distance zero.
Vec3 closest_on_aabb(const Vec3& p, const Vec3& h) { return glm::clamp(p, -h, h); }

bool segment_crosses_aabb(const Vec3& p, const Vec3& q, const Vec3& h) {
    Vec3 d = q - p;
    // The part of the segment still within all slabs so far, as fractions of pq. From (-2,0,0) to
    // (2,0,0) with h = 1, the x slab leaves 0.25 to 0.75. A segment wholly inside keeps 0 to 1 and
    // counts as crossing.
    float lo = 0, hi = 1;
    for (int i = 0; i < 3; ++i) {
        // Without movement on this axis the segment is either within the slab all along or never,
        // and dividing by d[i] would blow up.
        if (std::fabs(d[i]) < kEps) {
            if (p[i] < -h[i] || p[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-h[i] - p[i]) * inv, t2 = (h[i] - p[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi) return false;
    }
    return true;
}

float segment_aabb_dist2(const Vec3& p, const Vec3& q, const Vec3& h) {
    if (segment_crosses_aabb(p, q, h)) return 0;
    // Outside the box the closest pair lies at an end of the segment or on a
    // box edge: a face alone gives a minimum only along a parallel segment,
    // whose ends reach it too.
    float best = std::min(dist2(p, closest_on_aabb(p, h)), dist2(q, closest_on_aabb(q, h)));
    // Twelve edges: four for each axis, one per pair of signs on the other two axes.
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int su = -1; su <= 1; su += 2)
            for (int sv = -1; sv <= 1; sv += 2) {
                Vec3 a, b;
                a[axis] = -h[axis];
                b[axis] = h[axis];
                a[u] = b[u] = su * h[u];
                a[v] = b[v] = sv * h[v];
                best = std::min(best, segment_segment_dist2(p, q, a, b));
            }
    }
    return best;
}

Vec3 to_box_space(const Obb& box, const Vec3& p) {
    Vec3 d = p - box.center;
    return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

// Undoes to_box_space; this holds only while the axes are orthonormal.
Vec3 from_box_space(const Obb& box, const Vec3& p) {
    return box.center + box.axis[0] * p.x + box.axis[1] * p.y + box.axis[2] * p.z;
}

// Tries 15 axes: three of a, three of b and nine cross products. R holds b's axes in a's frame, so
// the work is done there. The comparisons are strict, so touching boxes overlap: at half extents
// 0.5 and centres 1.2 apart along x, 1.2 exceeds about 1.0 and they are separate.
bool obb_overlaps_obb(const Obb& a, const Obb& b) {
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;  // near-parallel edges give null cross products
        }
    Vec3 d = b.center - a.center;
    float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const Vec3 &ea = a.half, &eb = b.half;
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i], rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j], rb = eb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is a's axis i crossed with b's axis j. It is perpendicular to both, so each
            // box reaches along it only with its other two extents.
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

namespace {

// Projections of a triangle and an origin-centred box of half extents h onto
// an axis do not meet.
// Axes made by crossing near-parallel vectors carry only rounding noise and
// are skipped; scale2 is the product of the squared lengths crossed.
bool usable(const Vec3& axis, float scale2) { return glm::dot(axis, axis) > 1e-10f * scale2 && scale2 > 0; }

bool separates_from_aabb(const Vec3& axis, const Vec3 v[3], const Vec3& h, float scale2 = 1) {
    // An unusable axis proves nothing, so it counts as not separating and the caller tries the
    // next. A squared cross product is the squared lengths times the squared sine of the angle, so
    // the threshold drops angles whose sine is about 1e-5 or less.
    if (!usable(axis, scale2)) return false;
    float p0 = glm::dot(v[0], axis), p1 = glm::dot(v[1], axis), p2 = glm::dot(v[2], axis);
    // The box reaches equally far to both sides of the origin, so its projection is -r..r. The
    // axis need not be unit length, as both sides scale alike.
    float r = h.x * std::fabs(axis.x) + h.y * std::fabs(axis.y) + h.z * std::fabs(axis.z);
    return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
}

bool separates_triangles(const Vec3& axis, const Triangle& a, const Triangle& b, float scale2) {
    if (!usable(axis, scale2)) return false;
    float a0 = glm::dot(a.a, axis), a1 = glm::dot(a.b, axis), a2 = glm::dot(a.c, axis);
    float b0 = glm::dot(b.a, axis), b1 = glm::dot(b.b, axis), b2 = glm::dot(b.c, axis);
    return std::min({a0, a1, a2}) > std::max({b0, b1, b2}) || std::max({a0, a1, a2}) < std::min({b0, b1, b2});
}

}  // namespace

bool triangle_overlaps_obb(const Triangle& t, const Obb& box) {
    // In box space the box is centred and axis-aligned, leaving 13 axes to try: three box axes,
    // the triangle's normal and nine edge cross products.
    Vec3 v[3] = {to_box_space(box, t.a), to_box_space(box, t.b), to_box_space(box, t.c)};
    const Vec3& h = box.half;
    for (int i = 0; i < 3; ++i) {
        Vec3 axis(0);
        axis[i] = 1;
        if (separates_from_aabb(axis, v, h)) return false;
    }
    Vec3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    if (separates_from_aabb(glm::cross(e[0], e[1]), v, h, glm::dot(e[0], e[0]) * glm::dot(e[1], e[1])))
        return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vec3 unit(0);
            unit[i] = 1;
            if (separates_from_aabb(glm::cross(unit, e[j]), v, h, glm::dot(e[j], e[j]))) return false;
        }
    return true;
}

bool triangle_overlaps_triangle(const Triangle& a, const Triangle& b) {
    Vec3 ea[3] = {a.b - a.a, a.c - a.b, a.a - a.c};
    Vec3 eb[3] = {b.b - b.a, b.c - b.b, b.a - b.c};
    auto len2 = [](const Vec3& v) { return glm::dot(v, v); };
    Vec3 na = glm::cross(ea[0], ea[1]), nb = glm::cross(eb[0], eb[1]);
    // The two normals go first, since they settle the case of one triangle lying wholly to one
    // side of the other's plane.
    if (separates_triangles(na, a, b, len2(ea[0]) * len2(ea[1]))) return false;
    if (separates_triangles(nb, a, b, len2(eb[0]) * len2(eb[1]))) return false;
    for (auto& x : ea)
        for (auto& y : eb)
            if (separates_triangles(glm::cross(x, y), a, b, len2(x) * len2(y))) return false;
    // Coplanar triangles: the edge normals within the plane.
    for (auto& x : ea)
        if (separates_triangles(glm::cross(na, x), a, b, len2(na) * len2(x))) return false;
    for (auto& y : eb)
        if (separates_triangles(glm::cross(nb, y), a, b, len2(nb) * len2(y))) return false;
    // Touching triangles end up here too, since projections that merely meet do not separate.
    return true;
}

}  // namespace geom
}  // namespace zel
