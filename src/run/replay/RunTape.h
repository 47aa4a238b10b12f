#pragma once
// The tape every run is recorded on, and a replay played from. One per
// process, like the run itself; the host chooses what it does:
//
// - record(): each run the scene "MainView" brings is recorded, from the
//   frame the scene comes up to the frame it goes (or the game ends, or the
//   file would grow past its limit), and handed to the host when it ends.
// - play(): the next run scene plays the replay's run: the clocks, the
//   accumulator and the random source are put back as they were, the run
//   screen takes its turns from the tape instead of the hand, and the
//   decisions are handed back, each at the same frame and the same place in
//   its frame, to the host's dispatch (which presses what the player pressed).
//
// What is noted, and where (see ReplayFile.h for why frames, not steps):
// the run screen notes its turns and a level's start; the pause, the fail
// panel and the wheel note the player's decisions and the videos' answers
// as they take effect. The tape's frame hooks (install()) mark the places in
// the frame: before the fixed steps, before the updates, after the run
// screen's update.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "run/replay/ReplayFile.h"

namespace zel {
class World;
}
class MainView;
class UserInfo;

class RunTape {
public:
    enum class Mode { Off, Recording, Playing };
    using Finished = std::function<void(replay::Replay&&)>;
    using Dispatch = std::function<void(const replay::Note&)>;

    static RunTape& get();

    // The profile values a run reads, taken into a replay's start and given
    // back to the profile a replay plays over (the skins apart: the start
    // holds them as drawn).
    static void TakeProfile(const UserInfo& u, replay::Start& s);
    static void GiveProfile(const replay::Start& s, UserInfo& u);

    // Adds the frame hooks to w; once per world, before its first frame.
    static void install(zel::World& w);

    void record(std::string version, Finished finished);
    void play(replay::Replay r, Dispatch dispatch);
    // Stops whatever it does; a run being recorded is dropped.
    void off();
    [[nodiscard]] Mode mode() const { return mode_; }
    [[nodiscard]] bool playing() const { return mode_ == Mode::Playing; }
    [[nodiscard]] bool recording() const { return mode_ == Mode::Recording; }

    // The host is shutting the game down: the run up now ends as "closed".
    void closing() { closing_ = true; }
    // The run being recorded as it stands, ended as "closed" (the game goes
    // to the background, where it may be killed unasked); none outside a run.
    [[nodiscard]] std::optional<replay::Replay> snapshot() const;

    // The best run's line, for the ghost of the endless run; empty for none.
    void set_ghost(std::shared_ptr<const std::vector<replay::LinePoint>> line, int ball);
    [[nodiscard]] const std::shared_ptr<const std::vector<replay::LinePoint>>& ghost_line() const { return ghost_; }
    [[nodiscard]] int ghost_ball() const { return ghost_ball_; }

    // --- What the run code calls --------------------------------------
    // MainView::start, once the skins are drawn and before anything else
    // draws: the run's start is taken (recording) or put back (playing).
    void run_started(MainView& view, int ball, int tube);
    // MainView::on_destroy: the run is over.
    void run_ended(MainView& view);
    // A decision that reached the run now.
    void note(replay::Event e, bool ok = false);
    // The run screen's input of this frame as recorded (playing only).
    [[nodiscard]] replay::FrameInput input();
    // The run screen's turns of this frame, and a level started by a key.
    void note_turn(float drag, float keys);
    void note_start_key();
    void note_crash();
    void note_won();
    // The end of the run screen's update.
    void after_run_update();

    // --- Playing -------------------------------------------------------
    [[nodiscard]] const replay::Replay& replay() const { return tape_; }
    // The replay's run has ended (the player left it): nothing more to play.
    [[nodiscard]] bool playback_over() const { return mode_ == Mode::Playing && played_.has_value(); }
    // What the replay has come to so far (its outcome once the run ended).
    [[nodiscard]] replay::Outcome played_outcome() const;

    // The frame hooks.
    void on_scene_switch(zel::World& w);
    void on_before_frame();
    void on_before_update();
    void on_after_update();
    void on_after_fixed_step();

private:
    RunTape() = default;
    // The frame now running, as an index into the run's frames (-1 outside a run).
    int64_t frame_index() const;
    void sync();
    void dispatch_until(replay::Stage stage);
    [[nodiscard]] replay::Outcome outcome_now() const;
    void cut();
    void finish(replay::Outcome::End end);

    Mode mode_ = Mode::Off;
    std::string version_;
    Finished finished_;
    Dispatch dispatch_;
    replay::Replay tape_;
    bool armed_ = false;     // a run scene came up; its run is on the tape
    bool in_run_ = false;    // the run screen started
    bool done_ = false;      // the run ended (or was cut)
    bool closing_ = false;
    bool played_once_ = false;
    uint64_t base_frame_ = 0;  // the world's frame count of the run's frame 0
    uint64_t synced_frame_ = 0;
    replay::Stage stage_ = replay::Stage::BeforeSteps;
    size_t next_note_ = 0;
    size_t bytes_ = 0;       // the file so far, near enough to keep it under the limit
    float angle_ = 0;        // the rig's turn so far
    zel::Ref<MainView> view_;
    std::optional<replay::Outcome> played_;
    replay::Outcome crash_;  // crash point and counts, filled as they happen
    std::shared_ptr<const std::vector<replay::LinePoint>> ghost_;
    int ghost_ball_ = 1;
};
