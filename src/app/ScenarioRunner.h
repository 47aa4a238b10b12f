#pragma once
// Runs a parsed scenario (Scenario.h) against a live game, one frame at a
// time, through the same paths a player's hand takes: pointer and key events
// are pushed into the world's Input and the interface hit-tests them.
//
// The host calls before_frame() before each frame it runs and stops when it
// returns false. Commands that look (expect, dump, shot) run between frames
// and take none; every input command takes one frame per event: tap is a
// press frame and a release frame (the click comes with the release), key a
// down frame and an up frame, press, move and release one frame each. A wait
// of S seconds runs round(S * fps) frames. While a scene switch is pending
// between commands (the first scene, before the first frame) frames run
// without commands.
//
// Names. A NAME is a path of object names joined by '/'. Its last part is
// the object's own name; each earlier part names an ancestor, nearer ones
// to the right, any number of levels apart: "Fail/SaveBtn" is the SaveBtn
// somewhere under an object called Fail, "Canvas/Fail/Card/SaveBtn" its
// whole path. Among the active objects the name must fit exactly one; with
// none active it fits the inactive ones, and a name that fits nothing fails
// the command, except `expect NAME inactive`, which holds for any name that
// no shown object fits (a closed dialog is destroyed, not hidden).
//
// The quit question ("Quit Zelvrin?") is asked in the game in both hosts,
// so a script answers it with TipsDialog/sure or TipsDialog/close; when the
// game quits, the scenario ends (game_quit).
//
// A command that cannot be carried out, or an expect that does not hold,
// writes "zelvrin: FILE:LINE: <the command>: <what was found>" to the error
// stream and ends the scenario with exit code 1.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Scenario.h"
#include "platform/math.h"

namespace zel {
class GameObject;
class World;
}  // namespace zel

namespace app {

class App;

struct ScenarioHost {
    // Writes a picture of the frame last run to the path; empty when there
    // is no window (the shot is then skipped with a note on `err`).
    std::function<bool(const std::filesystem::path&)> shot;
    std::filesystem::path shot_dir = ".";
    std::ostream* out = nullptr;  // dumps; std::cout when null
    std::ostream* err = nullptr;  // failures and notes; std::cerr when null
};

// The object a scenario NAME stands for (see ScenarioRunner below), for the
// runner and for anything else that looks controls up by their names.
struct NameLookup {
    zel::GameObject* object = nullptr;   // the one match, active or not
    std::vector<std::string> active;     // paths of the active matches
    std::vector<std::string> inactive;   // paths of the inactive matches
};

class ScenarioRunner {
public:
    ScenarioRunner(scenario::Scenario script, ScenarioHost host, int fps);

    // Carries out the commands due before the next frame and queues that
    // frame's input. False when the scenario is over, passed or failed.
    bool before_frame(App& app);

    // The game closed itself (the quit question answered yes): the scenario
    // ends with that frame, passed when nothing but waits was left, else
    // failed at the first command that could not run.
    void game_quit();

    [[nodiscard]] bool passed() const { return done_ && !failed_; }
    [[nodiscard]] bool failed() const { return failed_; }
    // 0 passed, 1 failed, -1 still running.
    [[nodiscard]] int exit_code() const { return !done_ ? -1 : failed_ ? 1 : 0; }
    // What the scenario did, for the closing report.
    [[nodiscard]] nlohmann::ordered_json summary() const;

private:
    // One frame's worth of work: the input it queues, repeated `frames` times.
    struct Step {
        std::function<void(App&)> act;
        uint64_t frames = 1;
    };

    bool run_command(App& app, const scenario::Command& c);
    bool fail(const scenario::Command& c, const std::string& found);
    std::ostream& out();
    std::ostream& err();

    bool tap(App& app, const scenario::Command& c);
    bool scroll(App& app, const scenario::Command& c);
    bool shown_one(zel::World& w, const scenario::Command& c, NameLookup& found);
    bool pointer(App& app, const scenario::Command& c);
    bool expect_object(App& app, const scenario::Command& c);
    bool expect_profile(const scenario::Command& c);
    bool dump(App& app, const scenario::Command& c);
    bool shot(const scenario::Command& c);
    // The screen point of a script's pixel (top-left origin) and back.
    zel::Vec2 to_screen(App& app, float x, float y) const;

    scenario::Scenario script_;
    ScenarioHost host_;
    int fps_;
    size_t next_ = 0;
    std::vector<Step> steps_;  // the current command's frames, in order
    size_t step_ = 0;
    uint64_t step_frame_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool pointer_down_ = false;
    zel::Vec2 pointer_at_{0, 0};  // engine screen coordinates
    int press_line_ = 0;
    uint64_t frames_ = 0;
    size_t dumped_ = 0;  // bytes of dump lines written
    std::vector<std::string> shots_, skipped_shots_;
};

NameLookup find_by_name(zel::World& w, std::string_view name);
// Where a press on the control lands as a finger's would: its centre, in
// engine screen coordinates, when the topmost interface graphic there is the
// control or inside it. Empty otherwise, with `why` saying what is in the way.
std::optional<zel::Vec2> reachable_centre(zel::World& w, const zel::GameObject* control, std::string* why = nullptr);
// The object's path from its root, names joined by '/'.
std::string object_path(const zel::GameObject* o);
// The object's subtree as dump writes it.
nlohmann::ordered_json dump_object(const zel::GameObject& o, zel::Vec2 screen_size);

}  // namespace app
