#pragma once
// Trigger physics: sphere, box and mesh volumes that report enter / stay /
// exit, and kinematic bodies that make them report.
//
// At every fixed step (after the fixed-step callbacks) every pair of volumes
// of which at least one belongs to a body (a Rigidbody on the volume's object
// or an ancestor) is tested, and the components of both objects, and of each
// body's object when that is another one, hear on_trigger_enter the first
// step the pair touches, on_trigger_stay every later step it still does, and
// on_trigger_exit the first step it no longer does. Events are sent after the
// whole step is tested, in a fixed order; components hear them even when
// disabled, as engines do.
//
// No contact is missed at any speed: a sphere is swept from where it was at
// the previous step to where it is now (relative to the other volume, so a
// moving trap counts too), so a ball crossing a thin plate within one step
// still enters it once and leaves it at the next step. Box and mesh volumes
// on bodies are tested where they stand.
//
// A volume that is disabled, whose object is hidden, or that is being
// destroyed takes part in nothing: its contacts end without any event, not
// even exit, also in the middle of a step's events. Placement follows the
// transform hierarchy (position, rotation, scale). A sphere's radius grows
// with the largest axis of its scale; a box is scaled along its own axes.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/physics_geometry.h"
#include "platform/world.h"

namespace zel {

class Physics;
class Rigidbody;

class Collider : public Component {
public:
    enum class Shape { Sphere, Box, Mesh };
    [[nodiscard]] virtual Shape shape() const = 0;

    // Volumes are triggers tagged with their object's tag.
    [[nodiscard]] const std::string& tag() const { return game_object()->tag(); }
    // Enabled, on an active object, and neither it nor its objects are being destroyed.
    [[nodiscard]] bool participates() const;
    // The body this volume belongs to: the first enabled Rigidbody on its
    // object or an ancestor; null when none.
    [[nodiscard]] Rigidbody* attached_rigidbody() const;
    // Tests only the current pose at the next step, as after a teleport:
    // the sweep from the previous pose is skipped.
    void reset_motion() { has_prev_ = false; }

protected:
    void on_enable() final;
    void on_disable() final;

private:
    uint64_t id_ = 0;  // registration, 0 when not registered; new at each enable
    size_t slot_ = 0;
    Mat4 prev_{1.0f};
    bool has_prev_ = false;
    // The inverse of the last pose it was placed at: most volumes stand
    // still, and a mesh is tested in its own space.
    Mat4 inverse_of_{1.0f};
    Mat4 inverse_{1.0f};
    bool has_inverse_ = false;
    // The rigidbodies on the object and above it, nearest first, as of the
    // object tree's revision; whether each is on is asked at each call.
    mutable std::vector<Rigidbody*> bodies_;
    mutable uint64_t bodies_revision_ = ~uint64_t{0};
    friend class Physics;
    friend struct PhysicsPlacing;
};

class SphereCollider final : public Collider {
public:
    Shape shape() const override { return Shape::Sphere; }
    // Around a local box (a model's mesh bounds): engines fit a new volume
    // to the mesh by themselves, ours is fitted by whoever adds it.
    void fit(const Vec3& local_min, const Vec3& local_max);
    Vec3 center{0};       // local
    float radius = 0.5f;  // local
};

class BoxCollider final : public Collider {
public:
    Shape shape() const override { return Shape::Box; }
    void fit(const Vec3& local_min, const Vec3& local_max);
    Vec3 center{0};  // local
    Vec3 size{1};    // local, full edge lengths
};

// Contacts are tested against the triangles themselves. A closed mesh (every
// edge shared by two triangles) is a solid: a volume wholly inside touches it.
class MeshCollider final : public Collider {
public:
    Shape shape() const override { return Shape::Mesh; }
    std::shared_ptr<const TriangleMesh> mesh;  // local space; none touches nothing
};

// Marks its object (and the volumes below it) as a kinematic body: its
// volumes report triggers. Nothing is simulated; the body goes where its
// transform is put.
class Rigidbody final : public Component {
public:
    bool is_kinematic = true;
};

struct SweepHit {
    Collider* collider = nullptr;  // transient: valid until the end of the frame
    float fraction = 0;            // share of the path covered before the first touch
    float distance = 0;            // the same, in world units
    Vec3 point{0};                 // the point of the volume closest to the sphere at first touch
};

class Physics : public System {
public:
    void after_fixed_step(World& w) override;

    // Volumes that take part, optionally only those whose tag is tag, that a
    // sphere at center touches, in a fixed order.
    [[nodiscard]] std::vector<Collider*> overlap_sphere(const Vec3& center, float radius,
                                                        std::string_view tag = {}) const;
    // Volumes that a sphere moved from -> to touches on the way, nearest first.
    // A radius of 0 casts a ray segment.
    [[nodiscard]] std::vector<SweepHit> sweep_sphere(const Vec3& from, const Vec3& to, float radius,
                                                     std::string_view tag = {}) const;
    // The pair touched at the last step.
    [[nodiscard]] bool touching(const Collider& a, const Collider& b) const;

    [[nodiscard]] size_t collider_count() const { return colliders_.size(); }
    [[nodiscard]] size_t contact_count() const { return contacts_.size(); }

private:
    struct Contact {
        uint64_t a_id, b_id;  // a_id < b_id
        Collider* a;
        Collider* b;
    };
    void add(Collider* c);
    void remove(Collider* c);

    std::vector<Collider*> colliders_;
    std::vector<Contact> contacts_;  // sorted by ids
    uint64_t next_id_ = 1;
    // What each volume was placed at last step, by its slot, and the step's
    // own list; most volumes stand still from one step to the next.
    struct Placements;
    std::shared_ptr<Placements> placements_;
    friend class Collider;
};

// The world's trigger physics, added on first use.
Physics& physics(World& w);

}  // namespace zel
