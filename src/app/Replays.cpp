/*
 * Keeps finished runs on disk and plays recorded ones back through the live game. A finished run
 * enters through keep(), which serialises it once and hands the bytes to write(); load_best()
 * fills the same best_ from disk. In playback a ReplayDriver feeds the recorded frame times to
 * App::frame, and dispatch_replay_note() turns recorded decisions into calls on the run's views.
 * run_replay_headless() ties this together: take the lock, start the app, step until done, then
 * report the recorded and played outcomes as JSON.
 */
#include "app/Replays.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>

#include "app/App.h"
#include "app/HostLog.h"
#include "app/version.h"
#include "engine/text/Texts.h"
#include "platform/log.h"
#include "platform/ui/immediate_gui.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run/replay/RunTape.h"
#include "screens/FailView.h"
#include "screens/PauseView.h"
#include "screens/WinView.h"

namespace app {

// ---------------------------------------------------------------------------
// The kept files

void ReplayStore::load_best(std::string_view version) {
    // Cleared first, so each early return below leaves no best run and the next endless run kept
    // becomes the best, whatever its score.
    best_.reset();
    const std::filesystem::path path = dir_ / kBestReplay;
    std::error_code ec;
    // With an error_code a missing file simply gives false, so a first start ends here without a
    // warning.
    if (!std::filesystem::is_regular_file(path, ec)) return;
    replay::ReadResult read = replay::read_file(path.string(), version);
    if (!read.replay) {
        zel::log::warning("replays: the best run kept is left aside (" + read.error + ")");
        return;
    }
    const replay::Replay& r = *read.replay;
    // Only an endless run (game_tp 0) can be the best; a level's recording found under this name
    // is not used.
    if (r.start.game_tp != 0) return;
    // The line is copied into a shared constant vector, so whoever holds the pointer keeps a whole
    // line after keep() puts a new best in place.
    best_ = Best{r.start, r.outcome.points, r.outcome.segments, r.start.ball,
                 std::make_shared<const std::vector<replay::LinePoint>>(r.line)};
}

// A failure at any step leaves the file kept before as it was, since the target is touched only by
// the final rename. create_directories is not checked by itself: without the directory the open
// fails and logs the reason.
bool ReplayStore::write(const std::string& name, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const std::filesystem::path target = dir_ / name;
    const std::filesystem::path temp = dir_ / (name + ".new");
    // A fresh file of our own: whatever lay at the temporary name (a link
    // above all) goes first, and the open refuses to follow one.
    std::filesystem::remove(temp, ec);
    // O_EXCL makes the open fail if something has appeared at the name since the remove, instead
    // of writing into it.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        zel::log::warning("replays: cannot write " + temp.string() + ": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    bool ok = true;
    // ::write may take less than it is given: of 100 bytes a first call may take 60, and the next
    // is then offered the last 40. A call interrupted by a signal is repeated; a return of 0 ends
    // the loop as a failure, since done would not move.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Taken before close(), which can change errno.
    const std::string why = ok ? "" : std::strerror(errno);
    if (::close(fd) != 0 && ok) ok = false;
    // Both names lie in dir_, so the rename stays in one directory and swaps the file in one step.
    if (ok) std::filesystem::rename(temp, target, ec);
    if (!ok || ec) {
        zel::log::warning("replays: cannot keep " + target.string() + ": " + (ec ? ec.message() : why));
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// The two files are written independently: if the last run cannot be written, the best is still
// tried, and the result is false if either fails.
bool ReplayStore::keep(const replay::Replay& r) {
    const std::string bytes = replay::write(r);
    bool ok = write(kLastReplay, bytes);
    const replay::Outcome& o = r.outcome;
    // With a best of 100 points over 9 segments, 100 over 10 wins and 100 over 9 does not, unless
    // both have the same start: then the newer snapshot replaces the older whatever its score.
    const bool better = !best_ || o.points > best_->points || (o.points == best_->points && o.segments > best_->segments) ||
                        best_->start == r.start;
    if (r.start.game_tp == 0 && better) {
        if (write(kBestReplay, bytes)) {
            // best_ changes only once the file is written, so the best in memory does not run
            // ahead of the one on disk.
            best_ = Best{r.start, o.points, o.segments, r.start.ball,
                         std::make_shared<const std::vector<replay::LinePoint>>(r.line)};
            zel::log::info("replays: a new best endless run (" + std::to_string(o.points) + " points) is kept");
        } else {
            ok = false;
        }
    }
    return ok;
}

// ---------------------------------------------------------------------------
// Playing

void dispatch_replay_note(const replay::Note& n) {
    using replay::Event;
    // A note that finds no game, or lacks the view it needs, is dropped and playback goes on; only
    // a missing run screen is logged.
    if (!GameManager::Exists()) return;
    auto* view = dynamic_cast<MainView*>(GameManager::Instance().m_MainView.get());
    if (!view) {
        zel::log::warning(std::string("replay: no run screen for the recorded ") + replay::event_name(n.event));
        return;
    }
    zel::GameObject* failObj = view->m_faileView.get();
    zel::GameObject* winObj = view->m_winView.get();
    FailView* fail = failObj ? failObj->get_component<FailView>() : nullptr;
    WinView* win = winObj ? winObj->get_component<WinView>() : nullptr;
    PauseView* pause = view->game_object()->get_component<PauseView>();
    switch (n.event) {
        case Event::StartTouch: view->clickStartGame(); return;
        case Event::Pause: if (pause) pause->pauseGame(); return;
        case Event::Resume: if (pause) pause->clickResume(); return;
        case Event::PauseHome: if (pause) pause->clickHome(); return;
        // Revive and LevelUp carry a recorded result, n.ok, which is passed straight to the result
        // handler, so no ad has to be shown again.
        case Event::Revive: if (fail) fail->onReviveResult(n.ok); return;
        case Event::LevelUp: if (fail) fail->onLevelUpResult(n.ok); return;
        case Event::FailHome: if (fail) fail->clickHome(); return;
        case Event::Wheel: if (fail) fail->clickZhuanPan(); return;
        case Event::Spin: if (win) win->clickZhuan(); return;
        case Event::Double: if (win) win->clickDblGet(); return;
        case Event::WheelHome: if (win) win->clickHome(); return;
    }
}

// Values are compared exactly, crash position and angle included, so playback has to repeat the
// run's arithmetic without drift. The end field is reported by outcome_json() but takes no part
// here.
bool same_outcome(const replay::Outcome& a, const replay::Outcome& b) {
    return a.points == b.points && a.gems == b.gems && a.revives == b.revives && a.segments == b.segments &&
           a.crashes == b.crashes && a.won == b.won && a.crash_frame == b.crash_frame &&
           a.crash_z == b.crash_z && a.crash_angle == b.crash_angle;
}

nlohmann::ordered_json outcome_json(const replay::Outcome& o) {
    nlohmann::ordered_json j;
    j["end"] = replay::end_name(o.end);
    j["points"] = o.points;
    j["gems"] = o.gems;
    j["revives"] = o.revives;
    j["segments"] = o.segments;
    j["crashes"] = o.crashes;
    j["won"] = o.won;
    // A negative crash_frame means no crash; the key is then null, so readers find it in every
    // report.
    if (o.crash_frame >= 0) {
        j["crash"] = {{"frame", o.crash_frame}, {"z", o.crash_z}, {"angle", o.crash_angle}};
    } else {
        j["crash"] = nullptr;
    }
    return j;
}

namespace {
// What a replay holds, in the report's order; frames_played < 0 leaves the
// frames played out.
nlohmann::ordered_json describe(const std::string& file, const replay::Replay& r, int64_t frames_played) {
    nlohmann::ordered_json j;
    j["replay"] = file;
    j["version"] = r.version;
    j["game"] = r.start.game_tp == 0 ? std::string("endless") : "level " + std::to_string(r.start.game_tp);
    if (frames_played >= 0) j["frames"] = frames_played;
    j["recordedFrames"] = r.frames.size();
    double seconds = 0;
    for (const replay::FrameInput& f : r.frames) seconds += f.dt;
    // Rounded to milliseconds: a sum of 1.23456 becomes 1235 / 1000 = 1.235.
    j["seconds"] = std::round(seconds * 1000.0) / 1000.0;
    j["recorded"] = outcome_json(r.outcome);
    return j;
}
}  // namespace

nlohmann::ordered_json replay_report(const std::string& file, const replay::Replay& r, const replay::Outcome& played,
                                     size_t frames_played) {
    nlohmann::ordered_json j = describe(file, r, static_cast<int64_t>(frames_played));
    j["played"] = outcome_json(played);
    j["matches"] = same_outcome(r.outcome, played);
    return j;
}

nlohmann::ordered_json replay_summary(const std::string& file) {
    replay::ReadResult read = replay::read_file(file, kVersion);
    // nlohmann::json reads a list of pairs that each begin with a string as an object, so this is
    // {"replay": ..., "error": ...}.
    if (!read.replay) return {{"replay", file}, {"error", read.error}};
    return describe(file, *read.replay, -1);
}

// Empty both when no replay was asked for and when it was refused; options.replay tells the two
// apart.
std::optional<replay::Replay> load_replay(const Options& options) {
    if (!options.replay) return std::nullopt;
    replay::ReadResult read = replay::read_file(*options.replay, kVersion);
    if (!read.replay) {
        std::cerr << "zelvrin: " << *options.replay << ": " << read.error << "\n";
        return std::nullopt;
    }
    return std::move(read.replay);
}

// Not done until the scene is up, so even a recording without frames gets its first step.
bool ReplayDriver::done() const { return up_ && (next_ >= r_.frames.size() || RunTape::get().playback_over()); }

void ReplayDriver::step(App& app) {
    // The first step runs a frame of zero seconds and uses up no recorded frame: played() and
    // seconds_played() stay at 0.
    if (!up_) {
        up_ = true;
        app.frame(0);
        return;
    }
    if (done()) return;
    const float dt = r_.frames[next_++].dt;
    seconds_ += dt;
    app.frame(dt);
}

int ReplayDriver::play_due(App& app, double real_seconds) {
    constexpr int kMostFramesPerDraw = 64;
    constexpr double kMostOwed = 0.5;
    int played = 0;
    if (paused || done()) return 0;
    // The debt is capped so that a long stall is not followed by a burst of catching up. At speed
    // 4 a draw of 1/60 s adds 4/60 s, about four frames recorded at 60 fps.
    owed_ = std::min(kMostOwed, owed_ + real_seconds * speed);
    // done() is asked first because next_dt() is 0 past the last frame. Frames of zero seconds
    // never lower the debt, so the count limit is what ends a long row of them.
    while (!done() && played < kMostFramesPerDraw && owed_ >= next_dt()) {
        owed_ -= next_dt();
        step(app);
        ++played;
    }
    return played;
}

void show_replay_label(App& app, const ReplayDriver& driver, float screen_w, float screen_h, bool framed,
                       const ReplayControls& controls, float scale) {
    zel::World& w = app.world();
    // Labels last one frame of the world; with none played, this draw's are ours alone.
    if (!framed) zel::immediate_gui(w).before_frame(w);
    std::string text = text::Get(text::T::ReplayTitle);
    if (driver.speed != 1) text += "  x" + std::to_string(driver.speed);
    if (driver.done()) text += "  - " + text::Format(text::T::ReplayOver, {controls.leave});
    else if (driver.paused) text += "  - " + text::Format(text::T::ReplayPaused, {controls.resume});
    // Recorded seconds, cut to whole ones: 125.8 shows as 2:05.
    const int total = static_cast<int>(driver.seconds_played());
    text += "\n" + std::to_string(total / 60) + ":" + (total % 60 < 10 ? "0" : "") + std::to_string(total % 60) +
            "   " + controls.line;
    // Smaller on a narrow screen, so the controls' line fits.
    zel::GuiStyle style;
    style.font_size = static_cast<int>(std::lround((screen_w < 720 * scale ? 14 : 20) * scale));
    style.bold = true;
    // Room for the label's two lines: a 20 pixel font gives 52 pixels, measured up from the bottom
    // edge.
    const float tall = 2.6f * static_cast<float>(style.font_size);
    zel::gui_label(w, {10 * scale, screen_h - tall, screen_w, tall}, text, style);
}

int run_replay_headless(const Options& options, const replay::Replay& r) {
    // Only the log is written, but that is the running game's when it is up.
    const auto dir = use_data_dir(options);
    // Declared before the log and the app, so it is destroyed after both.
    const auto lock = lock_data_dir(dir);
    if (!lock) return kExitRunning;
    HostLog log(dir, options.verbose);
    App app(options);
    app.use_replay(r);
    if (!app.start()) return 1;
    ReplayDriver driver(app.replay());
    // Negative means no limit; the default of 10 headless seconds does not apply to a replay.
    const double limit = options.seconds_given ? options.seconds : -1;
    driver.step(app);
    while (!driver.done() && (limit < 0 || driver.seconds_played() < limit)) driver.step(app);
    // The outcome and the report are taken while the game is still up, before shutdown().
    const replay::Outcome played = RunTape::get().played_outcome();
    nlohmann::ordered_json report = replay_report(*options.replay, app.replay(), played, driver.played());
    app.shutdown();
    std::cout << report.dump() << std::endl;
    if (!driver.done()) return 0;  // stopped early on purpose: nothing to compare yet
    if (!report["matches"].get<bool>()) {
        std::cerr << "zelvrin: the replay did not play as it was recorded (see \"recorded\" and \"played\")\n";
        return 1;
    }
    return 0;
}

}  // namespace app
