#pragma once
// Replays as the app keeps and plays them.
//
// Every run is recorded (run/replay/RunTape.h). When one ends, it is kept
// in <data dir>/replays/ as last.zrp; an endless run that beats the best one
// kept (more points, or as many over more segments) is kept as best.zrp too,
// and its line is the ghost of the next endless runs. Nothing else is kept:
// two files, each under replay::kMaxFileBytes, each written whole to a
// fresh file and renamed over the old one.
//
// zelvrin --replay FILE plays one: a fresh profile in memory takes the
// recorded values (nothing reaches the saves), ads stay offline, and the
// recorded decisions are pressed where the player pressed them.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "run/replay/ReplayFile.h"

namespace app {

class App;

inline constexpr const char* kLastReplay = "last.zrp";
inline constexpr const char* kBestReplay = "best.zrp";

class ReplayStore {
public:
    struct Best {
        replay::Start start;  // which run it is
        int32_t points = 0, segments = 0;
        int ball = 1;
        std::shared_ptr<const std::vector<replay::LinePoint>> line;
    };

    explicit ReplayStore(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // Reads the best run kept, if any (one from another version, or damaged,
    // counts as none and is replaced by the next endless run).
    void load_best(std::string_view version);
    [[nodiscard]] const std::optional<Best>& best() const { return best_; }

    // Keeps r as the last run, and as the best when it is one (or when the
    // best is an earlier snapshot of the same run). False (logged) when a
    // file could not be written.
    bool keep(const replay::Replay& r);
    [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }

private:
    bool write(const std::string& name, const std::string& bytes);

    std::filesystem::path dir_;
    std::optional<Best> best_;
};

// Presses what the recorded player pressed, on the run scene now up.
void dispatch_replay_note(const replay::Note& n);

// The recorded outcome and the played one, side by side, and whether the
// replay reached the same points, gems, revives, segments, crashes, result
// and crash point.
[[nodiscard]] bool same_outcome(const replay::Outcome& recorded, const replay::Outcome& played);
[[nodiscard]] nlohmann::ordered_json outcome_json(const replay::Outcome& o);
[[nodiscard]] nlohmann::ordered_json replay_report(const std::string& file, const replay::Replay& r,
                                                   const replay::Outcome& played, size_t frames_played);

// What the file holds (version, game, frames, seconds, recorded outcome),
// or {"replay", "error"} when this build cannot play it.
[[nodiscard]] nlohmann::ordered_json replay_summary(const std::string& file);

// Reads --replay FILE; empty, with the reason printed, when it is refused.
std::optional<replay::Replay> load_replay(const Options& options);

// zelvrin --replay FILE --headless: plays every frame as fast as it can and
// prints the report. 0 when the replay reached the recorded outcome, 1 when
// it did not (or the game could not start).
int run_replay_headless(const Options& options, const replay::Replay& r);

// Drives a replay frame by frame for a host: the first frame brings the
// run scene up; each later one is a recorded frame with its own seconds.
class ReplayDriver {
public:
    explicit ReplayDriver(const replay::Replay& r) : r_(r) {}
    // Every frame played, or the run left before its frames ran out (only a
    // made-up file does that).
    [[nodiscard]] bool done() const;
    [[nodiscard]] float next_dt() const { return next_ < r_.frames.size() ? r_.frames[next_].dt : 0.0f; }
    [[nodiscard]] size_t played() const { return next_; }
    [[nodiscard]] double seconds_played() const { return seconds_; }
    // Plays the next frame (the scene's coming up, the first time).
    void step(App& app);
    // At its own pace: plays the recorded frames that real_seconds of the
    // display (times speed) cover, so the run moves as it did, only drawn at
    // the display's rate. Returns the frames played.
    int play_due(App& app, double real_seconds);

    // The replay's own controls, as a host's keys or taps set them.
    bool paused = false;
    int speed = 1;

private:
    const replay::Replay& r_;
    size_t next_ = 0;
    bool up_ = false;
    double seconds_ = 0;
    double owed_ = 0;  // recorded seconds due and not yet played
};

// The label a host shows over a replay (bottom left, over the band the ads
// would take; a replay shows none): REPLAY, the speed, paused or over, the
// time played, and the host's own words for its controls. framed: frames
// were played this draw (else the label is this draw's alone).
struct ReplayControls {
    std::string line;     // e.g. "Space pause  1 2 4 speed  Esc close", in the player's language
    std::string resume;   // after "paused", how to go on
    std::string leave;    // after "over", how to leave
};
// scale: screen pixels to a point (a phone's pixel ratio).
void show_replay_label(App& app, const ReplayDriver& driver, float screen_w, float screen_h, bool framed,
                       const ReplayControls& controls, float scale = 1);

}  // namespace app
