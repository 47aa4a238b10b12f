#pragma once
// The application: one world, the content, the saves, and the shutdown a
// phone app goes through (components disabled and destroyed, so the saves
// made on switch-off happen).
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "app/Options.h"
#include "app/Replays.h"
#include "app/Scenario.h"
#include "platform/folder_lock.h"
#include "platform/world.h"

namespace app {

// The first scene the engine opens.
inline constexpr const char* kLoadScene = "LoadScene";
// The one the loading screen hands over to.
inline constexpr const char* kMenuScene = "MainMenuView";

// The game in progress as the host saw it frame by frame: kept after the
// run screen is gone, for the report and the level check.
struct RunRecord {
    int game_tp = -1;
    bool started = false;  // the ball has moved
    bool running = false;
    bool ended = false;    // won, or crashed with no revive yet
    bool won = false;
    int segments = 0;      // segment lengths the ball has passed
    float speed = 0;       // the rig's forward speed, units per second (it only rises)
    double start_time = -1, end_time = -1;  // game time
    [[nodiscard]] double seconds() const {
        return start_time < 0 ? 0.0 : (end_time >= start_time ? end_time : last_time) - start_time;
    }
    double last_time = 0;
};

class App {
public:
    explicit App(Options options);
    ~App();

    // Data dir, its lock, store, content, world, first scene. False when the
    // data dir cannot be used or another game holds it (the reason is logged).
    bool start();
    void frame(float dt);
    // Disables and destroys every component, then drops the managers.
    void shutdown();
    // Saves what of the profile is not on disk yet, once the game manager
    // exists: the host calls it when the game goes to the background, where
    // the system may kill it, and when its display goes away.
    void save_progress();
    // The host ends the session because of this signal (StopSignals); the
    // report names it.
    void stopped_by(int sig);

    zel::World& world() { return *world_; }
    const Options& options() const { return options_; }
    uint64_t frames() const { return frames_; }
    const RunRecord& run_record() const { return record_; }
    // The bot that plays (--autoplay); null otherwise.
    Bot* bot() { return bot_.get(); }
    // Lets a bot with these options play from the next frame on, in place
    // of the one --autoplay brought, if any.
    Bot& use_bot(const BotOptions& options);

    // Before start(): the game plays this replay's run (see Replays.h)
    // instead of recording the player's.
    void use_replay(replay::Replay r) { replay_ = std::move(r); }
    [[nodiscard]] const replay::Replay& replay() const { return *replay_; }
    [[nodiscard]] bool replaying() const { return replay_.has_value(); }
    // Where the runs are kept (null while replaying), and how many replay
    // files have been written this session (a host that syncs its storage
    // looks at it).
    [[nodiscard]] ReplayStore* replays() { return store_.get(); }
    [[nodiscard]] uint64_t replays_written() const { return replays_written_; }

    // The closing line of a headless run.
    nlohmann::ordered_json report() const;
    // After shutdown: false when the last save of the session could not
    // reach disk, so progress made in it is lost.
    [[nodiscard]] bool progress_saved() const { return progress_saved_; }

private:
    void watch_run();
    void start_replay();

    Options options_;
    std::shared_ptr<zel::FolderLock> lock_;  // held from the store's load to the last save
    std::unique_ptr<zel::World> world_;
    std::unique_ptr<Bot> bot_;
    RunRecord record_;
    zel::Ref<zel::Component> watched_;  // the run screen the record belongs to
    uint64_t frames_ = 0;
    std::optional<replay::Replay> replay_;
    std::unique_ptr<ReplayStore> store_;
    uint64_t replays_written_ = 0;
    int stop_signal_ = 0;
    bool started_ = false;
    bool progress_saved_ = true;
};

// Exit code of a headless run whose progress could not be saved.
inline constexpr int kExitUnsaved = 3;
// Exit code of a start refused because another game holds the data folder.
inline constexpr int kExitRunning = 4;

// Takes the data folder for this process before anything there is touched
// (the log is rotated at start). Null, with the message printed on standard
// error, when another game holds it; the hosts then exit with kExitRunning.
std::shared_ptr<zel::FolderLock> lock_data_dir(const std::filesystem::path& dir);

// Points the saves at --data-dir (else the default folder) and returns it.
std::filesystem::path use_data_dir(const Options& options);

// zelvrin --headless: runs seconds * fps frames of 1/fps game seconds each
// (fewer when SIGHUP, SIGINT or SIGTERM comes first), shuts down and prints
// the report. Returns the exit code: 0, or
// kExitUnsaved when the last save failed (the report says "saved": false). With
// --validate-levels it runs validate_levels instead; with a script, the
// script's frames (run_script).
int run_headless(const Options& options, const scenario::Scenario* script = nullptr);

class ScenarioRunner;

// The end of a headless or window session, the same for both hosts: the
// report is taken while the game is still up, the game is shut down (so the
// switch-off saves happen), and the report goes to stdout with the script's
// summary, when there is one, and whether the progress reached disk. A
// failed script prints nothing more (its faults are out already). Returns the
// exit code: the script's, else kExitUnsaved when the last save failed, else 0.
int finish_session(App& app, const ScenarioRunner* runner);

// Reads and parses --script before anything starts. Empty, with the faults
// printed, when the script cannot be run (the program then exits 2).
std::optional<scenario::Scenario> load_script(const Options& options);

// zelvrin --validate-levels: the bot plays each of the 50 levels in a fresh
// game (a new app over an empty data folder), one line per level on
// standard output. Returns 0 when every level was won, 1 otherwise.
int validate_levels(const Options& options);

}  // namespace app
