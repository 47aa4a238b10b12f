#include "platform/world.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/log.h"
#include "platform/resources.h"

namespace zel {
namespace {
// Set by the newest World's constructor and moved on by destructors. world() and random()
// dereference it unchecked, so they need a live World.
World* g_current = nullptr;

// Built on first use, so a registration made during static initialisation finds the table ready
// whichever source file runs first.
std::map<std::string, SceneBuilder>& scene_table() {
    static std::map<std::string, SceneBuilder> t;
    return t;
}

// Longest frame the fixed steps catch up on; past it the simulation slows
// down rather than spiralling.
constexpr int kMaxFixedStepsPerFrame = 10;

using RoutineHandle = Routine::Handle;

// Follows child links to the routine that is really suspended. Waits are read from and resumed on
// this one; the outer routines stay parked behind it.
RoutineHandle leaf_of(RoutineHandle h) {
    while (h && h.promise().child) h = h.promise().child;
    return h;
}

void arm(RoutineHandle leaf, const Time& t) {
    auto& p = leaf.promise();
    if (p.armed) return;
    p.armed = true;
    switch (p.wait.kind) {
        case RoutineWait::Kind::Frames: p.deadline = static_cast<double>(t.frame_count + p.wait.frames); break;
        case RoutineWait::Kind::Seconds: p.deadline = t.time + p.wait.seconds; break;
        default: break;
    }
}

bool ready(RoutineHandle leaf, const Time& t) {
    auto& p = leaf.promise();
    switch (p.wait.kind) {
        case RoutineWait::Kind::None: return true;
        case RoutineWait::Kind::Frames: return static_cast<double>(t.frame_count) >= p.deadline;
        case RoutineWait::Kind::Seconds: return t.time >= p.deadline;
    }
    return true;
}

// Resumes the innermost routine of a chain and arms whatever it waits on next.
void step(RoutineHandle root, const Time& t) {
    RoutineHandle leaf = leaf_of(root);
    // Cleared before resuming, because the body may set its next wait while it runs; clearing
    // afterwards would wipe that.
    leaf.promise().wait = {};
    leaf.resume();
    // The leaf is looked up again, since the resumed body may have entered a child routine or come
    // back from one.
    if (!root.promise().done) arm(leaf_of(root), t);
}
}  // namespace

// A name registered twice keeps the later builder.
void SceneRegistry::add(const std::string& name, SceneBuilder builder) { scene_table()[name] = std::move(builder); }

// The pointer leads into the map, so adding other names leaves it valid; adding the same name
// again overwrites the builder it points to.
const SceneBuilder* SceneRegistry::find(const std::string& name) {
    auto it = scene_table().find(name);
    return it == scene_table().end() ? nullptr : &it->second;
}

SceneRegistry::Table SceneRegistry::all() { return scene_table(); }

void SceneRegistry::restore(Table saved) { scene_table() = std::move(saved); }

std::vector<std::string> SceneRegistry::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : scene_table()) out.push_back(k);
    return out;
}

// Every world alive, oldest first: when the current one goes, the newest
// left becomes current. Worlds can end in any order (a test's helper world
// outliving its fixture's), and a world that is gone must never be current.
namespace {
std::vector<World*>& live_worlds() {
    static std::vector<World*> worlds;
    return worlds;
}
}  // namespace

World::World() {
    live_worlds().push_back(this);
    g_current = this;
    time_.clock_base = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
}

// Objects go first, while the systems still exist for their dying callbacks to reach. With worlds
// A then B, ending A leaves B current; ending B makes A current again.
World::~World() {
    shutdown();
    systems_.clear();
    auto& worlds = live_worlds();
    std::erase(worlds, this);
    if (g_current == this) g_current = worlds.empty() ? nullptr : worlds.back();
}

World* World::current() { return g_current; }

World& world() { return *World::current(); }
Random& random() { return World::current()->random(); }

// Unlike world(), works with no world alive: it then returns a default Time.
const Time& time() {
    static const Time none;
    return g_current ? g_current->clock() : none;
}

void World::add_root(std::shared_ptr<GameObject> obj) { roots_.push_back(std::move(obj)); }

// Hands the root list's ownership to the caller, so the object outlives its removal. Returns null
// when obj is not a root.
std::shared_ptr<GameObject> World::take_root(GameObject* obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == obj; });
    if (it == roots_.end()) return nullptr;
    auto held = std::move(*it);
    roots_.erase(it);
    return held;
}

// Switching on adds an entry without looking for an old one, so a component must not be switched
// on twice in a row.
void World::set_live(Component* c, bool live) {
    if (live) {
        // A component known to leave every step empty is not stepped at all.
        if ((c->idle_ & Component::kIdleAll) == Component::kIdleAll) {
            // An index no list can reach, so a later switch-off finds no entry and does nothing.
            c->slot_ = SIZE_MAX;
            return;
        }
        c->slot_ = live_.size();
        live_.push_back({c, c->idle_});
    } else if (c->slot_ < live_.size() && live_[c->slot_].c == c) {
        // Blanked rather than erased: step_live may be walking the list, and erasing would shift
        // the entries under it.
        live_[c->slot_].c = nullptr;
        live_dirty_ = true;
    }
}

void World::schedule_start(Component* c) { to_start_.emplace_back(c); }

void World::queue_destroy(Object* obj) { destroy_queue_.push_back(obj); }

// Restores the rule that live_[i].c->slot_ == i, keeping the order. It moves entries, so it must
// not run inside step_live.
void World::compact_live() {
    if (!live_dirty_) return;
    std::erase_if(live_, [](const Live& l) { return l.c == nullptr; });
    for (size_t i = 0; i < live_.size(); ++i) live_[i].c->slot_ = i;
    live_dirty_ = false;
}

// By index: a step may make components, which join the end of the list.
void World::step_live(uint8_t idle_bit, bool started_only, void (Component::*step)()) {
    for (size_t i = 0; i < live_.size(); ++i) {
        if (live_[i].idle & idle_bit) continue;
        Component* c = live_[i].c;
        // Components added during a pass are met in that same pass; update and late_update skip
        // them until start() has run, while fixed_update does not wait for it.
        if (!c || !c->live_ || (started_only && !c->started_)) continue;
        (c->*step)();
        if (c->idle_ & idle_bit) {
            // Taken only after the call, which may have grown live_ and moved its entries. The
            // step may also have switched c off, hence the l.c == c test below.
            Live& l = live_[i];
            l.idle |= idle_bit;
            if (l.c == c && (l.idle & Component::kIdleAll) == Component::kIdleAll) {
                // Nothing left to call: out of the loops until it is next
                // switched on, when it is passed by at once.
                l.c = nullptr;
                c->slot_ = SIZE_MAX;
                live_dirty_ = true;
            }
        }
    }
}

void World::for_each_system(void (System::*hook)(World&)) {
    // By index: a hook may add a system (the first tween made by a click).
    for (size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*hook)(*this);
}

void World::run_starts() {
    // Repeats until no start() schedules another. A component that is not live when its turn comes
    // is dropped from the queue, not kept for later.
    while (!to_start_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(to_start_);
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->started_ || !c->live_) continue;
            // Set before the call, so a second entry for the same component is passed over.
            c->started_ = true;
            c->start();
        }
    }
}

void World::frame(float dt) {
    in_frame_ = true;
    if (dt < 0) dt = 0;
    time_.unscaled_delta_time = dt;
    time_.delta_time = dt * time_.time_scale;
    time_.time += time_.delta_time;
    time_.unscaled_time += dt;
    ++time_.frame_count;

    input_.begin_frame();
    for_each_system(&System::before_frame);
    run_starts();

    fixed_accumulator_ += time_.delta_time;
    int steps = 0;
    const float frame_delta = time_.delta_time;
    while (fixed_accumulator_ + 1e-7 >= Time::kFixedStep && steps < kMaxFixedStepsPerFrame) {
        fixed_accumulator_ -= Time::kFixedStep;
        ++steps;
        time_.in_fixed_step = true;
        time_.delta_time = Time::kFixedStep;
        time_.fixed_time += Time::kFixedStep;
        for_each_system(&System::before_fixed_step);
        step_live(Component::kIdleFixed, false, &Component::fixed_update);
        for_each_system(&System::after_fixed_step);
        time_.in_fixed_step = false;
        time_.delta_time = frame_delta;
        run_starts();
    }
    if (steps == kMaxFixedStepsPerFrame) fixed_accumulator_ = std::min<double>(fixed_accumulator_, Time::kFixedStep);
    time_.fixed_fraction = static_cast<float>(std::clamp(fixed_accumulator_ / Time::kFixedStep, 0.0, 1.0));

    for_each_system(&System::before_update);
    step_live(Component::kIdleUpdate, true, &Component::update);

    // Objects made during update start now, so they are set up before this
    // frame is drawn (a segment appended ahead must not flash its traps).
    run_starts();
    run_delayed_calls();
    run_routines();
    for_each_system(&System::after_update);

    step_live(Component::kIdleLate, true, &Component::late_update);

    run_starts();
    for_each_system(&System::draw);

    flush_destroyed();
    if (!pending_scene_.empty()) {
        switch_scene();
        // A host draws the world after its frame: the new scene's objects
        // are set up before that, so its first picture is the scene itself
        // rather than its parts as built.
        run_starts();
    }
    compact_live();
    in_frame_ = false;
}

bool World::load_scene(const std::string& name) {
    if (!SceneRegistry::find(name)) {
        log::error("Scene '" + name + "' couldn't be loaded: it is not registered");
        return false;
    }
    // A later request in the same frame replaces an earlier one.
    pending_scene_ = name;
    return true;
}

void World::switch_scene() {
    // Emptied before the builder runs, so a builder may itself call load_scene; that switch
    // happens at the next frame's end.
    std::string name = std::move(pending_scene_);
    pending_scene_.clear();
    // Walks a copy, so changes to roots_ cannot disturb the loop. Only a root's own survives_ flag
    // is looked at: a flagged child goes with its root.
    for (auto& r : std::vector<std::shared_ptr<GameObject>>(roots_))
        if (!r->survives_) destroy(r.get());
    // The old objects leave before the builder runs, so its lookups by name cannot meet them.
    flush_destroyed();
    compact_live();
    scene_name_ = name;
    if (const SceneBuilder* b = SceneRegistry::find(name)) (*b)(*this);
    // What only the old scene used (its textures, meshes, sprites) goes;
    // what the new one loaded, or a cache holds, stays.
    Resources::unload_unused();
    for_each_system(&System::after_scene_switch);
}

void World::flush_destroyed() {
    // Callbacks of dying objects may destroy more; keep going until quiet.
    std::vector<std::shared_ptr<Object>> graveyard;
    // The graveyard keeps removed objects alive until the function returns, so a raw pointer
    // queued twice, or queued for a child of a removed parent, can still be read.
    while (!destroy_queue_.empty()) {
        std::vector<Object*> batch;
        batch.swap(destroy_queue_);
        for (Object* o : batch) {
            if (o->destroyed_) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                go->run_destroy();
                if (GameObject* p = go->parent_) {
                    auto& sib = p->children_;
                    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == go; });
                    if (it != sib.end()) { graveyard.push_back(*it); sib.erase(it); }
                } else if (auto held = take_root(go)) {
                    graveyard.push_back(std::move(held));
                }
                GameObject::note_tree_change();
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (c->live_) c->set_live(false);
                // A component that never awoke gets no on_destroy.
                if (c->awoken_) c->on_destroy();
                c->destroyed_ = true;
                auto& list = c->owner_->components_;
                auto it = std::find_if(list.begin(), list.end(), [&](auto& x) { return x.get() == c; });
                if (it != list.end()) {
                    graveyard.push_back(*it);
                    list.erase(it);
                    GameObject::note_tree_change();
                }
            }
        }
    }
    // Drop dead delayed calls and routines now so their captures go too.
    std::erase_if(calls_, [](const DelayedCall& d) { return d.cancelled || !d.owner; });
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.stopped || !r.owner || r.routine.done(); });
}

void World::shutdown() {
    ending_ = true;
    for (auto& r : std::vector<std::shared_ptr<GameObject>>(roots_)) destroy(r.get());
    flush_destroyed();
    compact_live();
    routines_.clear();
    calls_.clear();
    to_start_.clear();
    roots_.clear();
    pending_scene_.clear();
    ending_ = false;  // an empty world again, which may be used anew
}

GameObject* World::find(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name && !r->destroyed()) return r.get();
    std::vector<GameObject*> stack;
    for (auto& r : roots_) stack.push_back(r.get());
    // Depth first from the back: if roots A and B each have a child "x", B's is returned. Among
    // roots, the earliest match wins.
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->name() == name && !g->destroyed()) return g;
        for (auto& c : g->children()) stack.push_back(c.get());
    }
    return nullptr;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        if (!r->destroyed()) out.push_back(r.get());
    return out;
}

// ---- Delayed calls ----------------------------------------------------------

void World::invoke(Component* owner, std::string name, float delay, std::function<void()> fn, float repeat) {
    // Due in game time, with a negative delay taken as 0. A zero-delay call made during update or
    // by another delayed call runs in the same frame.
    calls_.push_back({Ref<Component>(owner), std::move(name), time_.time + std::max(0.0f, delay), repeat, std::move(fn)});
}

void World::cancel_invoke(Component* owner, const std::string& name) {
    // Only flags, because the caller may be a delayed call in the middle of the walk. An empty
    // name matches all of the owner's calls.
    for (auto& c : calls_)
        if (c.owner.get() == owner && (name.empty() || c.name == name)) c.cancelled = true;
}

bool World::is_invoking(Component* owner, const std::string& name) const {
    for (auto& c : calls_)
        if (!c.cancelled && c.owner.get() == owner && (name.empty() || c.name == name)) return true;
    return false;
}

void World::run_delayed_calls() {
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].cancelled) continue;
        if (!calls_[i].owner) { calls_[i].cancelled = true; continue; }
        if (time_.time + 1e-9 < calls_[i].at) continue;
        std::function<void()> fn = calls_[i].fn;  // the call may grow calls_
        // The next time counts from the due time, not from now, so repeats do not drift. Due at
        // 1.0 every 0.1, a call met at 1.35 runs once and moves to 1.1, catching up one run per
        // frame. This is settled before fn() so that fn can cancel its own repeat.
        if (calls_[i].repeat > 0)
            calls_[i].at += calls_[i].repeat;
        else
            calls_[i].cancelled = true;
        fn();
    }
    std::erase_if(calls_, [](const DelayedCall& d) { return d.cancelled; });
}

// ---- Routines ---------------------------------------------------------------

int World::start_routine(Component* owner, Routine routine) {
    // Ids begin at 1, so 0 means nothing was started.
    if (!routine.valid() || !owner) return 0;
    int id = next_routine_id_++;
    RoutineHandle h = routine.handle();
    // Runs up to the first wait inside this call. A routine that finishes here is never stored,
    // and its id then matches nothing.
    step(h, time_);
    if (h.promise().done) return id;
    routines_.push_back({id, Ref<Component>(owner), std::move(routine)});
    return id;
}

void World::stop_routine(int id) {
    // Only flags: a routine may stop itself, and a coroutine must not be destroyed while it is
    // running.
    for (auto& r : routines_)
        if (r.id == id) r.stopped = true;
}

void World::stop_routines(Component* owner) {
    for (auto& r : routines_)
        if (r.owner.get() == owner) r.stopped = true;
}

void World::run_routines() {
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].stopped || routines_[i].routine.done()) continue;
        if (!routines_[i].owner) { routines_[i].stopped = true; continue; }
        RoutineHandle root = routines_[i].routine.handle();
        // The innermost wait decides for the whole chain.
        if (!ready(leaf_of(root), time_)) continue;
        step(root, time_);  // may start routines: no reference into routines_ is held
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.stopped || r.routine.done(); });
}

ObjectCounts World::counts() const {
    ObjectCounts n;
    std::vector<const GameObject*> stack;
    for (auto& r : roots_) stack.push_back(r.get());
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        ++n.objects;
        n.components += g->components().size();
        // Counts components that are switched on, including those left out of live_ for having no
        // steps to run.
        for (auto& c : g->components()) n.live_components += c->live_;
        for (auto& c : g->children()) stack.push_back(c.get());
    }
    // Cancelled calls still count until the next sweep, as do stopped routines.
    n.delayed_calls = calls_.size();
    n.routines = routines_.size();
    return n;
}

}  // namespace zel
