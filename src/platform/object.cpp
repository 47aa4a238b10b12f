/*
 * Keeps the scene tree consistent while objects move, show, hide and die. A pose change marks
 * cached matrices stale down the tree, and the next read rebuilds them from the top. Activity also
 * flows downwards: an object's hierarchy flag decides whether its enabled components go live, and
 * going live registers them with the world and runs their callbacks. Those callbacks may re-enter
 * this code, so a flag such as awoken_ or live_ is set before the call it stands for, and loops
 * that run callbacks go by index. Destruction first marks and queues; run_destroy does the
 * teardown.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/world.h"

namespace zel {

// ---- Transform --------------------------------------------------------------

Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

size_t Transform::child_count() const { return owner_->children_.size(); }

Transform* Transform::child(size_t index) const {
    if (index >= owner_->children_.size()) return nullptr;
    return &owner_->children_[index]->transform_;
}

// Walks one name per step and never backs up: with two children named "a", of which only the
// second has a "b", "a/b" gives null. For "a/b" the first pass takes "a" and leaves "b"; the last
// part has no slash, which empties the path and ends the loop.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& ch : at->owner_->children_)
            if (ch->name() == part && !ch->destroyed()) { next = &ch->transform_; break; }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == this->parent()) return;
    for (Transform* p = parent; p; p = p->parent())
        if (p == this) {
            log::error("Transform::set_parent: '" + owner_->name() + "' cannot become its own descendant");
            return;
        }
    // The world pose has to be read while the old parent is still linked, since all three values
    // are worked out through it.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossy_scale();

    GameObject* self = owner_;
    // Holds the object's ownership between the two lists; without it, erasing the entry from the
    // old parent could free the object in the middle of the move.
    std::shared_ptr<GameObject> holder;
    if (self->parent_) {
        auto& siblings = self->parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == self; });
        if (it != siblings.end()) { holder = *it; siblings.erase(it); }
    } else {
        holder = self->world().take_root(self);
    }
    if (!holder) return;
    GameObject::note_tree_change();
    self->parent_ = parent ? parent->owner_ : nullptr;
    // Needed even when the local pose stays as it is, because the same local pose gives another
    // world matrix under another parent.
    if (!world_stale_) mark_world_stale();
    if (parent) {
        parent->owner_->children_.push_back(std::move(holder));
        self->survives_ = false;
    } else {
        self->world().add_root(std::move(holder));
    }
    if (keep_world) {
        set_position(pos);
        set_rotation(rot);
        // Dividing by the new parent's scale undoes what it will multiply in: a world scale of 6
        // under a parent of 2 becomes a local 3. An axis where the parent's scale is 0 cannot be
        // divided and takes the world value as it is.
        Vec3 ps = parent ? parent->lossy_scale() : Vec3(1);
        set_local_scale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                         ps.z != 0 ? scale.z / ps.z : scale.z});
    }
    // Comes last because it can run component callbacks, which then see the object in its new
    // place with its final pose. A root has nothing above it to hide it, hence true.
    self->propagate_active(parent ? parent->owner_->active_in_hierarchy_ : true);
}

// Scale applies first, then rotation, then translation. With scale 2, a quarter turn about z and a
// move of (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Mat4 Transform::local_matrix() const {
    if (local_stale_) {
        const Mat4 m = glm::translate(Mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_);
        local_matrix_ = glm::scale(m, local_scale_);
        local_stale_ = false;
    }
    return local_matrix_;
}

// Asking the parent first refreshes the chain from the root down, so a fresh matrix never sits
// below a stale one. The early stop in mark_world_stale depends on that.
Mat4 Transform::world_matrix() const {
    if (world_stale_) {
        const Transform* p = parent();
        world_matrix_ = p ? p->world_matrix() * local_matrix() : local_matrix();
        world_stale_ = false;
    }
    return world_matrix_;
}

void Transform::mark_world_stale() {
    world_stale_ = true;
    for (auto& ch : owner_->children_)
        if (!ch->transform_.world_stale_) ch->transform_.mark_world_stale();
}

// Needs only the parent's matrix, so reading a position does not rebuild this transform's own
// matrices.
Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? Vec3(p->world_matrix() * Vec4(local_position_, 1.0f)) : local_position_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * local_rotation_) : local_rotation_;
}

Vec3 Transform::lossy_scale() const {
    const Transform* p = parent();
    return p ? p->lossy_scale() * local_scale_ : local_scale_;
}

void Transform::set_position(const Vec3& world) {
    const Transform* p = parent();
    set_local_position(p ? Vec3(glm::inverse(p->world_matrix()) * Vec4(world, 1.0f)) : world);
}

// World rotation is parent times local, so the local one is the parent's inverse times the wanted
// world rotation.
void Transform::set_rotation(const Quat& world) {
    const Transform* p = parent();
    set_local_rotation(p ? glm::inverse(p->rotation()) * world : world);
}

// A Self delta is turned by the object's rotation but not scaled: at scale 2, a delta of length 1
// still moves it one world unit.
void Transform::translate(const Vec3& delta, Space space) {
    set_position(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& euler, Space space) {
    Quat q = quat_from_euler(euler);
    // Multiplying on the right turns about the object's own axes; multiplying the world rotation
    // on the left turns about the world's.
    if (space == Space::Self)
        set_local_rotation(local_rotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    Quat q = quat_angle_axis(degrees, axis);
    if (space == Space::Self)
        set_local_rotation(local_rotation_ * q);
    else
        set_rotation(q * rotation());
}

Vec3 Transform::forward() const { return rotation() * kForward; }
Vec3 Transform::up() const { return rotation() * kUp; }
Vec3 Transform::right() const { return rotation() * kRight; }

Vec3 Transform::transform_point(const Vec3& local) const { return Vec3(world_matrix() * Vec4(local, 1.0f)); }

Vec3 Transform::inverse_transform_point(const Vec3& world) const {
    return Vec3(glm::inverse(world_matrix()) * Vec4(world, 1.0f));
}

// ---- GameObject -------------------------------------------------------------

GameObject::GameObject(World* world, std::string name) : world_(world), transform_(this) {
    name_ = std::move(name);
}

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name, Transform* parent) {
    World* w = World::current();
    if (!w) {
        log::error("GameObject::create('" + name + "') without a world");
        return nullptr;
    }
    auto obj = std::make_shared<GameObject>(w, std::move(name));
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent->game_object();
        raw->active_in_hierarchy_ = raw->parent_->active_in_hierarchy_;
        raw->parent_->children_.push_back(std::move(obj));
    } else {
        w->add_root(std::move(obj));
    }
    return raw;
}

void GameObject::attach(std::shared_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    note_tree_change();
    if (!active_in_hierarchy_) return;  // awake waits until the object is shown
    // Set before the call so that hiding and showing the object from inside awake cannot run awake
    // a second time.
    raw->awoken_ = true;
    raw->awake();
    // Everything is checked again because awake may have disabled or destroyed the component, or
    // hidden the object.
    if (raw->enabled_ && !raw->destroy_pending_ && active_in_hierarchy_) raw->set_live(true);
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    propagate_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

// Stops where the flag does not change, since everything below already agrees with it. A child
// whose own flag is off therefore stays hidden, with its subtree, when its parent is shown.
void GameObject::propagate_active(bool parent_active) {
    bool now = parent_active && active_self_;
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    ++tree_revision_;
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        // A component added while the object was hidden gets its awake here, even if it is
        // disabled; only going live depends on enabled_.
        if (now && !c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        // The flag is read again because awake or an earlier callback may have hidden the object;
        // going live on the old value would leave a component running on a hidden object.
        if (c->enabled_) c->set_live(now && active_in_hierarchy_);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_active(active_in_hierarchy_);
}

void GameObject::dont_destroy_on_load() {
    if (parent_) transform_.set_parent(nullptr, true);
    survives_ = true;
}

// Runs in three passes: this object's components go off, the children are torn down completely,
// then its own components get on_destroy. A parent's on_destroy thus runs after those of its
// children.
void GameObject::run_destroy() {
    if (destroyed_) return;
    destroy_pending_ = true;
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->live_) components_[i]->set_live(false);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->run_destroy();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        // Pairs on_destroy with awake: a component that was never shown gets neither.
        if (c->awoken_) c->on_destroy();
        c->destroyed_ = true;
    }
    destroyed_ = true;
}

// ---- Component --------------------------------------------------------------

void Component::set_enabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (owner_ && owner_->active_in_hierarchy_ && !destroyed_) {
        if (e && !awoken_) {
            awoken_ = true;
            awake();
        }
        set_live(e);
    }
}

// The early return keeps on_enable and on_disable strictly alternating, however many callers ask
// for the same state.
void Component::set_live(bool live) {
    if (live_ == live) return;
    live_ = live;
    World& w = owner_->world();
    w.set_live(this, live);
    if (live) {
        on_enable();
        // Start is scheduled after on_enable, and going live again after start has run does not
        // schedule another.
        if (!started_) w.schedule_start(this);
    } else {
        on_disable();
    }
}

void Component::invoke(std::string name, float delay, std::function<void()> fn) {
    world().invoke(this, std::move(name), delay, std::move(fn));
}
void Component::invoke_repeating(std::string name, float delay, float every, std::function<void()> fn) {
    world().invoke(this, std::move(name), delay, std::move(fn), every);
}
void Component::cancel_invoke(const std::string& name) { world().cancel_invoke(this, name); }
bool Component::is_invoking(const std::string& name) const {
    return world().is_invoking(const_cast<Component*>(this), name);
}
int Component::start_routine(Routine routine) { return world().start_routine(this, std::move(routine)); }
void Component::stop_routine(int id) { world().stop_routine(id); }

// ---- Destruction ------------------------------------------------------------

void destroy(GameObject* obj) {
    if (!obj || obj->destroy_pending_ || obj->destroyed_) return;
    obj->destroy_pending_ = true;
    obj->world().queue_destroy(obj);
}

void destroy(Component* c) {
    if (!c || c->destroy_pending_ || c->destroyed_) return;
    // Marking before queueing makes a repeated call return above, and stops attach from enabling a
    // component that destroys itself in awake.
    c->destroy_pending_ = true;
    c->game_object()->world().queue_destroy(c);
}

}  // namespace zel
