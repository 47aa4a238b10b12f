#pragma once
// The world: the live scene, the objects that survive switches, the clocks,
// delayed calls, routines and the systems (triggers, tweens, interface,
// drawing) that plug into the frame. One frame runs, in order:
//
//   input -> start() of new components -> fixed steps (fixed_update, then
//   triggers) -> systems' before_update -> update -> delayed calls, routines, tweens -> late_update ->
//   draw -> deferred destruction and scene switch.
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

// Scene builders by name, registered once by the content layer.
class SceneRegistry {
public:
    static void add(const std::string& name, SceneBuilder builder);
    static const SceneBuilder* find(const std::string& name);
    static std::vector<std::string> names();
};

struct ObjectCounts {
    size_t objects = 0;
    size_t components = 0;
    size_t live_components = 0;
    size_t delayed_calls = 0;
    size_t routines = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game code talks to; the newest live one.
    static World* current();

    // One frame of dt real seconds (game time advances dt * time_scale).
    void frame(float dt);

    // Loads the scene at the end of this frame (or at the next frame's end
    // when called outside one). Unknown names log an error and change nothing.
    bool load_scene(const std::string& name);
    const std::string& scene_name() const { return scene_name_; }
    const std::string& pending_scene() const { return pending_scene_; }

    // Destroys everything at once, calling on_disable and on_destroy as a
    // shutting-down app does. The world stays usable (empty).
    void shutdown();

    // Finds a root object (then any object) by name in the live scene.
    GameObject* find(std::string_view name) const;
    std::vector<GameObject*> roots() const;

    Time& clock() { return time_; }
    const Time& clock() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Random& random() { return random_; }

    // Delayed calls by name; they die with their owner.
    void invoke(Component* owner, std::string name, float delay, std::function<void()> fn,
                float repeat_every = -1.0f);
    void cancel_invoke(Component* owner, const std::string& name = {});
    bool is_invoking(Component* owner, const std::string& name = {}) const;

    // Routines; each dies with its owner. Returns an id for stop_routine.
    int start_routine(Component* owner, Routine routine);
    void stop_routine(int id);
    void stop_routines(Component* owner);

    template <class T, class... Args>
    T* add_system(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        systems_.push_back(std::move(s));
        system_index_[typeid(T)] = raw;
        return raw;
    }
    template <class T>
    T* system() const {
        auto it = system_index_.find(typeid(T));
        return it == system_index_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Game seconds not yet taken by a fixed step; a recorded run starts
    // from the original's.
    double fixed_accumulator() const { return fixed_accumulator_; }
    void set_fixed_accumulator(double seconds) { fixed_accumulator_ = seconds; }

    ObjectCounts counts() const;
    bool in_frame() const { return in_frame_; }

    // Used by the object model.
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
    bool live_dirty_ = false;
};

// Shorthand for the current world's pieces.
World& world();
Random& random();

}  // namespace zel
