#pragma once
// The world: the live scene, the objects that survive switches, the clocks,
// delayed calls, routines and the systems (triggers, tweens, interface,
// drawing) that plug into the frame. One frame runs, in order:
//
//   input -> start() of new components -> fixed steps (fixed_update, then
//   triggers) -> systems' before_update -> update -> delayed calls, routines,
//   tweens -> late_update -> draw -> deferred destruction and scene switch.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/time.h"

namespace zel {

// A subsystem that plugs into the frame. Each hook has a default that does
// nothing, so a system overrides only the phases it needs.
class System {
public:
    virtual ~System() = default;
    virtual void before_frame(World&) {}       // after input, before start()
    virtual void before_fixed_step(World&) {}  // before each step's fixed_update
    virtual void after_fixed_step(World&) {}   // triggers
    virtual void before_update(World&) {}      // after the fixed steps, before every update
    virtual void after_update(World&) {}       // tweens and other animation
    virtual void draw(World&) {}
    virtual void after_scene_switch(World&) {}
};

using SceneBuilder = std::function<void(World&)>;

// Scene builders by name, registered once by the content layer. Process-wide
// and shared by every world; not thread-safe (main thread only).
class SceneRegistry {
public:
    // Registers or replaces the builder of `name` (a test may stand in for a
    // scene, and must put the authored builder back when it is done).
    static void add(const std::string& name, SceneBuilder builder);
    // The builder, or null for a name nobody registered. The pointer holds
    // until that name is added again.
    static const SceneBuilder* find(const std::string& name);
    // Every registered name, sorted.
    static std::vector<std::string> names();
    // Every builder, to put back later: a test that stands in for the
    // game's scenes restores what it found.
    using Table = std::map<std::string, SceneBuilder>;
    static Table all();
    static void restore(Table saved);
};

// What a world holds now (World::counts): for reports and leak tests.
struct ObjectCounts {
    size_t objects = 0;
    size_t components = 0;
    size_t live_components = 0;  // enabled on an active object, stepped or not
    size_t delayed_calls = 0;
    size_t routines = 0;
};

// Owns every object of its scene and the clocks, input, random source and
// systems they run on. A world becomes current when made; game code reaches
// it through World::current() (or zel::world()), so one world at a time is
// the normal case and tests make their own. Main thread only.
class World {
public:
    // Empty, with no systems; becomes the current world.
    World();
    // shutdown(), then the systems go; the newest world still alive becomes
    // current (null when none is).
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game code talks to: the newest one alive, or null.
    static World* current();

    // One frame of dt real seconds (a negative dt counts as 0; game time
    // advances dt * time_scale), in the order the header's comment gives:
    // at most 10 fixed steps run, the rest of a long
    // frame is dropped rather than owed. Objects destroyed during the frame
    // go at its end, then a pending scene switch happens. Not re-entrant.
    void frame(float dt);

    // Loads the scene at the end of this frame (or at the next frame's end
    // when called outside one): every root not marked to survive switches is
    // destroyed, the builder runs, then unused resources are let go. A later
    // call in the same frame wins. Unknown names log an error, change
    // nothing and return false.
    bool load_scene(const std::string& name);
    // The scene built last ("" before the first switch), and the one asked
    // for at the end of this frame ("" when none is).
    const std::string& scene_name() const { return scene_name_; }
    const std::string& pending_scene() const { return pending_scene_; }

    // Destroys everything at once, surviving roots too, calling on_disable
    // and on_destroy as a shutting-down app does; delayed calls, routines
    // and a pending switch are dropped. The world stays usable (empty, its
    // systems and clocks kept).
    void shutdown();

    // A root object of that name, else any object of it (depth first), not
    // yet destroyed; null when none. Hidden objects count. Walks the tree:
    // keep what it finds rather than asking every frame.
    GameObject* find(std::string_view name) const;
    // The roots not yet destroyed, in creation order. Transient: the
    // pointers hold until objects are next destroyed (the frame's end).
    std::vector<GameObject*> roots() const;

    Time& clock() { return time_; }
    const Time& clock() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Random& random() { return random_; }

    // Delayed calls by name, on game time (a stopped clock holds them): fn
    // runs in step 5 of the first frame whose time reaches now + delay (a
    // negative delay counts as 0), then again every repeat_every seconds
    // when that is above 0. A call dies with its owner; the world holds fn
    // and what it captures until then.
    void invoke(Component* owner, std::string name, float delay, std::function<void()> fn,
                float repeat_every = -1.0f);
    // Cancels the owner's calls of that name, or all of them for "".
    void cancel_invoke(Component* owner, const std::string& name = {});
    // Whether the owner has a call of that name (any for "") still to run.
    bool is_invoking(Component* owner, const std::string& name = {}) const;

    // Routines: the routine runs at once up to its first wait, then once a
    // frame (step 5) whenever its wait is over; it dies with its owner.
    // Returns an id for stop_routine (0 when owner or routine is null; an id
    // that is already finished when the routine ended before its first wait).
    int start_routine(Component* owner, Routine routine);
    // Stops a routine by id; an unknown or finished id is ignored.
    void stop_routine(int id);
    void stop_routines(Component* owner);

    // Makes a system, owned by the world and run in the order added; one
    // per type (a second of the same type takes over system<T>()).
    template <class T, class... Args>
    T* add_system(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        systems_.push_back(std::move(s));
        system_index_[typeid(T)] = raw;
        return raw;
    }
    // The world's system of type T (exactly T), or null.
    template <class T>
    T* system() const {
        auto it = system_index_.find(typeid(T));
        return it == system_index_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Game seconds not yet taken by a fixed step; a recorded run starts
    // from the original's.
    double fixed_accumulator() const { return fixed_accumulator_; }
    void set_fixed_accumulator(double seconds) { fixed_accumulator_ = seconds; }

    // Walks the whole tree: for reports and tests, not for every frame.
    ObjectCounts counts() const;
    // True while frame() runs.
    bool in_frame() const { return in_frame_; }
    // Whether anyone sees this world's pictures. A host that never draws
    // (a headless run) says no, and what only the picture needs (particles,
    // trails, the shadows under texts) is then left undone; the rules never
    // read it, so the game plays the same either way.
    bool watched() const { return watched_; }
    void set_watched(bool on) { watched_ = on; }
    // The world is ending (shutdown() or its end): what its objects' last
    // calls would tell others may have nobody left to hear it.
    bool ending() const { return ending_; }

    // Used by the object model (object.cpp), not by game code: a new root
    // is handed over, a root moving under a parent is taken back, a
    // component becomes live or not, is due to start, or is to be destroyed
    // at the frame's end.
    void add_root(std::shared_ptr<GameObject> obj);
    std::shared_ptr<GameObject> take_root(GameObject* obj);
    void set_live(Component* c, bool live);
    void schedule_start(Component* c);
    void queue_destroy(Object* obj);

private:
    void for_each_system(void (System::*hook)(World&));
    void step_live(uint8_t idle_bit, bool started_only, void (Component::*step)());
    void run_starts();
    void run_delayed_calls();
    void run_routines();
    void flush_destroyed();
    void switch_scene();
    void compact_live();

    struct DelayedCall {
        Ref<Component> owner;
        std::string name;
        double at;
        float repeat;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct RunningRoutine {
        int id;
        Ref<Component> owner;
        Routine routine;
        int frames_left = 0;
        bool stopped = false;
    };

    std::vector<std::shared_ptr<GameObject>> roots_;
    // Components receiving per-frame calls, each with the steps it is known
    // to leave empty, read here so that skipping it touches nothing else.
    struct Live {
        Component* c;
        uint8_t idle;
    };
    std::vector<Live> live_;
    std::vector<Ref<Component>> to_start_;
    std::vector<Object*> destroy_queue_;
    std::vector<DelayedCall> calls_;
    std::vector<RunningRoutine> routines_;
    std::vector<std::unique_ptr<System>> systems_;
    std::map<std::type_index, System*> system_index_;
    std::string scene_name_;
    std::string pending_scene_;
    Time time_;
    Input input_;
    Random random_;
    double fixed_accumulator_ = 0;
    int next_routine_id_ = 1;
    bool in_frame_ = false;
    bool ending_ = false;
    bool watched_ = true;
    bool live_dirty_ = false;
};

// Shorthand for the current world's pieces; valid only while a world exists.
World& world();
Random& random();

}  // namespace zel
