/*
 * Turns parsed script commands into input events and checks on a running game. before_frame()
 * takes commands until one of them queues steps, then plays those steps one frame per call, so
 * several commands that queue nothing can run ahead of a single frame. Handlers look their object
 * up with find_by_name() when the command runs and share the step queue, the pointer state and the
 * counters behind summary(). A handler that returns false ends the scenario as failed. The
 * engine's y runs upwards while scripts and messages count from the top, so y is flipped on the
 * way in and out.
 */
#include "app/ScenarioRunner.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/App.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "progress/UserInfo.h"
#include "run/GameManager.h"

namespace app {
namespace {

using scenario::Command;
using scenario::Op;

// Bounds the distinct paths a failure message spells out; list_paths() only counts the rest.
constexpr size_t kPathsShown = 5;

// The parts are views into `name`, so its characters must outlive them. The result holds at least
// one part, which fits() needs for parts.back(): an empty name gives one empty part.
std::vector<std::string_view> split_path(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The `<=` keeps the empty part after a trailing slash: "A/" gives "A", then start is 2, equal
    // to the size, and "" is added before start becomes 3 and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The last part is the object itself; each earlier part is the nearest
// ancestor of that name above the part after it. Taking the nearest one is
// enough: any match further up leaves fewer ancestors for the parts before.
bool fits(const zel::GameObject* o, const std::vector<std::string_view>& parts) {
    if (o->name() != parts.back()) return false;
    const zel::GameObject* at = o->parent_object();
    // Walks the ancestor parts from right to left; a single part skips the loop. For
    // "Fail/SaveBtn" on Canvas/Fail/Card/SaveBtn, `at` starts at Card, climbs to Fail, matches and
    // moves on to Canvas.
    for (size_t k = parts.size() - 1; k-- > 0;) {
        while (at && at->name() != parts[k]) at = at->parent_object();
        if (!at) return false;
        // Steps past the matched ancestor, so "A/A/B" needs two different ancestors called A.
        at = at->parent_object();
    }
    return true;
}

// An object already marked for destruction counts as gone, though it may still hang in the tree.
// Both the name search and the dump rely on this.
bool alive(const zel::GameObject* o) { return o && !o->destroyed() && !o->destroy_pending(); }

// Siblings may share a name, so a path that stands for several objects says
// how many.
std::string list_paths(const std::vector<std::string>& paths) {
    // A vector rather than a map, so the paths keep the order in which the search met them. {A/B,
    // A/B, A/C} becomes "A/B (2 objects of this path), A/C".
    std::vector<std::pair<std::string, size_t>> distinct;
    for (const std::string& p : paths) {
        auto it = std::find_if(distinct.begin(), distinct.end(), [&](const auto& d) { return d.first == p; });
        if (it == distinct.end()) distinct.emplace_back(p, 1);
        else ++it->second;
    }
    std::string s;
    for (size_t i = 0; i < distinct.size() && i < kPathsShown; ++i) {
        s += (i ? ", " : "") + distinct[i].first;
        if (distinct[i].second > 1) s += " (" + std::to_string(distinct[i].second) + " objects of this path)";
    }
    // Counts distinct paths left out, not objects.
    if (distinct.size() > kPathsShown) s += " and " + std::to_string(distinct.size() - kPathsShown) + " more";
    return s;
}

std::string type_name(const zel::Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it has to go back through std::free. On failure
    // it returns null and the mangled name is used as it is.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // Only a leading "zel::" goes; the same prefix inside template arguments stays.
    if (name.rfind("zel::", 0) == 0) name.erase(0, 5);
    // A file's own helper classes are named as their file writes them.
    constexpr std::string_view kLocal = "(anonymous namespace)::";
    // Each pass shortens the name by one match, so the loop ends once none is left.
    for (size_t at; (at = name.find(kLocal)) != std::string::npos;) name.erase(at, kLocal.size());
    return name;
}

double round1(double v) { return std::round(v * 10.0) / 10.0; }

// Screen rectangles as a script sees them: from the top left, y down.
nlohmann::ordered_json rect_json(const zel::RectTransform& rt, zel::Vec2 screen) {
    const zel::Rect r = rt.screen_rect();
    const zel::Vec2 size = r.size();
    // The top edge in engine coordinates is min.y plus the height, and its distance from the top
    // of the screen is what is written: on a screen 1080 high, min.y 100 and height 50 give 930.
    return nlohmann::ordered_json::array({round1(r.min().x), round1(screen.y - r.min().y - size.y), round1(size.x), round1(size.y)});
}

// A Text on the object itself wins over one further down, so naming a label directly reads that
// label and naming a button reads the text inside it.
const zel::Text* label_of(const zel::GameObject& o) {
    if (const auto* t = o.get_component<zel::Text>()) return t;
    return o.get_component_in_children<zel::Text>();
}

// JSON escaping keeps a label with line breaks on one line of the error stream, and the replace
// handler substitutes invalid UTF-8, where the default handler would throw.
std::string quoted(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Climbs to the root and puts each name in front of what is already there; null gives an empty
// string.
std::string object_path(const zel::GameObject* o) {
    std::string path;
    for (; o; o = o->parent_object()) path = o->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Runs its tests in order: the control has a rectangle, its centre is on the screen, and the
// topmost graphic there belongs to the control. The first test that fails fills `why`, which may
// be null.
std::optional<zel::Vec2> reachable_centre(zel::World& w, const zel::GameObject* control, std::string* why) {
    auto say = [&](std::string s) {
        if (why) *why = std::move(s);
        return std::nullopt;
    };
    const auto centre = zel::widget_center(control);
    if (!centre) return say(object_path(control) + " is not an interface control (it has no rectangle)");
    // Rounded before the tests, so the point that is hit-tested is exactly the one returned and
    // later pressed.
    const zel::Vec2 p{std::round(centre->x), std::round(centre->y)};
    const zel::Vec2 screen = w.input().screen_size();
    std::ostringstream at;
    at << "(" << p.x << ", " << screen.y - p.y << ")";
    if (p.x < 0 || p.y < 0 || p.x >= screen.x || p.y >= screen.y)
        return say(object_path(control) + " is off the screen, its centre at " + at.str());
    // The press must reach the control itself, as a finger would: not a
    // page or a mask lying over it.
    const zel::Graphic* hit = zel::UiSystem::raycast(w, p);
    const zel::GameObject* over = hit ? hit->game_object() : nullptr;
    // The graphic that takes the pointer is often a child, such as the label on a button, so the
    // walk goes up from the hit and accepts the control anywhere on the way.
    for (const zel::GameObject* up = over; up; up = up->parent_object())
        if (up == control) return p;
    if (!over) return say("nothing at " + object_path(control) + "'s centre " + at.str() + " takes the pointer");
    return say(object_path(control) + " is covered by " + object_path(over) + " at " + at.str());
}

// Walks the whole scene depth first with its own stack and sorts the matches into active and
// inactive. `object` stays null when nothing fits or the choice is ambiguous; callers tell the two
// apart by the path lists.
NameLookup find_by_name(zel::World& w, std::string_view name) {
    NameLookup found;
    const auto parts = split_path(name);
    zel::GameObject* first_active = nullptr;
    zel::GameObject* first_inactive = nullptr;
    std::vector<zel::GameObject*> stack;
    for (zel::GameObject* r : w.roots()) stack.push_back(r);
    // The stack hands back the last entry first, so roots here and children below go in reversed.
    // Matches are then listed in hierarchy order.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        zel::GameObject* o = stack.back();
        stack.pop_back();
        // Skipping the object also skips its subtree, since its children are never pushed.
        if (!alive(o)) continue;
        if (fits(o, parts)) {
            if (o->active_in_hierarchy()) {
                found.active.push_back(object_path(o));
                if (!first_active) first_active = o;
            } else {
                found.inactive.push_back(object_path(o));
                if (!first_inactive) first_inactive = o;
            }
        }
        const auto& children = o->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
    // Inactive matches do not make a name ambiguous while exactly one active object fits: 1 active
    // and 3 inactive give the active one, 2 active give null, 0 active and 1 inactive give the
    // inactive one.
    if (found.active.size() == 1) found.object = first_active;
    else if (found.active.empty() && found.inactive.size() == 1) found.object = first_inactive;
    return found;
}

// Recurses through the living children. Keys that do not apply are left out, so a reader must
// treat a missing key as "not applicable" and not as false or empty.
nlohmann::ordered_json dump_object(const zel::GameObject& o, zel::Vec2 screen) {
    nlohmann::ordered_json j;
    j["name"] = o.name();
    j["active"] = o.active_in_hierarchy();
    // Written only when the two differ: an object switched on under a hidden parent shows active
    // false and activeSelf true.
    if (o.active_self() != o.active_in_hierarchy()) j["activeSelf"] = o.active_self();
    if (const auto* rt = o.get_component<zel::RectTransform>()) j["rect"] = rect_json(*rt, screen);
    nlohmann::ordered_json types = nlohmann::ordered_json::array();
    for (const auto& c : o.components()) {
        if (!c || c->destroyed()) continue;
        types.push_back(type_name(*c));
        // These keys sit on the object, not on the component, so a second component of the same
        // kind would overwrite the first one's value.
        if (const auto* t = dynamic_cast<const zel::Text*>(c.get())) j["text"] = t->text();
        if (const auto* im = dynamic_cast<const zel::Image*>(c.get()); im && im->sprite() && !im->sprite()->name.empty())
            j["sprite"] = im->sprite()->name;
        if (const auto* s = dynamic_cast<const zel::Selectable*>(c.get())) j["interactable"] = s->interactable();
        if (const auto* t = dynamic_cast<const zel::Toggle*>(c.get())) j["isOn"] = t->is_on();
        if (const auto* s = dynamic_cast<const zel::Slider*>(c.get()))
            j["value"] = std::round(s->value() * 10000.0) / 10000.0;
    }
    if (!types.empty()) j["components"] = std::move(types);
    if (!o.children().empty()) {
        // ordered_json keeps its members in a vector, so adding another key to `j` while this
        // reference is in use could leave it dangling.
        auto& children = j["children"] = nlohmann::ordered_json::array();
        for (const auto& ch : o.children())
            if (alive(ch.get())) children.push_back(dump_object(*ch, screen));
    }
    return j;
}

// At least 1 fps, since with 0 each wait would round to no frames at all.
ScenarioRunner::ScenarioRunner(scenario::Scenario script, ScenarioHost host, int fps)
    : script_(std::move(script)), host_(std::move(host)), fps_(std::max(1, fps)) {}

std::ostream& ScenarioRunner::out() { return host_.out ? *host_.out : std::cout; }
std::ostream& ScenarioRunner::err() { return host_.err ? *host_.err : std::cerr; }

// Each call that returns true stands for one frame the host then runs. The steps of one command
// are used up before the next command is read, so an expect after a tap runs only once the release
// frame has been run.
bool ScenarioRunner::before_frame(App& app) {
    if (done_) return false;
    // The first scene is built at the end of the first frame: commands look
    // at a scene only once it is there.
    if (step_ >= steps_.size() && !app.world().pending_scene().empty()) {
        ++frames_;
        return true;
    }
    // Keeps going until a command leaves a step behind. "expect A active", "dump A", "wait 1" are
    // all taken in one call, and the wait supplies the frame that is returned.
    while (step_ >= steps_.size()) {
        steps_.clear();
        step_ = 0;
        step_frame_ = 0;
        if (next_ >= script_.commands.size()) {
            // Running out of commands with failed_ still false is what passed() reports as
            // success.
            done_ = true;
            return false;
        }
        // Advanced before the command runs, so next_ - 1 is the current command while its steps
        // play. game_quit() depends on this.
        const Command& c = script_.commands[next_++];
        if (!run_command(app, c)) {
            done_ = failed_ = true;
            return false;
        }
    }
    // A step without `act` just lets frames pass. One with frames = 60 is met on 60 calls,
    // step_frame_ counting from 1 to 60 before step_ moves on.
    Step& s = steps_[step_];
    if (s.act) s.act(app);
    if (++step_frame_ >= s.frames) {
        ++step_;
        step_frame_ = 0;
    }
    ++frames_;
    return true;
}

// Does nothing once the scenario is over, so a quit after the last command cannot change the
// result.
void ScenarioRunner::game_quit() {
    if (done_) return;
    done_ = true;
    // Waits left over have nothing to act on; anything else was meant to
    // look at or touch a game that is gone.
    const size_t first = step_ < steps_.size() ? next_ - 1 : next_;
    for (size_t i = first; i < script_.commands.size(); ++i) {
        const Command& c = script_.commands[i];
        if (c.op == Op::Wait) continue;
        failed_ = true;
        fail(c, "the game has quit; this and the commands after it did not run");
        return;
    }
}

// Returns false so that handlers can write `return fail(...)`. It only reports: failed_ is set by
// before_frame() or game_quit().
bool ScenarioRunner::fail(const Command& c, const std::string& found) {
    err() << "zelvrin: " << script_.file << ":" << c.line << ": " << c.source << ": " << found << std::endl;
    return false;
}

zel::Vec2 ScenarioRunner::to_screen(App& app, float x, float y) const {
    return {x, app.world().input().screen_size().y - y};
}

// Either does its work at once or fills steps_, which before_frame() has just emptied.
bool ScenarioRunner::run_command(App& app, const Command& c) {
    // The queued lambdas hold a reference to this Input beyond the end of this call, so it must
    // live until their steps have run.
    zel::Input& in = app.world().input();
    // Rounds to the nearest frame: 0.5 s at 60 fps is 30 frames, while 0.01 s at 30 fps is 0.3 and
    // becomes none.
    auto frames_for = [&](double seconds) { return static_cast<uint64_t>(std::llround(seconds * fps_)); };
    switch (c.op) {
        case Op::Wait:
            // A wait of no frames must not queue a step, because before_frame() spends a frame on
            // a step before it looks at its count.
            if (const uint64_t n = frames_for(c.seconds); n > 0) steps_.push_back({nullptr, n});
            return true;
        case Op::Tap: return tap(app, c);
        case Op::Scroll: return scroll(app, c);
        case Op::Press:
        case Op::Move:
        case Op::Release: return pointer(app, c);
        case Op::Key:
            steps_.push_back({[&in, k = c.key](App&) { in.push_key(k, true); }});
            steps_.push_back({[&in, k = c.key](App&) { in.push_key(k, false); }});
            return true;
        case Op::Hold: {
            const zel::Key k = c.key;
            steps_.push_back({[&in, k](App&) { in.push_key(k, true); }});
            // The key-down frame is the first of the n, so n - 1 idle ones follow: 0.5 s at 60 fps
            // is one down frame, 29 idle frames and the release in the 31st. With n of 0 or 1 the
            // hold is the same as a plain key.
            if (const uint64_t n = frames_for(c.seconds); n > 1) steps_.push_back({nullptr, n - 1});
            steps_.push_back({[&in, k](App&) { in.push_key(k, false); }});
            return true;
        }
        case Op::ExpectActive:
        case Op::ExpectInactive:
        case Op::ExpectText: return expect_object(app, c);
        case Op::ExpectProfile: return expect_profile(c);
        case Op::Dump: return dump(app, c);
        case Op::Shot: return shot(c);
    }
    return fail(c, "unknown command");
}

// The one shown object the command names, else the command's failure.
bool ScenarioRunner::shown_one(zel::World& w, const Command& c, NameLookup& found) {
    found = find_by_name(w, c.name);
    if (found.active.size() > 1) return fail(c, "'" + c.name + "' fits several objects: " + list_paths(found.active));
    if (found.active.empty()) {
        if (!found.inactive.empty()) return fail(c, "it is inactive (" + list_paths(found.inactive) + ")");
        return fail(c, "no object is called '" + c.name + "' in the scene " + w.scene_name());
    }
    // Exactly one active match is left here, so found.object is set and callers use it without a
    // null check.
    return true;
}

// What a player's wheel over a list does: every scroll view above the
// control moves the least that brings it into view. One frame.
bool ScenarioRunner::scroll(App& app, const Command& c) {
    NameLookup found;
    if (!shown_one(app.world(), c, found)) return false;
    const zel::RectTransform* target = found.object->get_component<zel::RectTransform>();
    bool any = false;
    // Starts at the parent and goes on past the first list, so nested lists each get their turn,
    // the innermost first. Without a rectangle on the target the loop does not run and the command
    // fails.
    for (zel::Transform* t = found.object->transform().parent(); t && target; t = t->parent())
        if (auto* view = t->game_object()->get_component<zel::ScrollView>(); view && view->reveal(target, 8)) any = true;
    if (!any) return fail(c, "no list above it scrolls");
    // Without this idle frame the next command would run in the same call, before the game had run
    // a frame since the lists moved.
    steps_.push_back({nullptr, 1});
    return true;
}

bool ScenarioRunner::tap(App& app, const Command& c) {
    // A tap inside an open press would send a second press and then end the script's own drag with
    // its release.
    if (pointer_down_)
        return fail(c, "the pointer is still pressed (line " + std::to_string(press_line_) + "); release it first");
    zel::World& w = app.world();
    NameLookup found;
    if (!shown_one(w, c, found)) return false;
    std::string why;
    // The point is settled now and used for both events, so the release goes to the same place
    // even if the press makes the control move. Press and release need separate frames, hence two
    // steps.
    const auto centre = reachable_centre(w, found.object, &why);
    if (!centre) return fail(c, why);
    const zel::Vec2 p = *centre;
    zel::Input& in = w.input();
    steps_.push_back({[&in, p](App&) { zel::push_pointer_down(in, p); }});
    steps_.push_back({[&in, p](App&) { zel::push_pointer_up(in, p); }});
    pointer_at_ = p;
    return true;
}

// Flags and position change when the command is read, not when its frame runs. That is sound
// because no other command is read until this one's steps are done.
bool ScenarioRunner::pointer(App& app, const Command& c) {
    zel::Input& in = app.world().input();
    const zel::Vec2 screen = in.screen_size();
    if (c.op == Op::Release) {
        if (!pointer_down_) return fail(c, "the pointer is not pressed");
        pointer_down_ = false;
        // Released at the last point pressed or moved to: "press 100 200", "move 300 200",
        // "release" lets go at x 300.
        steps_.push_back({[&in, p = pointer_at_](App&) { zel::push_pointer_up(in, p); }});
        return true;
    }
    // The right and bottom limits are exclusive: at a width of 1280, x 1279 is accepted and 1280
    // is refused.
    if (c.x >= screen.x || c.y >= screen.y) {
        std::ostringstream s;
        s << "the point is off the screen of " << screen.x << "x" << screen.y;
        return fail(c, s.str());
    }
    const zel::Vec2 p = to_screen(app, c.x, c.y);
    if (c.op == Op::Press) {
        if (pointer_down_)
            return fail(c, "the pointer is already pressed (line " + std::to_string(press_line_) + ")");
        pointer_down_ = true;
        press_line_ = c.line;
        steps_.push_back({[&in, p](App&) { zel::push_pointer_down(in, p); }});
    } else {
        // Allowed with the pointer up or down, so the same command hovers or drags.
        steps_.push_back({[&in, p](App&) { zel::push_pointer_move(in, p); }});
    }
    pointer_at_ = p;
    return true;
}

bool ScenarioRunner::expect_object(App& app, const Command& c) {
    zel::World& w = app.world();
    const NameLookup found = find_by_name(w, c.name);
    // Not shown: hidden, or not there at all (a closed dialog is destroyed).
    if (c.op == Op::ExpectInactive) {
        if (found.active.empty()) return true;
        return fail(c, "found it active: " + list_paths(found.active));
    }
    if (found.active.empty() && found.inactive.empty())
        return fail(c, "no object is called '" + c.name + "' in the scene " + w.scene_name());
    // Several active matches fail even `expect NAME active`; the name has to single out one
    // object.
    if (found.active.size() > 1) return fail(c, "'" + c.name + "' fits several objects: " + list_paths(found.active));
    if (found.active.empty()) return fail(c, "found it inactive: " + list_paths(found.inactive));
    if (c.op == Op::ExpectActive) return true;
    const zel::Text* label = label_of(*found.object);
    if (!label) return fail(c, object_path(found.object) + " has no text");
    if (label->text() == c.text) return true;
    return fail(c, "found the text " + quoted(label->text()) + " on " + object_path(label->game_object()));
}

bool ScenarioRunner::expect_profile(const Command& c) {
    // Exists() comes first so that Instance() is not called when there is no manager.
    if (!GameManager::Exists() || !GameManager::Instance().m_UserInfo)
        return fail(c, "there is no profile yet (the game manager starts with the menu or a run)");
    // A fresh copy for each expect, so changes made by earlier commands are seen. `it` and `v`
    // point into it, so it must stay alive to the end.
    const nlohmann::ordered_json profile = GameManager::Instance().user().toJson();
    auto it = profile.find(c.name);
    if (it == profile.end()) return fail(c, "the profile has no member '" + c.name + "'");
    const nlohmann::ordered_json* v = &*it;
    if (c.index) {
        // The index counts from 0, so [3] on an array of 3 elements fails.
        if (!v->is_array() || *c.index >= v->size())
            return fail(c, "'" + c.name + "' has " + std::to_string(v->size()) + " elements");
        v = &(*v)[*c.index];
    }
    // Numbers compare by value, whatever width the profile stores them in.
    const bool same = v->is_number() && c.value.is_number() ? v->get<long long>() == c.value.get<long long>()
                                                             : nlohmann::json(*v) == c.value;
    if (same) return true;
    return fail(c, "found " + v->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool ScenarioRunner::dump(App& app, const Command& c) {
    zel::World& w = app.world();
    const NameLookup found = find_by_name(w, c.name);
    // Unlike tap, dump accepts a single inactive object, so a hidden panel can be inspected. A
    // null object here means no match or too many.
    if (!found.object) {
        if (found.active.empty() && found.inactive.empty())
            return fail(c, "no object is called '" + c.name + "' in the scene " + w.scene_name());
        return fail(c, "'" + c.name + "' fits several objects: " +
                           list_paths(found.active.empty() ? found.inactive : found.active));
    }
    nlohmann::ordered_json j;
    j["dump"] = c.name;
    j["line"] = c.line;
    j["path"] = object_path(found.object);
    j["scene"] = w.scene_name();
    j["time"] = std::round(w.clock().time * 1000.0) / 1000.0;
    j["object"] = dump_object(*found.object, w.input().screen_size());
    const std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Counted and checked before writing, so the line that would pass the limit is not written and
    // the scenario fails instead.
    dumped_ += line.size();
    if (dumped_ > scenario::kMaxDumpBytes)
        return fail(c, "the dumps have passed " + std::to_string(scenario::kMaxDumpBytes >> 20) + " MiB; dump less");
    out() << line << std::endl;
    return true;
}

bool ScenarioRunner::shot(const Command& c) {
    // A missing window does not fail the command, so one script can run with or without a picture
    // host; summary() lists what was skipped.
    if (!host_.shot) {
        err() << "zelvrin: " << script_.file << ":" << c.line << ": " << c.source << ": skipped, there is no window"
              << std::endl;
        skipped_shots_.push_back(c.file);
        return true;
    }
    // The name was checked when the script was read: a plain file name, so
    // the picture lands in the shot folder and nowhere else.
    const std::filesystem::path path = host_.shot_dir / c.file;
    std::error_code ec;
    // symlink_status looks at the link itself rather than its target. A file that does not exist
    // yet is not a symlink, so a new picture passes.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)))
        return fail(c, path.string() + " is a symbolic link; it is not written through");
    if (!host_.shot(path)) return fail(c, "the picture could not be written to " + path.string());
    shots_.push_back(path.string());
    return true;
}

// "commands" counts those taken up, including one that failed or was cut short. "passed" is also
// false while the scenario is still running.
nlohmann::ordered_json ScenarioRunner::summary() const {
    nlohmann::ordered_json j;
    j["file"] = script_.file;
    j["commands"] = next_;
    j["frames"] = frames_;
    j["passed"] = passed();
    if (!shots_.empty()) j["shots"] = shots_;
    if (!skipped_shots_.empty()) j["skippedShots"] = skipped_shots_;
    return j;
}

}  // namespace app
