/*
 * Keeps the registered trigger volumes and turns their overlaps into enter, stay and exit calls.
 * After each fixed step the volumes that take part are placed in the world, pairs with at least
 * one body are tested, and the sorted contact list is merged with the one from the step before to
 * find what began, went on or ended. Handlers run last, when the new contacts are already stored.
 * The sphere queries place volumes afresh and share the step's capsule tests, with a resting
 * sphere as a path of no length. Poses kept from step to step give the sweeps their starting
 * points.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace zel {

// Reaches the inverse kept privately in each collider, a cache of one matrix. The returned
// reference points into the collider, and the next call with another matrix overwrites it, so
// callers use or copy it at once.
struct PhysicsPlacing {
    static const Mat4& inverse(Collider& c, const Mat4& m) {
        if (!c.has_inverse_ || c.inverse_of_ != m) {
            c.inverse_ = glm::inverse(m);
            c.inverse_of_ = m;
            c.has_inverse_ = true;
        }
        return c.inverse_;
    }
};

namespace {

using Shape = Collider::Shape;

// The length of each of the first three columns is the scale along one local axis, so a scale of
// (1, 2, 3) gives 3 whatever the rotation.
float max_axis(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

// The 1 in the fourth component lets the translation act on the point. The result's own fourth
// component is dropped, so the matrix must be affine.
Vec3 apply(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

// Rotation and one scale for all axes: distances keep their proportions, so
// a sphere can be tested in the mesh's own space.
bool uniform_scale(const Mat4& m, float& scale) {
    Vec3 c[3] = {Vec3(m[0]), Vec3(m[1]), Vec3(m[2])};
    float l[3] = {glm::length(c[0]), glm::length(c[1]), glm::length(c[2])};
    scale = l[0];
    // A flattened axis is refused because the caller divides the radius by scale. Note that scale
    // is written even when the answer is false.
    if (l[0] <= 1e-12f || l[1] <= 1e-12f || l[2] <= 1e-12f) return false;
    for (int i = 0; i < 3; ++i) {
        // The tolerance is relative to the first axis: lengths 2 and 2.0001 pass, 2 and 2.001 do
        // not.
        if (std::fabs(l[i] - l[0]) > 1e-4f * l[0]) return false;
        // Equal lengths are not enough, since a sheared matrix can have them too. The columns must
        // also be perpendicular, tested in the pairs 0-1, 1-2 and 2-0.
        if (std::fabs(glm::dot(c[i], c[(i + 1) % 3])) > 1e-4f * l[i] * l[(i + 1) % 3]) return false;
    }
    return true;
}

Triangle apply(const Mat4& m, const Triangle& t) { return {apply(m, t.a), apply(m, t.b), apply(m, t.c)}; }

// A volume placed in the world for one step or one query.
struct Posed {
    Collider* c = nullptr;
    Shape shape = Shape::Sphere;
    Mat4 m{1.0f};
    bool moved = false;
    Mat4 delta{1.0f};  // previous world pose -> current one, when moved
    bool body = false;
    Vec3 bc{0};        // bounding sphere
    float br = 0;
    Vec3 sc{0}, sc_prev{0};  // sphere
    float sr = 0;
    Obb box;
    const TriangleMesh* mesh = nullptr;
    Mat4 inv{1.0f};
    bool uniform = false;
    float scale = 1;
};

// Builds the world-space form that the tests read. Passing the same matrix for m and prev means no
// motion: moved stays false and a sphere's two centres coincide.
Posed place(Collider* c, const Mat4& m, const Mat4& prev) {
    Posed p;
    p.c = c;
    p.shape = c->shape();
    p.m = m;
    p.moved = m != prev;
    // A mesh placed last step kept the inverse of where it stood then.
    if (p.moved) p.delta = m * PhysicsPlacing::inverse(*c, prev);
    switch (p.shape) {
        case Shape::Sphere: {
            auto* s = static_cast<SphereCollider*>(c);
            p.sc = apply(m, s->center);
            p.sc_prev = apply(prev, s->center);
            // The sign of the radius is ignored, and the largest axis decides: radius 0.5 under
            // scale (1, 1, 3) becomes 1.5.
            p.sr = std::fabs(s->radius) * max_axis(m);
            p.bc = p.sc;
            p.br = p.sr;
            break;
        }
        case Shape::Box: {
            auto* b = static_cast<BoxCollider*>(c);
            p.box.center = apply(m, b->center);
            for (int i = 0; i < 3; ++i) {
                Vec3 col(m[i]);
                float len = glm::length(col);
                Vec3 unit(0);
                unit[i] = 1;
                // An axis scaled to nothing has no direction to normalise, so a unit vector stands
                // in and the division by zero is avoided. The half extent still uses the real
                // length, which leaves the box flat along that axis.
                p.box.axis[i] = len > 1e-12f ? col / len : unit;
                // The size is a full edge, hence the half: an edge of 2 under a scale of 3 gives a
                // half extent of 3.
                p.box.half[i] = std::fabs(b->size[i]) * 0.5f * len;
            }
            p.bc = p.box.center;
            // Half the diagonal reaches the corners: half extents (1, 2, 2) give a radius of 3.
            p.br = glm::length(p.box.half);
            break;
        }
        case Shape::Mesh: {
            auto* mc = static_cast<MeshCollider*>(c);
            p.mesh = mc->mesh && !mc->mesh->triangles().empty() ? mc->mesh.get() : nullptr;
            // The bounding sphere and the inverse keep their defaults here, so each test must
            // check for a null mesh before it relies on them.
            if (!p.mesh) break;
            // Must come after delta is worked out above: this call replaces the cached inverse of
            // the previous pose with that of the current one, ready for the next step.
            p.inv = PhysicsPlacing::inverse(*c, m);
            p.uniform = uniform_scale(m, p.scale);
            p.bc = apply(m, p.mesh->bounding_center());
            p.br = p.mesh->bounding_radius() * max_axis(m);
            break;
        }
    }
    return p;
}

bool boxes_apart(const Vec3& lo1, const Vec3& hi1, const Vec3& lo2, const Vec3& hi2) {
    // The comparisons are strict, so boxes that share just a face or an edge are not apart.
    return glm::any(glm::lessThan(hi1, lo2)) || glm::any(glm::lessThan(hi2, lo1));
}

// The box lo..hi of one space as a box of the space m maps into it from.
void box_through(const Mat4& m, Vec3& lo, Vec3& hi) {
    // Both values are taken before lo and hi are overwritten. The centre maps as a point, while
    // the extents go through the absolute values of the columns so that no rotation can cancel
    // them: half extents (1, 1, 0) turned by 45 degrees about z become about (1.41, 1.41, 0).
    const Vec3 c = apply(m, (lo + hi) * 0.5f), e = (hi - lo) * 0.5f;
    Vec3 r(0);
    for (int i = 0; i < 3; ++i) r += glm::abs(Vec3(m[i])) * e[i];
    lo = c - r;
    hi = c + r;
}

// Works in one of two spaces. Under uniform scale the capsule is moved into the mesh's space and
// the triangles are used as stored; otherwise distances would be distorted there, so the capsule
// stays in the world and each candidate triangle is moved out to it. The mesh must not be null.
bool capsule_touches_triangles(const Posed& o, Vec3 p, Vec3 q, float r) {
    bool local = o.uniform;
    if (local) {
        p = apply(o.inv, p);
        q = apply(o.inv, q);
        // The radius shrinks as the mesh grows: a world radius of 1 against a mesh scaled by 2 is
        // 0.5 in the mesh's space.
        r /= o.scale;
    }
    const Vec3 lo = glm::min(p, q) - Vec3(r), hi = glm::max(p, q) + Vec3(r);
    const float r2 = r * r;
    // The tree is in the mesh's space: a world-space box is looked up by the
    // local box around it, and each triangle is then tested as before.
    Vec3 near_lo = lo, near_hi = hi;
    if (!local) {
        box_through(o.inv, near_lo, near_hi);
        const Vec3 pad = (near_hi - near_lo) * 1e-5f + Vec3(1e-6f);  // the mapping's rounding
        near_lo -= pad;
        near_hi += pad;
    }
    return o.mesh->any_near(near_lo, near_hi, [&](const Triangle& t0) {
        const Triangle t = local ? t0 : apply(o.m, t0);
        // The local box around a world box is larger than needed, so some candidates are still far
        // away. Comparing bounds in the world drops them before the costlier distance test.
        if (!local && boxes_apart(lo, hi, glm::min(t.a, glm::min(t.b, t.c)), glm::max(t.a, glm::max(t.b, t.c))))
            return false;
        return geom::segment_triangle_dist2(p, q, t) <= r2;
    });
}

// A sphere of radius r moved from p to q touches o somewhere on the way.
bool capsule_touches(const Posed& o, const Vec3& p, const Vec3& q, float r) {
    switch (o.shape) {
        case Shape::Sphere: {
            // The path's nearest point to the other sphere's centre decides, and the two radii add
            // up. Squared lengths are compared, which spares a square root.
            Vec3 d = geom::closest_on_segment(o.sc, p, q) - o.sc;
            float rr = r + o.sr;
            return glm::dot(d, d) <= rr * rr;
        }
        case Shape::Box:
            // Box space has unit axes and so keeps world units, which is why r needs no scaling
            // here.
            return geom::segment_aabb_dist2(geom::to_box_space(o.box, p), geom::to_box_space(o.box, q), o.box.half) <=
                   r * r;
        case Shape::Mesh:
            if (!o.mesh) return false;
            if (capsule_touches_triangles(o, p, q, r)) return true;
            // Reached when no triangle lies within r of the path. The path therefore never crosses
            // the surface, both ends are on the same side of it, and testing q alone tells whether
            // the whole sweep ran inside the solid.
            return o.mesh->closed() && o.mesh->contains(apply(o.inv, q));
    }
    return false;
}

bool broad_capsule(const Posed& o, const Vec3& p, const Vec3& q, float r) {
    // Without this check a collider with no mesh would be tested as a point at the world origin,
    // the default bounding sphere.
    if (o.shape == Shape::Mesh && !o.mesh) return false;
    Vec3 d = geom::closest_on_segment(o.bc, p, q) - o.bc;
    float rr = r + o.br;
    return glm::dot(d, d) <= rr * rr;
}

// Moves every triangle once, so that the nested loop over two meshes does not repeat the work for
// each triangle of the other. The mesh must not be null.
std::vector<Triangle> world_triangles(const Posed& o) {
    std::vector<Triangle> out;
    out.reserve(o.mesh->triangles().size());
    for (auto& t : o.mesh->triangles()) out.push_back(apply(o.m, t));
    return out;
}

bool box_touches_mesh(const Posed& box, const Posed& mesh) {
    if (!mesh.mesh) return false;
    for (auto& t : mesh.mesh->triangles())
        if (geom::triangle_overlaps_obb(apply(mesh.m, t), box.box)) return true;
    // With no triangle overlapping the box, the surface does not pass through it, so the box's
    // centre answers for the whole box.
    return mesh.mesh->closed() && mesh.mesh->contains(apply(mesh.inv, box.box.center));
}

bool mesh_touches_mesh(const Posed& a, const Posed& b) {
    if (!a.mesh || !b.mesh) return false;
    std::vector<Triangle> tb = world_triangles(b);
    for (auto& t0 : a.mesh->triangles()) {
        Triangle ta = apply(a.m, t0);
        Vec3 lo = glm::min(ta.a, glm::min(ta.b, ta.c)), hi = glm::max(ta.a, glm::max(ta.b, ta.c));
        for (auto& t : tb) {
            if (boxes_apart(lo, hi, glm::min(t.a, glm::min(t.b, t.c)), glm::max(t.a, glm::max(t.b, t.c)))) continue;
            if (geom::triangle_overlaps_triangle(ta, t)) return true;
        }
    }
    // With no triangles crossing, what remains is one mesh lying inside the other, so a corner of
    // each is tried against the other's solid. It goes through the world into the other mesh's
    // space. Taking front() is allowed because place() leaves the mesh null when it has no
    // triangles.
    if (b.mesh->closed() && b.mesh->contains(apply(b.inv, apply(a.m, a.mesh->triangles().front().a)))) return true;
    return a.mesh->closed() && a.mesh->contains(apply(a.inv, apply(b.m, b.mesh->triangles().front().a)));
}

// The pair touched during the step. A sphere is swept along its path
// relative to the other volume; other shapes are tested where they stand.
bool pair_touches(const Posed& a, const Posed& b) {
    if (a.shape == Shape::Sphere || b.shape == Shape::Sphere) {
        const Posed& s = a.shape == Shape::Sphere ? a : b;
        const Posed& o = a.shape == Shape::Sphere ? b : a;
        // Carries the sphere's old centre along with the other volume's motion, so the path is
        // seen from where that volume stands now. For a sphere resting at x = 0 and a plate going
        // from x = -1 to x = 1, delta adds 2: the path runs from 2 to 0 and crosses the plate at
        // 1.
        Vec3 from = o.moved ? apply(o.delta, s.sc_prev) : s.sc_prev;
        return broad_capsule(o, from, s.sc, s.sr) && capsule_touches(o, from, s.sc, s.sr);
    }
    // A collider without a mesh has only a default bounding sphere, so it must be turned away
    // before the distance check and the mesh tests.
    if ((a.shape == Shape::Mesh && !a.mesh) || (b.shape == Shape::Mesh && !b.mesh)) return false;
    float rr = a.br + b.br;
    if (glm::dot(a.bc - b.bc, a.bc - b.bc) > rr * rr) return false;
    if (a.shape == Shape::Box && b.shape == Shape::Box) return geom::obb_overlaps_obb(a.box, b.box);
    if (a.shape == Shape::Box) return box_touches_mesh(a, b);
    if (b.shape == Shape::Box) return box_touches_mesh(b, a);
    return mesh_touches_mesh(a, b);
}

Vec3 closest_point(const Posed& o, const Vec3& p) {
    switch (o.shape) {
        case Shape::Sphere: {
            Vec3 d = p - o.sc;
            float len = glm::length(d);
            // A point inside, the centre included, is its own closest point. This also keeps a
            // length of zero out of the division.
            return len <= o.sr ? p : o.sc + d * (o.sr / len);
        }
        case Shape::Box:
            return geom::from_box_space(o.box, geom::closest_on_aabb(geom::to_box_space(o.box, p), o.box.half));
        case Shape::Mesh: {
            if (!o.mesh) return p;
            if (o.mesh->closed() && o.mesh->contains(apply(o.inv, p))) return p;
            Vec3 best = p;
            float best_d = std::numeric_limits<float>::max();
            for (auto& t : o.mesh->triangles()) {
                // The triangle is moved to the world first, because under uneven scale the nearest
                // triangle in the mesh's space need not be the nearest in the world.
                Vec3 c = geom::closest_on_triangle(p, apply(o.m, t));
                float d = glm::dot(c - p, c - p);
                if (d < best_d) { best_d = d; best = c; }
            }
            return best;
        }
    }
    return p;
}

bool tag_matches(const Collider& c, std::string_view tag) { return tag.empty() || c.tag() == tag; }

enum class Kind { Enter, Stay, Exit };

// The id recorded with the event must still be the collider's own. A volume switched off and on
// again inside a handler has a new id, so events of its earlier registration no longer reach it.
// The caller passes now_id because id_ is private to the class and its friends.
bool live(const Collider* c, uint64_t id, uint64_t now_id) { return now_id == id && c->participates(); }

}  // namespace

// ---- Collider ---------------------------------------------------------------------

bool Collider::participates() const {
    if (id_ == 0 || destroyed() || destroy_pending() || !enabled()) return false;
    GameObject* g = game_object();
    if (!g || !g->active_in_hierarchy()) return false;
    // Starts at the volume's own object and goes up to the root: an ancestor on its way out takes
    // the volume with it.
    for (; g; g = g->parent_object())
        if (g->destroyed() || g->destroy_pending()) return false;
    return true;
}

Rigidbody* Collider::attached_rigidbody() const {
    // Asked for every collider on every step; the walk up the tree is made
    // again only when the tree has changed shape (the bodies' flags are read
    // below, each time).
    if (bodies_revision_ != GameObject::shape_revision()) {
        bodies_.clear();
        // Going upwards from the volume's own object puts the nearest body first, which the loop
        // below depends on when it returns the first usable one.
        for (GameObject* g = game_object(); g; g = g->parent_object())
            for (const auto& c : g->components())
                if (auto* rb = component_cast<Rigidbody>(c.get())) bodies_.push_back(rb);
        bodies_revision_ = GameObject::shape_revision();
    }
    // The list holds raw pointers, so component_alive has to be asked before anything is read
    // through one.
    for (Rigidbody* rb : bodies_)
        if (component_alive(rb) && rb->enabled() && !rb->destroy_pending()) return rb;
    return nullptr;
}

void SphereCollider::fit(const Vec3& lo, const Vec3& hi) {
    center = (lo + hi) * 0.5f;
    Vec3 half = glm::abs(hi - lo) * 0.5f;
    // The largest half side is used, not the half diagonal, so corners may stick out: bounds of 2
    // by 4 by 2 give a radius of 2, while the corners are about 2.45 from the centre.
    radius = std::max({half.x, half.y, half.z});
}

void BoxCollider::fit(const Vec3& lo, const Vec3& hi) {
    center = (lo + hi) * 0.5f;
    // The absolute value lets the two corners come in either order.
    size = glm::abs(hi - lo);
}

void Collider::on_enable() { physics(world()).add(this); }

void Collider::on_disable() {
    // Looks the system up directly instead of through physics(), which would add one just to
    // remove a volume from it.
    if (Physics* p = world().system<Physics>()) p->remove(this);
}

// ---- Physics ----------------------------------------------------------------------

Physics& physics(World& w) {
    if (Physics* p = w.system<Physics>()) return *p;
    return *w.add_system<Physics>();
}

void Physics::add(Collider* c) {
    // A second add without a remove in between changes nothing, so a collider is listed once.
    if (c->id_ != 0) return;
    // Ids only go up and are not handed out again, so they can tell one registration from another
    // and give a stable order that slots cannot.
    c->id_ = next_id_++;
    c->slot_ = colliders_.size();
    // Stops a volume that is switched on again from being swept from where it stood before it was
    // switched off.
    c->has_prev_ = false;
    colliders_.push_back(c);
}

void Physics::remove(Collider* c) {
    if (c->id_ == 0) return;
    if (c->slot_ < colliders_.size() && colliders_[c->slot_] == c) {
        // The last collider fills the gap and takes over its slot number, so removal needs no
        // shifting but changes the order of the list. If c is itself the last, it is copied onto
        // itself and then popped.
        colliders_[c->slot_] = colliders_.back();
        colliders_[c->slot_]->slot_ = c->slot_;
        colliders_.pop_back();
    }
    // Dropping the contacts here is what makes them end without an exit event. It also keeps
    // pointers to a removed collider out of the next step's comparison.
    std::erase_if(contacts_, [c](const Contact& k) { return k.a == c || k.b == c; });
    c->id_ = 0;
}

// A placement is worked out again only when something it is made from has
// changed: the pose, the pose before it, the shape or its sizes.
struct Physics::Placements {
    // What a placement is made from besides the poses.
    struct Source {
        Shape shape = Shape::Sphere;
        Vec3 center{0}, size{0};
        float radius = 0;
        const TriangleMesh* mesh = nullptr;
        bool operator==(const Source&) const = default;
    };
    // Fields that the shape does not use keep their defaults, so they cannot make two equal
    // sources differ.
    static Source source_of(const Collider& c) {
        Source s;
        s.shape = c.shape();
        switch (s.shape) {
            case Shape::Sphere:
                s.center = static_cast<const SphereCollider&>(c).center;
                s.radius = static_cast<const SphereCollider&>(c).radius;
                break;
            case Shape::Box:
                s.center = static_cast<const BoxCollider&>(c).center;
                s.size = static_cast<const BoxCollider&>(c).size;
                break;
            case Shape::Mesh: s.mesh = static_cast<const MeshCollider&>(c).mesh.get(); break;
        }
        return s;
    }
    struct Entry {
        bool valid = false;
        Posed posed;
        Mat4 prev{1.0f};
        Source source;
        std::shared_ptr<const TriangleMesh> mesh;  // held, so that its address is not another's
    };
    std::vector<Entry> by_slot;
    std::vector<Posed*> step;  // into by_slot, which holds still through a step
    struct Taking {
        size_t slot;
        Collider* c;
        Mat4 m;
        bool body;
    };
    std::vector<Taking> taking;

    Posed& place_at(size_t slot, Collider* c, const Mat4& m, const Mat4& prev) {
        Entry& e = by_slot[slot];
        const Source source = source_of(*c);
        // The collider is compared too, since a removal can put another one in this slot. A volume
        // that stops is placed once more: after moving from A to B its entry has prev A, the next
        // step asks for prev B, and only the step after that finds a match.
        if (!e.valid || e.posed.c != c || e.posed.m != m || e.prev != prev || !(e.source == source)) {
            e.posed = place(c, m, prev);
            e.prev = prev;
            e.source = source;
            e.mesh = source.shape == Shape::Mesh ? static_cast<const MeshCollider*>(c)->mesh : nullptr;
            e.valid = true;
        }
        return e.posed;
    }
};

void Physics::after_fixed_step(World&) {
    if (!placements_) placements_ = std::make_shared<Placements>();
    Placements& placed = *placements_;
    // Must happen before the addresses of entries are collected below, because growing the vector
    // would move them.
    placed.by_slot.resize(colliders_.size());
    std::vector<Posed*>& posed = placed.step;
    auto& taking = placed.taking;
    posed.clear();
    taking.clear();
    bool any_body = false;
    for (size_t slot = 0; slot < colliders_.size(); ++slot) {
        Collider* c = colliders_[slot];
        if (!c->participates()) continue;
        // Filled in place: a braced copy went through the stack every time.
        Placements::Taking& t = taking.emplace_back();
        t.slot = slot;
        t.c = c;
        t.body = c->attached_rigidbody() != nullptr;
        t.m = c->transform().world_matrix();
        any_body |= t.body;
    }
    // Without a body no pair is tested (a menu, a run between balls): the
    // volumes are placed only when something may touch them.
    if (any_body)
        for (const auto& t : taking) {
            // Without an earlier pose the current one is passed as both, so the volume is tested
            // only where it stands.
            posed.push_back(&placed.place_at(t.slot, t.c, t.m, t.c->has_prev_ ? t.c->prev_ : t.m));
            // Set at each step because it is not part of what place_at compares: a reused entry
            // would otherwise keep last step's answer.
            posed.back()->body = t.body;
        }

    std::vector<Contact> now;
    for (size_t i = 0; i < posed.size(); ++i) {
        if (!posed[i]->body) continue;
        for (size_t j = 0; j < posed.size(); ++j) {
            // With bodies at 1 and 3 and a plain volume at 0, the pair 1-3 is tested at i = 1 and
            // skipped at i = 3, while 1-0 is still tested because 0 never leads a pair. Two
            // volumes of the same body are not exempt.
            if (j == i || (posed[j]->body && j < i)) continue;  // a pair of bodies is tested once
            if (!pair_touches(*posed[i], *posed[j])) continue;
            Collider *a = posed[i]->c, *b = posed[j]->c;
            // The smaller id goes first, so a pair has the same key whichever way it was found.
            // The merge below and touching() both need this.
            if (b->id_ < a->id_) std::swap(a, b);
            now.push_back({a->id_, b->id_, a, b});
        }
    }
    auto key_less = [](const Contact& x, const Contact& y) {
        return x.a_id != y.a_id ? x.a_id < y.a_id : x.b_id < y.b_id;
    };
    // Slots change order on removal, so the list is sorted by id: the merge needs both lists in
    // one order, and the events follow it.
    std::sort(now.begin(), now.end(), key_less);

    // The next sweep starts from where everything stood for this test.
    for (const auto& t : taking) {
        // Done even when no body took part and nothing was tested, so that the first step with a
        // body sweeps from the latest pose. It has to follow the tests, as placing reads the old
        // value.
        t.c->prev_ = t.m;
        t.c->has_prev_ = true;
    }

    struct Event {
        Kind kind;
        Contact contact;
    };
    std::vector<Event> events;
    std::vector<Contact> before = std::move(contacts_);
    // Stored before any handler runs, so touching() called from one answers for this step, and a
    // handler that disables a volume removes its contacts from this list. The merge goes on with
    // its own copies.
    contacts_ = now;
    size_t i = 0, j = 0;
    // Walks both sorted lists together. From (1,2), (1,4) before and (1,2), (3,4) now, it makes a
    // stay for (1,2), an exit for (1,4) and an enter for (3,4).
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && key_less(before[i], now[j]))) {
            const Contact& k = before[i++];
            // A pair that parted because one side was hidden or is being destroyed gets no exit;
            // the contact simply lapses.
            if (k.a->participates() && k.b->participates()) events.push_back({Kind::Exit, k});
        } else if (i == before.size() || key_less(now[j], before[i])) {
            events.push_back({Kind::Enter, now[j++]});
        } else {
            events.push_back({Kind::Stay, now[j++]});
            ++i;
        }
    }

    // Handlers may switch volumes off, hide or destroy objects: every call
    // first checks that both volumes still take part in the same registration.
    auto send = [](Kind kind, Collider* self, uint64_t self_id, Collider* other, uint64_t other_id) {
        GameObject* objects[2] = {self->game_object(), nullptr};
        // The body's object hears the event as well, but only when it is a different one, or its
        // components would be called twice.
        if (Rigidbody* rb = self->attached_rigidbody(); rb && rb->game_object() != objects[0])
            objects[1] = rb->game_object();
        for (GameObject* go : objects) {
            if (!go) continue;
            // A copy, because a handler may add or remove components while the loop runs. The
            // shared pointers also keep each component alive until the loop is done.
            std::vector<std::shared_ptr<Component>> components = go->components();
            for (auto& comp : components) {
                // Asked again before each component, since the previous handler may have ended the
                // contact. Returning here also skips the body's object.
                if (!live(self, self_id, self->id_) || !live(other, other_id, other->id_)) return;
                if (comp->destroyed() || comp->destroy_pending()) continue;
                switch (kind) {
                    case Kind::Enter: comp->on_trigger_enter(*other); break;
                    case Kind::Stay: comp->on_trigger_stay(*other); break;
                    case Kind::Exit: comp->on_trigger_exit(*other); break;
                }
            }
        }
    };
    for (const Event& e : events) {
        send(e.kind, e.contact.a, e.contact.a_id, e.contact.b, e.contact.b_id);
        send(e.kind, e.contact.b, e.contact.b_id, e.contact.a, e.contact.a_id);
    }
}

std::vector<Collider*> Physics::overlap_sphere(const Vec3& center, float radius, std::string_view tag) const {
    std::vector<Collider*> out;
    float r = std::fabs(radius);
    for (Collider* c : colliders_) {
        if (!tag_matches(*c, tag) || !c->participates()) continue;
        Mat4 m = c->transform().world_matrix();
        // Placed afresh and not taken from the step's entries, as transforms may have changed
        // since then. Giving the pose twice means no motion.
        Posed o = place(c, m, m);
        if (broad_capsule(o, center, center, r) && capsule_touches(o, center, center, r)) out.push_back(c);
    }
    // Ordered by registration, as the order of the list itself changes with removals.
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->id_ < b->id_; });
    return out;
}

std::vector<SweepHit> Physics::sweep_sphere(const Vec3& from, const Vec3& to, float radius,
                                            std::string_view tag) const {
    std::vector<std::pair<SweepHit, uint64_t>> hits;
    float r = std::fabs(radius);
    float length = glm::length(to - from);
    for (Collider* c : colliders_) {
        if (!tag_matches(*c, tag) || !c->participates()) continue;
        Mat4 m = c->transform().world_matrix();
        Posed o = place(c, m, m);
        // The whole path is tried first. Besides dropping misses, this establishes that the full
        // length touches, which the halving below starts from.
        if (!broad_capsule(o, from, to, r) || !capsule_touches(o, from, to, r)) continue;
        // The first touch, by halving: touching is monotone in the length swept.
        float lo = 0, hi = 1;
        // A sphere that already touches at the start reports fraction 0. This also settles a path
        // of no length.
        if (capsule_touches(o, from, from, r)) {
            hi = 0;
        } else {
            // Keeps hi at a fraction that touches and lo at one that does not. On a path of 10
            // with the first touch at 3, 0.5 touches, 0.25 does not, 0.375 does, and so on towards
            // 0.3. Reporting hi means the sphere does touch at the result.
            for (int k = 0; k < 32; ++k) {
                float mid = (lo + hi) * 0.5f;
                if (capsule_touches(o, from, from + (to - from) * mid, r))
                    hi = mid;
                else
                    lo = mid;
            }
        }
        SweepHit h;
        h.collider = c;
        h.fraction = hi;
        h.distance = hi * length;
        h.point = closest_point(o, from + (to - from) * hi);
        hits.push_back({h, c->id_});
    }
    // Equal fractions, such as several volumes touched at the start, fall back to the id so that
    // the order is settled.
    std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) {
        return a.first.fraction != b.first.fraction ? a.first.fraction < b.first.fraction : a.second < b.second;
    });
    std::vector<SweepHit> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.first);
    return out;
}

bool Physics::touching(const Collider& a, const Collider& b) const {
    if (a.id_ == 0 || b.id_ == 0) return false;
    // Contacts are stored with the smaller id first, so sorting the two ids lets the arguments
    // come in either order.
    uint64_t lo = std::min(a.id_, b.id_), hi = std::max(a.id_, b.id_);
    return std::any_of(contacts_.begin(), contacts_.end(),
                       [&](const Contact& k) { return k.a_id == lo && k.b_id == hi; });
}

}  // namespace zel
