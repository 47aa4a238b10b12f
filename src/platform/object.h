#pragma once
// Scene objects, their transforms and components.
//
// Ownership: the world owns root objects, an object owns its children and its
// components. Everything else holds a Ref, which reads as null once the
// object has been destroyed. Destruction is deferred to the end of the frame.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/routine.h"

namespace zel {

class World;
class GameObject;
class Component;
class Collider;
void destroy(GameObject* obj);
void destroy(Component* c);
inline bool component_alive(const Component* c);

// Something that can be destroyed and then reads as null through a Ref.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    // The name scripts, Transform::find and World::find look objects up by;
    // not unique unless the scene makes it so.
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    // True from the end of the frame in which destroy() was called.
    bool destroyed() const { return destroyed_; }
    // True from the destroy() call on (and for every descendant once the end
    // of the frame has begun to destroy it); the object still works until then.
    bool destroy_pending() const { return destroy_pending_; }

protected:
    std::string name_;
    bool destroyed_ = false;
    bool destroy_pending_ = false;
    friend class World;
    friend class GameObject;
    friend void destroy(GameObject*);
    friend void destroy(Component*);
};

// A weak handle. Never dangles: get() is null after the object is destroyed
// (from the end of the frame of its destroy() call), and after its memory
// went. Cheap to copy; holding one keeps nothing alive. The arrow and star
// operators are get(): check the handle first where it can be null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { reset(other.get()); }

    void reset(T* p = nullptr) {
        raw_ = p;
        if (p)
            weak_ = std::static_pointer_cast<Object>(static_cast<Object*>(p)->shared_from_this());
        else
            weak_.reset();
    }

    [[nodiscard]] T* get() const {
        if (!raw_ || weak_.expired()) return nullptr;
        return static_cast<const Object*>(raw_)->destroyed() ? nullptr : raw_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* raw_ = nullptr;
    std::weak_ptr<Object> weak_;
};

enum class Space { Self, World };

// Every GameObject has exactly one, made and owned with it. Poses are local
// to the parent (position, rotation, scale); world values are worked out
// through the parents and kept until a pose above changes.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* game_object() const { return owner_; }
    // Null for a root.
    Transform* parent() const;
    // Moves the object under parent (null: to the scene's roots). Keeps the
    // world pose when asked (the engine default), else the local one. A
    // parent below this object (or itself) is refused with an error and
    // nothing moves. The object's active state follows its new parent's; a
    // root that survived scene switches no longer does once it has a parent.
    void set_parent(Transform* parent, bool keep_world = true);
    size_t child_count() const;
    // The index-th child, in the order they were added; null past the end.
    Transform* child(size_t index) const;
    // A descendant by "a/b/c" path of child names, each step the first child
    // of that name not yet destroyed (hidden ones count); "" is this one;
    // null when absent.
    Transform* find(std::string_view path) const;

    const Vec3& local_position() const { return local_position_; }
    const Quat& local_rotation() const { return local_rotation_; }
    const Vec3& local_scale() const { return local_scale_; }
    void set_local_position(const Vec3& p) {
        local_position_ = p;
        moved();
    }
    void set_local_rotation(const Quat& q) {
        local_rotation_ = glm::normalize(q);
        moved();
    }
    void set_local_scale(const Vec3& s) {
        local_scale_ = s;
        moved();
    }
    Vec3 local_euler_angles() const { return euler_from_quat(local_rotation_); }
    void set_local_euler_angles(const Vec3& d) {
        local_rotation_ = quat_from_euler(d);
        moved();
    }

    // World pose. The scale is "lossy": the product of the local scales up
    // the chain, exact unless a rotation sits under a non-uniform scale.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossy_scale() const;
    // Set the world pose through the local one (the parents stay).
    void set_position(const Vec3& p);
    void set_rotation(const Quat& q);
    Vec3 euler_angles() const { return euler_from_quat(rotation()); }
    void set_euler_angles(const Vec3& d) { set_rotation(quat_from_euler(d)); }

    // Relative moves and turns, along the object's own axes (Self) or the
    // world's; Euler angles are degrees, z then x then y as the engine does.
    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& euler_degrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);

    // The world directions of the local +z, +y and +x axes, unit length.
    Vec3 forward() const;
    Vec3 up() const;
    Vec3 right() const;

    // Local to parent, and local to world. Kept between changes, so asking
    // every frame costs a lookup.
    Mat4 local_matrix() const;
    Mat4 world_matrix() const;
    // A point from local to world space and back.
    Vec3 transform_point(const Vec3& local) const;
    Vec3 inverse_transform_point(const Vec3& world) const;

private:
    // The matrices are asked for far more often than poses change (physics,
    // the renderer and the interface each read every object's every step),
    // so both are kept until the pose, or a pose above, changes. A transform
    // whose world matrix is stale has every descendant's stale too, so
    // marking stops at the first one already marked.
    void moved() {
        local_stale_ = true;
        if (!world_stale_) mark_world_stale();
    }
    void mark_world_stale();

    GameObject* owner_;
    Vec3 local_position_{0, 0, 0};
    Quat local_rotation_{1, 0, 0, 0};
    Vec3 local_scale_{1, 1, 1};
    mutable Mat4 local_matrix_{1.0f};
    mutable Mat4 world_matrix_{1.0f};
    mutable bool local_stale_ = true;
    mutable bool world_stale_ = true;
};


namespace detail {
// Whether a component's dynamic type is, or derives from, T, remembered per
// dynamic type. A lookup passes over most components without matching, and a
// dynamic_cast that fails walks the type's bases comparing their names; the
// answer never changes for a type, so it is worked out once. Main thread
// only, like every lookup. The answers sit in a small table indexed by the
// type's address, so a lookup is one probe whatever the number of component
// types; a type whose slot another holds falls back to the list.
template <class T, class C>
bool component_is(const C* c) {
    struct Slot {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    static std::array<Slot, 64> table;
    static std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(*c);
    Slot& slot = table[(reinterpret_cast<uintptr_t>(type) >> 4) & 63];
    if (slot.type == type) return slot.is;
    for (const auto& [t, is] : known)
        if (t == type) return is;
    const bool is = dynamic_cast<const T*>(c) != nullptr;
    if (!slot.type)
        slot = {type, is};
    else
        known.emplace_back(type, is);
    return is;
}
}  // namespace detail

// dynamic_cast for the loops that ask every component of many objects each
// frame: a component of another type is turned away by the remembered answer.
// Once the type is known to match, a class derived from the component's
// static type is reached by a plain downcast; an interface beside it (the
// pointer handlers) still needs the cross-cast.
template <class T, class C>
T* component_cast(C* c) {
    if (!c || !detail::component_is<T>(c)) return nullptr;
    if constexpr (std::is_base_of_v<std::remove_const_t<C>, std::remove_const_t<T>>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}

// A node of the scene: a name, a tag, a layer, an active flag, a transform
// and components. Made only through create(); owned by its parent (or, as a
// root, by the world), so the pointer create() returns is valid until the
// end of the frame in which it is destroyed; keep a Ref beyond that.
class GameObject final : public Object {
public:
    // Creates an object in the current world's scene, under parent when given
    // (active as its parent is), at the identity pose. Null, with an error,
    // when no world exists.
    static GameObject* create(std::string name, Transform* parent = nullptr);
    // Moves whenever any object tree of the process changes shape: a
    // component added or removed, an object removed or moved to another
    // parent, or shown or hidden.
    // Something that looks over a tree every frame can skip the frames where
    // this has not moved.
    static uint64_t tree_revision() { return tree_revision_; }
    // Moves when a tree changes shape alone: a component added or removed,
    // an object removed or moved to another parent; not when one is shown
    // or hidden (an object made without components moves neither, until one
    // is added). For what reads the shape once and the flags live.
    static uint64_t shape_revision() { return shape_revision_; }
    static void note_tree_change() {
        ++tree_revision_;
        ++shape_revision_;
    }
    // For create() (std::make_shared needs them public); use create().
    GameObject(World* world, std::string name);
    ~GameObject() override;

    // The world the object lives in, for its whole life.
    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // The tag triggers read ("Untagged" by default), and the layer cameras
    // choose what to draw by (0 by default, see scene/layers.h).
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }

    // Its own flag, and whether it and every parent are active: only then do
    // its components run, draw, take part in triggers and get pointer events.
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Showing or hiding calls on_enable / on_disable at once on every enabled
    // component below whose state changes (awake first for one never shown).
    void set_active(bool active);

    // Marks this root object to survive scene switches (a child is first
    // moved to the root, as engines do).
    void dont_destroy_on_load();
    bool survives_scene_switch() const { return survives_; }

    // Makes and attaches a T. On an active object, awake and on_enable run
    // before this returns and start before the component's first step; on a
    // hidden one all three wait until it is shown. Owned by the object.
    template <class T, class... Args>
    T* add_component(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // The first component that is a T and not yet destroyed (one whose
    // destroy() is pending still counts), or null; disabled ones count.
    template <class T>
    T* get_component() const {
        for (auto& c : components_) {
            if (auto* t = component_cast<T>(c.get()); t && component_alive(c.get())) return t;
        }
        return nullptr;
    }
    // Every such component, in the order added.
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* t = component_cast<T>(c.get()); t && component_alive(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        std::vector<T*> all = get_components_in_children<T>(include_inactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect<T>(out, include_inactive);
        return out;
    }
    // What the object owns, in the order added, destroyed ones included
    // until the frame's end. Adding or removing while iterating invalidates
    // the reference: copy it, or loop by index, where callbacks may change it.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    // Null for a root.
    GameObject* parent_object() const { return parent_; }

private:
    template <class T>
    void collect(std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy_) return;
        for (auto& c : components_) {
            if (auto* t = component_cast<T>(c.get()); t && component_alive(c.get())) out.push_back(t);
        }
        for (auto& ch : children_) ch->collect<T>(out, include_inactive);
    }
    void attach(std::shared_ptr<Component> c);
    void propagate_active(bool parent_active);
    static inline uint64_t tree_revision_ = 0;
    static inline uint64_t shape_revision_ = 0;
    void run_destroy();

    World* world_;
    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool survives_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;

    friend class Transform;
    friend class World;
    friend class Component;
};

// Behaviour attached to a game object. The engine calls, in order of a life:
// awake (when added), on_enable, start (before the first frame it is active),
// update / fixed_update / late_update, on_disable, on_destroy.
class Component : public Object {
public:
    ~Component() override = default;

    // The object it is attached to, for its whole life (set before awake).
    GameObject* game_object() const { return owner_; }
    Transform& transform() const { return owner_->transform(); }
    World& world() const { return owner_->world(); }

    // Switching a component off on an active object calls on_disable at
    // once; on again, on_enable (and awake first, if it never ran).
    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    // Enabled and on an object active in the hierarchy.
    bool is_active_and_enabled() const { return enabled_ && owner_ && owner_->active_in_hierarchy(); }

    // Delayed calls by name, on game time; they end with this component
    // (see World::invoke for when they run).
    void invoke(std::string name, float delay, std::function<void()> fn);
    void invoke_repeating(std::string name, float delay, float every, std::function<void()> fn);
    void cancel_invoke(const std::string& name = {});
    bool is_invoking(const std::string& name = {}) const;
    // Routines across frames; they end with this component.
    int start_routine(Routine routine);
    void stop_routine(int id);

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    // The empty steps mark the component, so the world's loops pass it by
    // from then on without a call (most components have no per-frame work).
    virtual void update() { idle_ |= kIdleUpdate; }
    virtual void fixed_update() { idle_ |= kIdleFixed; }
    virtual void late_update() { idle_ |= kIdleLate; }
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(Collider& other) {}
    virtual void on_trigger_stay(Collider& other) {}
    virtual void on_trigger_exit(Collider& other) {}

private:
    void set_live(bool live);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;     // receiving per-frame calls
    bool started_ = false;
    bool awoken_ = false;
    static constexpr uint8_t kIdleUpdate = 1, kIdleFixed = 2, kIdleLate = 4, kIdleAll = 7;
    uint8_t idle_ = 0;  // steps this component's type leaves empty
    size_t slot_ = 0;

    friend class GameObject;
    friend class World;
};

inline bool component_alive(const Component* c) { return !c->destroyed(); }

// Schedules the object (with its children and components) or the component
// for destruction at the end of the frame: on_disable, then on_destroy, run
// then, and Refs read null from then on. Null, or a second call, does nothing.
void destroy(GameObject* obj);
void destroy(Component* c);

}  // namespace zel
