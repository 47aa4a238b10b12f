/*
 * Runs tweens and sequences as nodes that can be brought to a given point of their own timeline.
 * The Tweens factories build a node and hand it to adopt, which puts it in active_ and returns a
 * handle; the handle's setters then change the node. Once a frame after_update adds the frame's
 * time to each top-level node and calls go_to, which works out the loop and progress and calls
 * render. A sequence's render sweeps over its children and calls their go_to in turn, so a nested
 * node takes its time from its sequence and is dropped from active_.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace zel {
namespace tween_detail {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Loop boundaries crossed in one update past which the middle ones are
// skipped (a very short loop under a long frame).
constexpr int kMaxLoopsPerUpdate = 1000;
// Frame times are floats: fifty frames of 0.02 s fall a hair short of one
// second. Times this close to a boundary count as having reached it.
constexpr double kTimeSlack = 1e-5;

// One tween or sequence. Leaves are stateless once started: their look at
// any time is a function of that time and the values read at the start.
struct Node {
    virtual ~Node() = default;

    // Waited out once, before the first loop, not between loops.
    double delay = 0;
    // Negative means endless.
    int loops = 1;
    LoopType loop_type = LoopType::Restart;
    Ease ease = kDefaultEase;
    // Read only by after_update, so a nested tween follows the clock of its sequence.
    bool unscaled = false;
    std::function<void()> on_complete, on_loop;

    // The has_ flags tell an object that was set and is now gone from one that was never set; only
    // the first ends the tween.
    Ref<Object> target;
    bool has_target = false;
    Ref<Object> link;
    bool has_link = false;
    // Watches a shared target without keeping it alive.
    std::weak_ptr<void> guard;
    bool has_guard = false;

    // Includes the delay. after_update advances it for top-level nodes, while a nested node is
    // handed its time by sweep.
    double elapsed = 0;
    int loop = 0;
    // complete can be cleared again when a sequence plays backwards; killed is final.
    bool started = false, complete = false, killed = false, paused = false;
    bool nested = false, skip_first = false;

    virtual double cycle() const = 0;
    // Reads the start values.
    virtual void begin() {}
    // Shows the tween at eased progress e of the current loop.
    virtual void render(float e, bool fire) = 0;
    // Sequences keep what they have shown; a restart loop puts it back.
    virtual void rewind() {}
    // The counterpart of rewind for going backwards: before an earlier loop of a restarting
    // sequence can be played from its end, its children must stand at that end.
    virtual void wind_to_end() {}
    virtual bool alive() const {
        return (!has_target || target) && (!has_link || link) && (!has_guard || !guard.expired());
    }
    virtual bool refers_to(const Object* obj) const {
        return (has_target && target.get() == obj) || (has_link && link.get() == obj);
    }

    // A delay of 1 and three loops of 2 seconds give 7. Endless tweens give infinity, which is why
    // complete and Sequence::add deal with them separately.
    double total() const { return loops < 0 ? kInfinity : delay + loops * cycle(); }
    bool forward_in(int loop_index) const { return loop_type == LoopType::Restart || loop_index % 2 == 0; }

    // A zero length counts as already at the end. Backward loops mirror the progress before
    // easing, so the way back retraces the same curve: 0.5 into an odd loop of length 2 gives
    // 0.75.
    void show(double c, double length, bool fire) {
        double u = length > 0 ? c / length : 1.0;
        if (!forward_in(loop)) u = 1.0 - u;
        render(zel::ease(ease, static_cast<float>(u)), fire);
    }

    // Brings the tween to time T of its own timeline (delay included).
    void go_to(double T, bool fire) {
        if (!started) {
            // Until the delay is over nothing is read or shown, so the start values are those at
            // the end of the delay, not those at the time the tween was made.
            if (T < delay - kTimeSlack) return;
            started = true;
            loop = 0;
            begin();
        }
        const double length = cycle();
        const double t = std::max(0.0, T - delay);
        int k = 0;
        double c = 0;
        bool finished = false;
        // With no length there is no time to divide: a finite tween goes straight to its last loop
        // and finishes, and an endless one stays in its current loop.
        if (length <= 0) {
            k = loops < 0 ? loop : loops - 1;
            c = 0;
            finished = loops >= 0;
        } else if (loops >= 0 && t >= loops * length - kTimeSlack) {
            // The end belongs to the last loop at full length, not to the start of one more loop.
            k = loops - 1;
            c = length;
            finished = true;
        } else {
            // For a length of 1 and t = 0.999995 the slack gives floor(1.000005) = 1, so loop 1
            // has begun; t - 1 is slightly negative, hence the max.
            double kf = std::floor((t + kTimeSlack) / length);
            c = std::max(0.0, t - kf * length);
            // Capped before the cast, because converting a double too large for int is undefined.
            k = kf > 2e9 ? 2000000000 : static_cast<int>(kf);
        }
        if (k > loop) {
            // From loop 0 to k = 5000 this adds 4998, and the loop below plays the last two. The
            // skipped loops do not call on_loop.
            if (k - loop > kMaxLoopsPerUpdate) loop += (k - loop - 2) & ~1;  // even: keeps the yoyo's direction
            while (loop < k) {
                // Each loop left behind is shown at its end first, so a sequence reaches the items
                // that a long frame would jump over.
                show(length, length, fire);
                // Anything called from show or on_loop may kill this tween, and a killed one must
                // not show another value.
                if (killed) return;
                ++loop;
                if (fire && on_loop) on_loop();
                if (killed) return;
                // Only restarting loops jump back; a yoyo carries on from where it stands.
                if (loop_type == LoopType::Restart) rewind();
            }
        } else if (k < loop) {
            // Time runs backwards when an enclosing sequence rewinds or plays its way back. Each
            // loop is taken to its start without callbacks before stepping into the one before it.
            while (loop > k) {
                show(0, length, false);
                --loop;
                if (loop_type == LoopType::Restart) wind_to_end();
            }
        }
        show(c, length, fire);
        if (killed) return;
        // The last loop has no boundary to cross, so its on_loop comes from here: three loops give
        // two calls above and the third now. The complete test keeps later calls at the end from
        // firing again.
        if (finished && !complete) {
            complete = true;
            if (fire && on_loop) on_loop();
            if (fire && on_complete) on_complete();
        } else if (!finished) {
            // Brought back before its end, a nested tween may complete again on the next pass.
            complete = false;
        }
    }
};

template <class T>
T blend(const T& a, const T& b, float e) { return a + (b - a) * e; }
template <>
Color blend(const Color& a, const Color& b, float e) { return lerp(a, b, e); }

// A value between the start (read from get, or given) and the end.
template <class T>
struct ValueNode : Node {
    std::function<T()> get;
    std::function<void(const T&)> set;
    T from{}, to{};
    // Set when from was given, so that begin does not overwrite it.
    bool fixed_from = false;
    double length = 0;

    double cycle() const override { return length; }
    void begin() override {
        // With neither a getter nor a given start, from stays the default value of T.
        if (!fixed_from && get) from = get();
    }
    void render(float e, bool) override {
        if (set) set(blend(from, to, e));
    }
};

// Rotations: slerp to an absolute rotation, or an added turn of any size.
struct RotateNode : Node {
    Transform* transform = nullptr;
    bool world = false;
    bool relative = false;
    Quat from{1, 0, 0, 0}, to{1, 0, 0, 0};
    Vec3 by{0};
    double length = 0;

    double cycle() const override { return length; }
    void begin() override { from = world ? transform->rotation() : transform->local_rotation(); }
    void render(float e, bool) override {
        // The angles are scaled before they become a quaternion, so a turn of 720 stands at 180
        // when e is 0.25. Slerping to the final rotation would lose whole turns.
        Quat q = relative ? from * quat_from_euler(by * e) : glm::slerp(from, to, e);
        if (world)
            transform->set_rotation(q);
        else
            transform->set_local_rotation(q);
    }
};

// A timeline of child tweens and callbacks kept sorted by start time. It remembers the position it
// last showed, and a sweep to a new position touches just the items in between.
struct SequenceNode : Node {
    struct Item {
        // Counted from the start of the sequence's loop, after the sequence's own delay.
        double start;
        std::shared_ptr<Node> node;  // or a callback
        std::function<void()> callback;
    };
    std::vector<Item> items;
    double length = 0;
    // Where the next joined tween will start.
    double last_start = 0;
    // It must lie below 0 by more than the slack, so that items starting at 0 are still ahead of
    // the first sweep.
    double last_pos = -1;  // below 0: nothing shown yet

    // The children ease themselves; another ease here would bend the time of the whole sequence.
    SequenceNode() { ease = Ease::Linear; }

    double cycle() const override { return length; }

    void place(Item item) {
        // A callback takes no time, yet one placed past the end still lengthens the sequence.
        double end = item.start + (item.node ? item.node->total() : 0.0);
        length = std::max(length, end);
        last_start = item.start;
        // upper_bound puts an item behind those with the same start, so equal starts run in the
        // order they were added.
        auto at = std::upper_bound(items.begin(), items.end(), item.start,
                                   [](double s, const Item& i) { return s < i.start; });
        items.insert(at, std::move(item));
    }

    // Items starting in (last_pos, pos] (with the slack) are reached now;
    // consecutive sweeps tile the timeline, so each callback fires once.
    void sweep(double pos, bool fire) {
        // Both ends are shifted alike. A callback at 1.0 is reached by a sweep to 0.999995, since
        // to is 1.000005, and the next sweep starts from that same value and passes it by.
        const double from = last_pos + kTimeSlack, to = pos + kTimeSlack;
        if (pos >= last_pos) {
            // killed is tested on each turn because a callback may kill the sequence it sits in.
            for (size_t i = 0; i < items.size() && !killed; ++i) {
                Item& it = items[i];
                if (it.callback) {
                    if (fire && from < it.start && it.start <= to) it.callback();
                    continue;
                }
                Node& n = *it.node;
                if (n.killed) continue;
                // The second test lets a child that ended since the last sweep have one more call,
                // which brings it exactly to its end; after that it is left alone.
                if (to >= it.start && from < it.start + n.total()) n.go_to(std::max(0.0, pos - it.start), fire);
            }
        } else {
            // Taken from last to first, so that when several children change the same property the
            // earliest one has the final say. Callbacks stay silent on the way back.
            for (size_t i = items.size(); i-- > 0 && !killed;) {
                Item& it = items[i];
                if (it.callback || it.node->killed) continue;
                Node& n = *it.node;
                // Picks the children that overlap the stretch between pos and last_pos; those
                // starting after pos are clamped to their own start.
                if (pos < it.start + n.total() && last_pos > it.start) n.go_to(std::max(0.0, pos - it.start), false);
            }
        }
        last_pos = pos;
    }

    // Clamped because an ease may overshoot, and the sweep must stay inside the timeline.
    void render(float e, bool fire) override { sweep(length * std::clamp(e, 0.0f, 1.0f), fire); }
    void rewind() override {
        // First puts the children back to their start values, then marks nothing as shown so that
        // items at 0 are reached again.
        sweep(0, false);
        last_pos = -1;
    }
    void wind_to_end() override {
        // Resetting the position makes the sweep cover the whole timeline, silently, ready to be
        // played backwards from the end.
        last_pos = -1;
        sweep(length, false);
    }
    bool alive() const override {
        if (!Node::alive()) return false;
        // One child whose object is gone ends the whole sequence; killed children no longer count.
        for (auto& it : items)
            if (it.node && !it.node->killed && !it.node->alive()) return false;
        return true;
    }
    bool refers_to(const Object* obj) const override {
        if (Node::refers_to(obj)) return true;
        for (auto& it : items)
            if (it.node && !it.node->killed && it.node->refers_to(obj)) return true;
        return false;
    }
};

}  // namespace tween_detail

using tween_detail::Node;
using tween_detail::RotateNode;
using tween_detail::SequenceNode;
using tween_detail::ValueNode;

namespace {

// NaN, infinite and negative times become 0.
double non_negative(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

// get is kept and not called here: the start value is read when the tween begins.
template <class T>
std::shared_ptr<ValueNode<T>> value_node(std::function<T()> get, std::function<void(const T&)> set, const T& end,
                                         float duration) {
    auto n = std::make_shared<ValueNode<T>>();
    n->get = std::move(get);
    n->set = std::move(set);
    n->to = end;
    n->length = non_negative(duration);
    return n;
}

void set_target(Node& n, Object* obj) {
    // Without an object the tween has no target whose end could stop it.
    if (!obj) return;
    n.target.reset(obj);
    n.has_target = true;
}

}  // namespace

// ---- Tween handle -------------------------------------------------------------

bool Tween::valid() const {
    auto n = lock();
    // A completed nested tween stays valid because its sequence may still play it again.
    return n && !n->killed && (n->nested || !n->complete);
}
bool Tween::is_playing() const {
    auto n = lock();
    // A tween waiting out its delay counts as playing.
    return n && !n->killed && !n->complete && !n->paused;
}
float Tween::duration() const {
    auto n = lock();
    return n ? static_cast<float>(n->cycle()) : 0.0f;
}
float Tween::total_duration() const {
    auto n = lock();
    return n ? static_cast<float>(n->total()) : 0.0f;
}
float Tween::elapsed() const {
    auto n = lock();
    return n ? static_cast<float>(n->elapsed) : 0.0f;
}
int Tween::completed_loops() const {
    auto n = lock();
    if (!n || !n->started) return 0;
    // The loop index stops at the last loop, so after three loops it is 2 while the answer must be
    // 3.
    return n->complete ? n->loops : n->loop;
}

Tween& Tween::ease(Ease kind) {
    // Like the other setters, does nothing when the handle has no node, and returns the handle so
    // that calls can be chained.
    if (auto n = lock()) n->ease = kind;
    return *this;
}
Tween& Tween::delay(float seconds) {
    if (auto n = lock()) n->delay = non_negative(seconds);
    return *this;
}
Tween& Tween::loops(int count, LoopType type) {
    if (auto n = lock()) {
        n->loops = count < 0 ? -1 : count;
        n->loop_type = type;
    }
    return *this;
}
Tween& Tween::on_complete(std::function<void()> fn) {
    if (auto n = lock()) n->on_complete = std::move(fn);
    return *this;
}
Tween& Tween::on_loop(std::function<void()> fn) {
    if (auto n = lock()) n->on_loop = std::move(fn);
    return *this;
}
Tween& Tween::link(Object* owner) {
    if (auto n = lock()) {
        n->link.reset(owner);
        // Passing null takes an earlier link away.
        n->has_link = owner != nullptr;
    }
    return *this;
}
Tween& Tween::unscaled(bool on) {
    if (auto n = lock()) n->unscaled = on;
    return *this;
}
void Tween::pause() {
    // Only after_update looks at the flag, so it holds back top-level nodes; time already elapsed
    // is kept.
    if (auto n = lock()) n->paused = true;
}
void Tween::play() {
    if (auto n = lock()) n->paused = false;
}

void Tween::complete() {
    auto n = lock();
    if (!n || n->killed || n->complete) return;
    if (n->nested) {
        log::warning("Tween::complete: a tween inside a sequence completes with its sequence");
        return;
    }
    // An endless tween has no end to go to, and one whose object is gone must not write to it.
    if (n->loops < 0 || !n->alive()) return;
    n->elapsed = n->total();
    // Goes through go_to like a normal frame, so the remaining loops and on_complete are fired.
    n->go_to(n->elapsed, true);
}

void Tween::kill(bool complete_first) {
    auto n = lock();
    if (!n) return;
    // Must come before the flag is set, since complete refuses a killed node. The node itself
    // stays in active_ until after_update removes it.
    if (complete_first) complete();
    n->killed = true;
}

// ---- Sequence -------------------------------------------------------------------

bool Sequence::add(float at, const Tween& t, bool is_join) {
    auto self = std::dynamic_pointer_cast<SequenceNode>(lock());
    auto child = t.lock();
    if (!self || self->killed) return false;
    if (self->started) {
        log::error("Sequence: items must be added before the sequence starts");
        return false;
    }
    if (!child || child->killed) {
        log::error("Sequence: the tween to add is not alive");
        return false;
    }
    // Adding a sequence to itself would recurse without end, and a started tween has already read
    // its start values.
    if (child == self || child->nested || child->started) {
        log::error("Sequence: a tween can join one sequence, before it has started");
        return false;
    }
    // An infinite total would make the sequence's length infinite too.
    if (child->loops < 0) {
        log::warning("Sequence: an endless tween inside a sequence plays once");
        child->loops = 1;
    }
    // The child was put in active_ when it was made; this flag makes after_update skip and drop
    // it, leaving the sequence to drive it.
    child->nested = true;
    // A negative time means the current end. After a first tween of 2 seconds, a joined one starts
    // at 0 and an appended one at 2, or later if the joined one runs longer.
    double start = is_join ? self->last_start : (at < 0 ? self->length : static_cast<double>(at));
    self->place({start, std::move(child), {}});
    return true;
}

Sequence& Sequence::append(const Tween& t) {
    add(-1, t, false);
    return *this;
}
Sequence& Sequence::join(const Tween& t) {
    add(0, t, true);
    return *this;
}
Sequence& Sequence::insert(float at, const Tween& t) {
    // Raised to 0 or more first, because add would take a negative time as an append.
    add(static_cast<float>(non_negative(at)), t, false);
    return *this;
}

Sequence& Sequence::append_interval(float seconds) {
    auto self = std::dynamic_pointer_cast<SequenceNode>(lock());
    if (!self || self->started) return *this;
    // A join after the interval starts together with it: at length 2, an interval of 1 leaves
    // last_start at 2 and length at 3.
    self->last_start = self->length;
    self->length += non_negative(seconds);
    return *this;
}

Sequence& Sequence::append_callback(std::function<void()> fn) {
    auto self = std::dynamic_pointer_cast<SequenceNode>(lock());
    if (self) insert_callback(static_cast<float>(self->length), std::move(fn));
    return *this;
}

Sequence& Sequence::insert_callback(float at, std::function<void()> fn) {
    auto self = std::dynamic_pointer_cast<SequenceNode>(lock());
    if (!self || !fn) return *this;
    if (self->started) {
        log::error("Sequence: items must be added before the sequence starts");
        return *this;
    }
    // place also moves last_start, so a tween joined next starts at the callback's time.
    self->place({non_negative(at), nullptr, std::move(fn)});
    return *this;
}

// ---- Tweens -----------------------------------------------------------------------

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

// Each world gets its own Tweens system, added on first use.
Tweens& tweens(World& w) {
    Tweens* t = w.system<Tweens>();
    if (!t) t = w.add_system<Tweens>();
    t->world_ = &w;
    return *t;
}

Tweens& tweens() { return tweens(world()); }

Tween Tweens::adopt(std::shared_ptr<Node> node) {
    World* w = world_ ? world_ : World::current();
    // Made during a frame before this system ran: its time starts now, not
    // at the start of the frame.
    node->skip_first = w && w->in_frame() && updated_frame_ != w->clock().frame_count;
    active_.push_back(node);
    return Tween(node);
}

// The lambdas hold a plain pointer to the transform. Setting its game object as the target is what
// stops the tween before that pointer is used on a destroyed object.
Tween Tweens::move(Transform& t, const Vec3& to, float duration) {
    Transform* tr = &t;
    auto n = value_node<Vec3>([tr] { return tr->position(); }, [tr](const Vec3& v) { tr->set_position(v); }, to,
                              duration);
    set_target(*n, t.game_object());
    return adopt(n);
}

Tween Tweens::move_local(Transform& t, const Vec3& to, float duration) {
    Transform* tr = &t;
    auto n = value_node<Vec3>([tr] { return tr->local_position(); },
                              [tr](const Vec3& v) { tr->set_local_position(v); }, to, duration);
    set_target(*n, t.game_object());
    return adopt(n);
}

namespace {
std::shared_ptr<ValueNode<float>> local_axis_node(Transform& t, int axis, float to, float duration) {
    Transform* tr = &t;
    return value_node<float>([tr, axis] { return tr->local_position()[axis]; },
                             [tr, axis](const float& v) {
                                 // Reads the position afresh and changes one axis, so tweens on x,
                                 // y and z can run side by side.
                                 Vec3 p = tr->local_position();
                                 p[axis] = v;
                                 tr->set_local_position(p);
                             },
                             to, duration);
}
}  // namespace

Tween Tweens::move_local_x(Transform& t, float x, float duration) {
    auto n = local_axis_node(t, 0, x, duration);
    set_target(*n, t.game_object());
    return adopt(n);
}
Tween Tweens::move_local_y(Transform& t, float y, float duration) {
    auto n = local_axis_node(t, 1, y, duration);
    set_target(*n, t.game_object());
    return adopt(n);
}
Tween Tweens::move_local_z(Transform& t, float z, float duration) {
    auto n = local_axis_node(t, 2, z, duration);
    set_target(*n, t.game_object());
    return adopt(n);
}

namespace {
std::shared_ptr<RotateNode> rotate_node(Transform& t, float duration) {
    auto n = std::make_shared<RotateNode>();
    n->transform = &t;
    n->length = non_negative(duration);
    set_target(*n, t.game_object());
    return n;
}
}  // namespace

Tween Tweens::rotate(Transform& t, const Vec3& euler, float duration) {
    auto n = rotate_node(t, duration);
    n->world = true;
    // Becomes a single end rotation for slerp, which takes the shorter way round; rotate_local_by
    // is the one for larger turns.
    n->to = quat_from_euler(euler);
    return adopt(n);
}
Tween Tweens::rotate_local(Transform& t, const Vec3& euler, float duration) {
    auto n = rotate_node(t, duration);
    n->to = quat_from_euler(euler);
    return adopt(n);
}
Tween Tweens::rotate_local_by(Transform& t, const Vec3& euler, float duration) {
    auto n = rotate_node(t, duration);
    n->relative = true;
    n->by = euler;
    return adopt(n);
}

Tween Tweens::scale(Transform& t, const Vec3& to, float duration) {
    Transform* tr = &t;
    auto n = value_node<Vec3>([tr] { return tr->local_scale(); }, [tr](const Vec3& v) { tr->set_local_scale(v); },
                              to, duration);
    set_target(*n, t.game_object());
    return adopt(n);
}
Tween Tweens::scale(Transform& t, float uniform, float duration) { return scale(t, Vec3(uniform), duration); }

Tween Tweens::color(ColorTarget& target, const Color& to, float duration) {
    ColorTarget* c = &target;
    auto n = value_node<Color>([c] { return c->get_color(); }, [c](const Color& v) { c->set_color(v); }, to,
                               duration);
    // A colour target that is not an Object gives null here and has no lifetime check; the
    // shared_ptr overloads add one through guard.
    set_target(*n, dynamic_cast<Object*>(&target));
    return adopt(n);
}

Tween Tweens::fade(ColorTarget& target, float alpha, float duration) {
    ColorTarget* c = &target;
    auto n = value_node<float>([c] { return c->get_color().a; },
                               [c](const float& a) { c->set_color(c->get_color().with_alpha(a)); }, alpha, duration);
    set_target(*n, dynamic_cast<Object*>(&target));
    return adopt(n);
}

Tween Tweens::color(const std::shared_ptr<ColorTarget>& target, const Color& to, float duration) {
    if (!target) return {};
    Tween t = color(*target, to, duration);
    if (auto n = t.lock()) {
        // The guard is weak: the tween ends when the last owner lets the target go.
        n->guard = target;
        n->has_guard = true;
    }
    return t;
}

Tween Tweens::fade(const std::shared_ptr<ColorTarget>& target, float alpha, float duration) {
    if (!target) return {};
    Tween t = fade(*target, alpha, duration);
    if (auto n = t.lock()) {
        n->guard = target;
        n->has_guard = true;
    }
    return t;
}

Tween Tweens::to(Object* owner, std::function<float()> get, std::function<void(float)> set, float end,
                 float duration) {
    // The wrapper fits the by-value setter to the node and ignores an empty one.
    auto n = value_node<float>(std::move(get), [s = std::move(set)](const float& v) { if (s) s(v); }, end, duration);
    set_target(*n, owner);
    return adopt(n);
}

Tween Tweens::to(Object* owner, std::function<Vec3()> get, std::function<void(Vec3)> set, const Vec3& end,
                 float duration) {
    auto n = value_node<Vec3>(std::move(get), [s = std::move(set)](const Vec3& v) { if (s) s(v); }, end, duration);
    set_target(*n, owner);
    return adopt(n);
}

Tween Tweens::to(Object* owner, std::function<Color()> get, std::function<void(Color)> set, const Color& end,
                 float duration) {
    auto n = value_node<Color>(std::move(get), [s = std::move(set)](const Color& v) { if (s) s(v); }, end, duration);
    set_target(*n, owner);
    return adopt(n);
}

Tween Tweens::from_to(Object* owner, float from, float to, float duration, std::function<void(float)> set) {
    auto n = value_node<float>({}, [s = std::move(set)](const float& v) { if (s) s(v); }, to, duration);
    n->from = from;
    // There is no getter, so begin must leave the given start alone.
    n->fixed_from = true;
    set_target(*n, owner);
    return adopt(n);
}

Sequence Tweens::sequence(Object* owner) {
    auto n = std::make_shared<SequenceNode>();
    Tween t = adopt(n);
    Sequence s(t.node_);
    if (owner) s.link(owner);
    return s;
}

Tween Tweens::delayed_call(Object* owner, float delay, std::function<void()> fn) {
    Sequence s = sequence(owner);
    // The interval moves the sequence's end to the delay and the callback lands there. With a
    // delay of 0 it runs at the first pass.
    s.append_interval(delay).append_callback(std::move(fn));
    return s;
}

int Tweens::kill(Object* obj, bool complete) {
    if (!obj) return 0;
    int killed = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        // Held by a copy and reached by index, because completing can run callbacks that add
        // tweens and move the vector's storage.
        std::shared_ptr<Node> n = active_[i];
        // Nested tweens are reached through their sequence, which is killed as a whole and counted
        // once.
        if (n->nested || n->killed || n->complete || !n->refers_to(obj)) continue;
        Tween(n).kill(complete);
        ++killed;
    }
    return killed;
}

void Tweens::kill_all() {
    // Only flags the nodes, without callbacks, so a callback may call this in the middle of a
    // pass.
    for (auto& n : active_) n->killed = true;
}

size_t Tweens::live_count() const {
    size_t n = 0;
    for (auto& t : active_) n += !t->nested && !t->killed && !t->complete && t->alive();
    return n;
}

void Tweens::after_update(World& w) {
    world_ = &w;
    // Set before the pass, so tweens made by its callbacks are not marked skip_first and get the
    // next frame's full time.
    updated_frame_ = w.clock().frame_count;
    const Time& clock = w.clock();
    // Tweens made by callbacks during this pass wait for the next frame.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        // Callbacks may grow active_ (moving its handles, not the nodes),
        // and nothing leaves it before the pass ends: the node stays put.
        Node* n = active_[i].get();
        if (n->nested || n->killed || n->complete) continue;
        // Must come before go_to, which would read or write through pointers to the object.
        if (!n->alive()) {
            n->killed = true;
            continue;
        }
        if (n->paused) continue;
        double dt = n->unscaled ? clock.unscaled_delta_time : clock.delta_time;
        if (n->skip_first) {
            // go_to still runs with no time added, so a tween without a delay reads its start
            // values and shows its first state in this frame.
            dt = 0;
            n->skip_first = false;
        }
        n->elapsed += dt;
        n->go_to(n->elapsed, true);
    }
    // Removed only now, so that the indexes and node pointers hold during the pass. Nested nodes
    // live on in their sequence's items.
    std::erase_if(active_, [](const std::shared_ptr<Node>& n) { return n->nested || n->killed || n->complete; });
}

}  // namespace zel
