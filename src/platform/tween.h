#pragma once
// Tweens and sequences: timed moves, turns, scales, colour and alpha fades and
// value animations with easing, delays, loops and callbacks.
//
//   auto& tw = zel::tweens(world);
//   tw.move_local_x(finger, 200, 1).ease(zel::Ease::Linear);
//   tw.sequence(this)
//       .append(tw.scale(page, 1.1f, 0.17f))
//       .append(tw.scale(page, 1.0f, 0.1f))
//       .append_callback([] { ... });
//
// Timing. Tweens advance once per frame, after routines and delayed calls, on
// game time (or real time when unscaled). A tween made during a frame before
// that point starts counting from the next frame; one made later in the frame
// or between frames advances by the whole next frame. Start values are read
// when a tween starts (after its delay), so a tween placed later in a sequence
// starts from wherever the earlier ones left its target.
//
// Lifetime. The system owns every tween; Tween and Sequence are handles that
// read as invalid once the tween has completed or was killed. A tween dies,
// without its on_complete, when its target object or the object it is linked
// to is destroyed; a sequence dies when any tween inside it loses its target.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween_ease.h"
#include "platform/tween_target.h"
#include "platform/world.h"

namespace zel {

enum class LoopType {
    Restart,  // each loop starts again from the start values
    Yoyo,     // every second loop plays backwards
};

namespace tween_detail {
struct Node;
struct SequenceNode;
}  // namespace tween_detail

// A handle to a tween (or a sequence). Setters return the handle so they
// chain. Set a tween up before adding it to a sequence: the sequence places
// it by the length it has then.
class Tween {
public:
    Tween() = default;

    // Not yet completed nor killed (a tween inside a sequence: while the
    // sequence lives).
    [[nodiscard]] bool valid() const;
    [[nodiscard]] bool is_playing() const;
    // Seconds of one loop, without the delay.
    [[nodiscard]] float duration() const;
    // Delay plus every loop; infinity for endless loops.
    [[nodiscard]] float total_duration() const;
    // Seconds this top-level tween has run, delay included.
    [[nodiscard]] float elapsed() const;
    [[nodiscard]] int completed_loops() const;

    Tween& ease(Ease kind);
    Tween& delay(float seconds);
    // count < 0 loops without end. Inside a sequence, endless counts as once.
    Tween& loops(int count, LoopType type = LoopType::Restart);
    Tween& on_complete(std::function<void()> fn);
    // After every loop, the last one included.
    Tween& on_loop(std::function<void()> fn);
    // The tween also dies when owner is destroyed.
    Tween& link(Object* owner);
    // Advance on real time, ignoring the time scale.
    Tween& unscaled(bool on = true);

    void pause();
    void play();
    // Stops the tween where it is. With complete, it first jumps to its end
    // (calling on_complete), unless it loops without end.
    void kill(bool complete = false);
    // Jumps to the end and calls on_complete; endless tweens are left alone.
    void complete();

protected:
    explicit Tween(std::weak_ptr<tween_detail::Node> n) : node_(std::move(n)) {}
    std::shared_ptr<tween_detail::Node> lock() const { return node_.lock(); }
    std::weak_ptr<tween_detail::Node> node_;
    friend class Tweens;
    friend class Sequence;
};

// A timeline of tweens and callbacks, itself a tween (it eases, loops and
// nests like one). Add everything before its first frame: a sequence that has
// started refuses new items. Callbacks fire when the timeline passes them
// forwards (not on the backward half of a yoyo); a restart loop puts every
// tween back to where it started before playing again.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& append(const Tween& t);
    // At the start of the item added last.
    Sequence& join(const Tween& t);
    // At a time of the timeline, in seconds.
    Sequence& insert(float at, const Tween& t);
    Sequence& append_interval(float seconds);
    Sequence& append_callback(std::function<void()> fn);
    Sequence& insert_callback(float at, std::function<void()> fn);

    Sequence& ease(Ease kind) { Tween::ease(kind); return *this; }
    Sequence& delay(float seconds) { Tween::delay(seconds); return *this; }
    Sequence& loops(int count, LoopType type = LoopType::Restart) { Tween::loops(count, type); return *this; }
    Sequence& on_complete(std::function<void()> fn) { Tween::on_complete(std::move(fn)); return *this; }
    Sequence& on_loop(std::function<void()> fn) { Tween::on_loop(std::move(fn)); return *this; }
    Sequence& link(Object* owner) { Tween::link(owner); return *this; }
    Sequence& unscaled(bool on = true) { Tween::unscaled(on); return *this; }

private:
    explicit Sequence(std::weak_ptr<tween_detail::Node> n) : Tween(std::move(n)) {}
    bool add(float at, const Tween& t, bool is_join);
    friend class Tweens;
};

class Tweens : public System {
public:
    Tweens();
    ~Tweens() override;

    // Transforms; the tween's target is the transform's object.
    Tween move(Transform& t, const Vec3& world_position, float duration);
    Tween move_local(Transform& t, const Vec3& local_position, float duration);
    Tween move_local_x(Transform& t, float x, float duration);
    Tween move_local_y(Transform& t, float y, float duration);
    Tween move_local_z(Transform& t, float z, float duration);
    // To a world / local rotation given as Euler degrees, the short way round.
    Tween rotate(Transform& t, const Vec3& euler_degrees, float duration);
    Tween rotate_local(Transform& t, const Vec3& euler_degrees, float duration);
    // Adds the Euler degrees to the local rotation about the object's own
    // axes, whatever their size: (0, 0, 4320) makes twelve whole turns.
    Tween rotate_local_by(Transform& t, const Vec3& euler_degrees, float duration);
    Tween scale(Transform& t, const Vec3& local_scale, float duration);
    Tween scale(Transform& t, float uniform_scale, float duration);

    // Colours: all four channels / only alpha (the colour's rgb is left live).
    Tween color(ColorTarget& target, const Color& to, float duration);
    Tween fade(ColorTarget& target, float alpha, float duration);
    Tween color(const std::shared_ptr<ColorTarget>& target, const Color& to, float duration);
    Tween fade(const std::shared_ptr<ColorTarget>& target, float alpha, float duration);

    // Any value through a getter and a setter; owner (may be null) is the
    // object whose death ends the tween, which the lambdas usually touch.
    Tween to(Object* owner, std::function<float()> get, std::function<void(float)> set, float end, float duration);
    Tween to(Object* owner, std::function<Vec3()> get, std::function<void(Vec3)> set, const Vec3& end, float duration);
    Tween to(Object* owner, std::function<Color()> get, std::function<void(Color)> set, const Color& end,
             float duration);
    Tween from_to(Object* owner, float from, float to, float duration, std::function<void(float)> set);

    // An empty sequence, linked to owner when one is given.
    Sequence sequence(Object* owner = nullptr);
    // fn after delay seconds (a sequence of an interval and a callback).
    Tween delayed_call(Object* owner, float delay, std::function<void()> fn);

    // Kills every tween whose target or link is obj, sequences holding one
    // included; returns how many top-level tweens were killed.
    int kill(Object* obj, bool complete = false);
    void kill_all();

    // Top-level tweens and sequences alive (a sequence counts once).
    [[nodiscard]] size_t live_count() const;

    void after_update(World& w) override;

private:
    Tween adopt(std::shared_ptr<tween_detail::Node> node);

    World* world_ = nullptr;
    std::vector<std::shared_ptr<tween_detail::Node>> active_;
    uint64_t updated_frame_ = std::numeric_limits<uint64_t>::max();
    friend Tweens& tweens(World& w);
};

// The world's tween system, added on first use.
Tweens& tweens(World& w);
// The current world's.
Tweens& tweens();

}  // namespace zel
