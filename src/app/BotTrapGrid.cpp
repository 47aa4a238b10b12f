#include "app/BotTrapGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/math.h"

namespace bot {
namespace {

using zel::kPi;
constexpr float kDeg = zel::kDegToRad;

struct BinTable {
    std::array<float, kBins> c{}, s{};
    BinTable() {
        for (int b = 0; b < kBins; ++b) {
            c[b] = std::cos(static_cast<float>(b) * kDeg);
            s[b] = std::sin(static_cast<float>(b) * kDeg);
        }
    }
};
const BinTable& bins() {
    static const BinTable t;
    return t;
}

float dist2(const zel::Vec3& a, const zel::Vec3& b) {
    const zel::Vec3 d = a - b;
    return glm::dot(d, d);
}

float angle_of(float x, float y) {
    float a = std::atan2(y, x) / kDeg;
    return a < 0 ? a + 360.0f : a;
}

// The projection of the triangle on the cross-section covers the axis.
bool covers_axis(const zel::Triangle& t) {
    auto cross = [](const zel::Vec3& p, const zel::Vec3& q) { return p.x * q.y - p.y * q.x; };
    const float d1 = cross(t.a, t.b), d2 = cross(t.b, t.c), d3 = cross(t.c, t.a);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// The smallest arc of angles that holds the three corners, as a first bin
// and a length in degrees; false when the corners go all round.
bool corner_arc(const zel::Triangle& t, float& first, float& length) {
    std::array<float, 3> a{angle_of(t.a.x, t.a.y), angle_of(t.b.x, t.b.y), angle_of(t.c.x, t.c.y)};
    std::sort(a.begin(), a.end());
    const std::array<float, 3> gaps{a[1] - a[0], a[2] - a[1], a[0] + 360.0f - a[2]};
    const int widest = static_cast<int>(std::max_element(gaps.begin(), gaps.end()) - gaps.begin());
    length = 360.0f - gaps[widest];
    first = a[(widest + 1) % 3];
    return length < 180.0f;
}

}  // namespace

void TrapGrid::allocate(float zmin, float zmax, const GridShape& shape) {
    dz_ = shape.dz;
    z0_ = std::floor(zmin / dz_) * dz_;
    const size_t n = static_cast<size_t>(std::ceil((zmax - z0_) / dz_)) + 1;
    rows_.assign(n, AngleMask::none());
}

zel::Vec3 TrapGrid::cell_point(int bin, size_t row, float path_radius) const {
    return {path_radius * bins().c[bin], path_radius * bins().s[bin], z0_ + dz_ * static_cast<float>(row)};
}

std::shared_ptr<const TrapGrid> TrapGrid::turned(int bins) const {
    auto g = std::make_shared<TrapGrid>(*this);
    for (AngleMask& r : g->rows_) r = r.rotated(bins);
    return g;
}

namespace {
template <class T>
void put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
bool take(std::string_view& in, T& v) {
    if (in.size() < sizeof v) return false;
    std::memcpy(&v, in.data(), sizeof v);
    in.remove_prefix(sizeof v);
    return true;
}
// Far more rows than any trap has: a count past it is not a grid.
constexpr uint32_t kMaxStoredRows = 1u << 20;
}  // namespace

void TrapGrid::append_to(std::string& out) const {
    put(out, z0_);
    put(out, dz_);
    put(out, static_cast<uint32_t>(rows_.size()));
    for (const AngleMask& r : rows_)
        for (int w = 0; w < AngleMask::kWords; ++w) put(out, r.word(w));
}

std::shared_ptr<const TrapGrid> TrapGrid::read_from(std::string_view& in) {
    std::string_view at = in;
    auto g = std::make_shared<TrapGrid>();
    uint32_t rows = 0;
    if (!take(at, g->z0_) || !take(at, g->dz_) || !take(at, rows)) return nullptr;
    if (!std::isfinite(g->z0_) || !std::isfinite(g->dz_) || !(g->dz_ > 0) || rows > kMaxStoredRows ||
        at.size() < static_cast<size_t>(rows) * AngleMask::kWords * sizeof(uint64_t))
        return nullptr;
    g->rows_.resize(rows);
    for (AngleMask& r : g->rows_) {
        std::array<uint64_t, AngleMask::kWords> words{};
        for (uint64_t& w : words) take(at, w);
        if (!AngleMask::from_words(words, r)) return nullptr;
    }
    in = at;
    return g;
}

size_t TrapGrid::marked_cells() const {
    size_t n = 0;
    for (const AngleMask& r : rows_) n += static_cast<size_t>(r.count());
    return n;
}

std::vector<std::shared_ptr<const TrapGrid>> TrapGrid::from_mesh(const zel::TriangleMesh& mesh,
                                                                 const zel::Mat4& to_grid, float path_radius,
                                                                 const std::vector<float>& test_radii, float dz) {
    std::vector<std::shared_ptr<const TrapGrid>> out;
    if (test_radii.empty()) return out;
    const float R = path_radius;
    const float reach = *std::max_element(test_radii.begin(), test_radii.end());
    std::vector<zel::Triangle> tris;
    tris.reserve(mesh.triangles().size());
    auto place = [&](const zel::Vec3& p) { return zel::Vec3(to_grid * zel::Vec4(p, 1.0f)); };
    float zmin = 1e30f, zmax = -1e30f;
    for (const zel::Triangle& t : mesh.triangles()) {
        tris.push_back({place(t.a), place(t.b), place(t.c)});
        for (const zel::Vec3* v : {&tris.back().a, &tris.back().b, &tris.back().c}) {
            zmin = std::min(zmin, v->z);
            zmax = std::max(zmax, v->z);
        }
    }
    TrapGrid frame;
    if (!tris.empty()) frame.allocate(zmin - reach, zmax + reach, GridShape{R, reach, dz});
    const size_t rows = frame.rows_.size();
    // The squared distance from each cell's ball centre to the surface,
    // as far as the widest radius asked for.
    constexpr float kFar = 1e30f;
    std::vector<float> field(rows * kBins, kFar);
    // A ball centre on the circle R within `reach` of a point at distance rho
    // from the axis sees it at most this far round (law of cosines); widest
    // where rho^2 = R^2 - reach^2.
    auto spread_at = [&](float rho) {
        const float c = (R * R + rho * rho - reach * reach) / (2.0f * R * rho);
        return std::acos(std::clamp(c, -1.0f, 1.0f)) / kDeg;
    };
    const float widest_rho = std::sqrt(std::max(0.0f, R * R - reach * reach));
    const float narrowest = *std::min_element(test_radii.begin(), test_radii.end());
    const float settled2 = narrowest * narrowest;
    std::array<float, kBins> ring_x{}, ring_y{}, bound{};
    for (int b = 0; b < kBins; ++b) {
        ring_x[b] = R * bins().c[b];
        ring_y[b] = R * bins().s[b];
    }

    for (const zel::Triangle& t : tris) {
        // How near to and far from the axis the triangle comes.
        const zel::Triangle flat{{t.a.x, t.a.y, 0}, {t.b.x, t.b.y, 0}, {t.c.x, t.c.y, 0}};
        const float rho_max = std::sqrt(std::max({glm::dot(flat.a, flat.a), glm::dot(flat.b, flat.b),
                                                  glm::dot(flat.c, flat.c)}));
        const float rho_min = glm::length(zel::geom::closest_on_triangle(zel::Vec3(0), flat));
        if (rho_max < R - reach || rho_min > R + reach) continue;
        const float tz0 = std::min({t.a.z, t.b.z, t.c.z}) - reach, tz1 = std::max({t.a.z, t.b.z, t.c.z}) + reach;
        const int i0 = std::max(0, static_cast<int>(std::ceil((tz0 - frame.z0_) / frame.dz_)));
        const int i1 = std::min(static_cast<int>(rows) - 1, static_cast<int>(std::floor((tz1 - frame.z0_) / frame.dz_)));
        if (i0 > i1) continue;
        int b0 = 0, nb = kBins;
        float first = 0, length = 0;
        if (!covers_axis(t) && corner_arc(t, first, length)) {
            const float rho = std::clamp(widest_rho, std::max(rho_min, R - reach), std::min(rho_max, R + reach));
            const int spread = static_cast<int>(std::ceil(spread_at(rho))) + 1;
            b0 = static_cast<int>(std::floor(first)) - spread;
            nb = std::min(kBins, static_cast<int>(std::ceil(length)) + 2 * spread + 2);
        }
        // A cell is at least as far from the triangle as from its plane,
        // and, in the plane, as from the line of any edge it lies beyond:
        // cells that cannot come nearer than they already are are passed by.
        zel::Vec3 normal = glm::cross(t.b - t.a, t.c - t.a);
        const float area = glm::length(normal);
        const bool planar = area > 1e-12f;
        std::array<zel::Vec3, 3> inward{};
        std::array<const zel::Vec3*, 3> corner{&t.a, &t.b, &t.c};
        if (planar) {
            normal /= area;
            for (int e = 0; e < 3; ++e) {
                const zel::Vec3 edge = *corner[(e + 1) % 3] - *corner[e];
                inward[e] = glm::normalize(glm::cross(normal, edge));
            }
        }
        const float reach2 = reach * reach;
        // Each bound is linear in the cell's x and y on a row, so a row's
        // bounds are worked out in one straight pass (the compiler runs it
        // several cells at a time) and the exact test only meets the cells
        // that pass.
        for (int i = i0; i <= i1; ++i) {
            float* row = &field[static_cast<size_t>(i) * kBins];
            const float z = frame.z0_ + frame.dz_ * static_cast<float>(i);
            float hz = 0;
            std::array<float, 3> ez{};
            if (planar) {
                hz = normal.z * z - glm::dot(t.a, normal);
                for (int e = 0; e < 3; ++e) ez[e] = inward[e].z * z - glm::dot(*corner[e], inward[e]);
            }
            // The arc as at most two runs of bins that do not wrap.
            const int first = wrap_bin(b0);
            const int runs[2][2] = {{first, std::min(kBins, first + nb)}, {0, std::max(0, first + nb - kBins)}};
            for (const auto& run : runs) {
                for (int b = run[0]; b < run[1]; ++b) {
                    if (planar) {
                        const float h = normal.x * ring_x[b] + normal.y * ring_y[b] + hz;
                        float beyond = 0;
                        for (int e = 0; e < 3; ++e)
                            beyond = std::max(beyond, -(inward[e].x * ring_x[b] + inward[e].y * ring_y[b] + ez[e]));
                        bound[b] = h * h + beyond * beyond;
                    } else {
                        bound[b] = 0;
                    }
                }
                for (int b = run[0]; b < run[1]; ++b) {
                    // Within the narrowest radius already: every grid marks
                    // this cell whatever the other triangles add. A bound a
                    // little under its value, so that rounding never drops a
                    // cell the exact distance would have kept.
                    if (row[b] <= settled2 || bound[b] * 0.999f > std::min(row[b], reach2)) continue;
                    const zel::Vec3 p{ring_x[b], ring_y[b], z};
                    row[b] = std::min(row[b], dist2(p, zel::geom::closest_on_triangle(p, t)));
                }
            }
        }
    }

    const zel::Mat4 to_local = glm::inverse(to_grid);
    for (float r : test_radii) {
        auto g = std::make_shared<TrapGrid>(frame);
        const float r2 = r * r;
        for (size_t i = 0; i < rows; ++i)
            for (int b = 0; b < kBins; ++b)
                if (field[i * kBins + static_cast<size_t>(b)] <= r2) g->rows_[i].set(b);
        if (mesh.closed()) g->fill_inside(mesh, to_local, R);
        out.push_back(std::move(g));
    }
    return out;
}

// Cells clear of the surface come in runs round each row; a run is all
// inside or all outside, and so is the run it touches in the row before
// (cells a row apart are closer than the surface is to either). One point
// test settles each run that the row before does not settle.
void TrapGrid::fill_inside(const zel::TriangleMesh& mesh, const zel::Mat4& to_local, float path_radius) {
    std::array<uint8_t, kBins> prev{}, cur{};  // 0: on the surface or unknown, 1: outside, 2: inside
    for (size_t i = 0; i < rows_.size(); ++i) {
        AngleMask& row = rows_[i];
        cur.fill(0);
        int start = 0;
        while (start < kBins && !row.test(start)) ++start;
        const bool whole = start == kBins;
        if (whole) start = 0;
        int k = 0;
        while (k < kBins) {
            const int b = wrap_bin(start + k);
            if (!whole && row.test(b)) {
                ++k;
                continue;
            }
            int len = 0;
            while (k + len < kBins && (whole || !row.test(wrap_bin(start + k + len)))) ++len;
            uint8_t status = 0;
            for (int j = 0; j < len && !status; ++j) status = prev[static_cast<size_t>(wrap_bin(b + j))];
            if (!status) {
                const zel::Vec3 p = cell_point(b, i, path_radius);
                status = mesh.contains(zel::Vec3(to_local * zel::Vec4(p, 1.0f))) ? 2 : 1;
            }
            for (int j = 0; j < len; ++j) {
                const int c = wrap_bin(b + j);
                cur[static_cast<size_t>(c)] = status;
                if (status == 2) row.set(c);
            }
            k += len;
        }
        prev = cur;
    }
}

std::shared_ptr<const TrapGrid> TrapGrid::from_box(const zel::Obb& box, const GridShape& shape) {
    auto g = std::make_shared<TrapGrid>();
    float zmin = 1e30f, zmax = -1e30f;
    for (int corner = 0; corner < 8; ++corner) {
        zel::Vec3 p = box.center;
        for (int a = 0; a < 3; ++a) p += box.axis[a] * (((corner >> a) & 1) ? box.half[a] : -box.half[a]);
        zmin = std::min(zmin, p.z);
        zmax = std::max(zmax, p.z);
    }
    const float r = shape.test_radius;
    g->allocate(zmin - r, zmax + r, shape);
    for (size_t i = 0; i < g->rows_.size(); ++i)
        for (int b = 0; b < kBins; ++b) {
            const zel::Vec3 q = zel::geom::to_box_space(box, g->cell_point(b, i, shape.path_radius));
            if (zel::geom::segment_aabb_dist2(q, q, box.half) <= r * r) g->rows_[i].set(b);
        }
    return g;
}

std::shared_ptr<const TrapGrid> TrapGrid::from_sphere(const zel::Vec3& center, float radius, const GridShape& shape) {
    auto g = std::make_shared<TrapGrid>();
    const float reach = shape.test_radius + radius;
    g->allocate(center.z - reach, center.z + reach, shape);
    for (size_t i = 0; i < g->rows_.size(); ++i)
        for (int b = 0; b < kBins; ++b)
            if (dist2(g->cell_point(b, i, shape.path_radius), center) <= reach * reach) g->rows_[i].set(b);
    return g;
}

}  // namespace bot
