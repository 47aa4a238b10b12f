/*
 * Records a run onto a tape, or feeds a stored one back into the game, by following the world's
 * frame hooks. TapeSystem passes the hooks to the one RunTape. A switch to the run scene arms it
 * and saves or restores the clocks, run_started() does the same for the random source, and
 * finish() closes the run with its outcome. In between, sync() opens each frame before anything is
 * noted or handed on. The flags armed_, in_run_ and done_ decide which calls count, and calls
 * outside their phase are ignored.
 */
#include "run/replay/RunTape.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run/MoveAnimation.h"

namespace {

using replay::Event;
using replay::Outcome;
using replay::Stage;

constexpr const char* kRunScene = "MainView";
// Room kept free below the file's limit for the frame in progress (its
// decisions and up to ten line points) and the outcome.
constexpr size_t kReserveBytes = 4096;
constexpr size_t kHeaderBytes = 256;
// One flag byte and three four-byte floats. bytes_ is charged this full size for each frame, since
// the turns are not known yet when sync() adds it.
constexpr size_t kFrameBytesMax = 13;
// Up to five bytes for a 32-bit frame step as a varint, plus the packed byte.
constexpr size_t kNoteBytesMax = 6;

// The length Writer::svar would give v, found without writing: -64 folds to 127 and takes one
// byte, 64 folds to 128 and takes two.
size_t varint_bytes(int64_t v) {
    uint64_t z = (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
    size_t n = 1;
    while (z >= 0x80) {
        z >>= 7;
        ++n;
    }
    return n;
}

// Each profile value a run reads, beside its place in the replay's start.
template <class Start, class User, class F>
void profile_pairs(Start& s, User& u, F&& f) {
    // The skins are not paired here: recording gets them from run_started(), and GiveProfile()
    // sets them by hand.
    f(s.best_score, u.BestScore);
    f(s.lv, u.Lv);
    f(s.lv_exp, u.LvExp);
    f(s.lv_exp_max, u.LvExpMax);
    f(s.gold, u.Gold);
    f(s.sound, u.SoundState);
    f(s.vibration, u.YaoState);
}

class TapeSystem : public zel::System {
public:
    void before_frame(zel::World&) override { RunTape::get().on_before_frame(); }
    void before_update(zel::World&) override { RunTape::get().on_before_update(); }
    void after_update(zel::World&) override { RunTape::get().on_after_update(); }
    void after_fixed_step(zel::World&) override { RunTape::get().on_after_fixed_step(); }
    void after_scene_switch(zel::World& w) override { RunTape::get().on_scene_switch(w); }
};

}  // namespace

RunTape& RunTape::get() {
    static RunTape tape;
    return tape;
}

void RunTape::TakeProfile(const UserInfo& u, replay::Start& s) {
    profile_pairs(s, u, [](auto& to, const auto& from) { to = from; });
}

void RunTape::GiveProfile(const replay::Start& s, UserInfo& u) {
    profile_pairs(s, u, [](const auto& from, auto& to) { to = from; });
    u.RBallInd = s.ball;
    u.RTunnelInd = s.tube;
}

void RunTape::install(zel::World& w) {
    if (!w.system<TapeSystem>()) w.add_system<TapeSystem>();
}

// Stays on across runs: each switch to the run scene starts a fresh tape, and finished is called
// for each tape that is completed. off() comes first because it clears the callback set below.
void RunTape::record(std::string version, Finished finished) {
    off();
    mode_ = Mode::Recording;
    version_ = std::move(version);
    finished_ = std::move(finished);
}

void RunTape::play(replay::Replay r, Dispatch dispatch) {
    off();
    mode_ = Mode::Playing;
    tape_ = std::move(r);
    dispatch_ = std::move(dispatch);
}

void RunTape::off() {
    mode_ = Mode::Off;
    finished_ = nullptr;
    dispatch_ = nullptr;
    tape_ = {};
    armed_ = in_run_ = done_ = closing_ = played_once_ = false;
    view_.reset();
    played_.reset();
    next_note_ = 0;
}

void RunTape::set_ghost(std::shared_ptr<const std::vector<replay::LinePoint>> line, int ball) {
    ghost_ = line && !line->empty() ? std::move(line) : nullptr;
    ghost_ball_ = ball;
}

// Counts from the first frame after the scene switch: with a switch at frame 120, base_frame_ is
// 121 and frame 123 has index 2. -1 means not armed, or still in the switching frame.
int64_t RunTape::frame_index() const {
    if (!armed_) return -1;
    const uint64_t fc = zel::time().frame_count;
    if (fc < base_frame_) return -1;
    return static_cast<int64_t>(fc - base_frame_);
}

void RunTape::on_scene_switch(zel::World& w) {
    if (mode_ == Mode::Off || w.scene_name() != kRunScene) return;
    if (mode_ == Mode::Playing && played_once_) return;  // a replay is one run
    zel::Time& clock = w.clock();
    armed_ = true;
    in_run_ = done_ = false;
    view_.reset();
    stage_ = Stage::BeforeSteps;
    angle_ = 0;
    crash_ = {};
    base_frame_ = clock.frame_count + 1;
    synced_frame_ = clock.frame_count;
    if (mode_ == Mode::Recording) {
        tape_ = {};
        tape_.version = version_;
        replay::Start& s = tape_.start;
        s.time = clock.time;
        s.unscaled_time = clock.unscaled_time;
        s.fixed_time = clock.fixed_time;
        s.frame_count = clock.frame_count;
        s.time_scale = clock.time_scale;
        s.accumulator = w.fixed_accumulator();
        bytes_ = kHeaderBytes + version_.size() + tape_.rules.size();
        return;
    }
    // Playing: the world takes up the clocks the run began with.
    played_once_ = true;
    const replay::Start& s = tape_.start;
    clock.time = s.time;
    clock.unscaled_time = s.unscaled_time;
    clock.fixed_time = s.fixed_time;
    // Moves the frame count, so base_frame_ and synced_frame_ have to be worked out again from the
    // recorded one.
    clock.frame_count = s.frame_count;
    clock.time_scale = s.time_scale;
    w.set_fixed_accumulator(s.accumulator);
    base_frame_ = s.frame_count + 1;
    synced_frame_ = s.frame_count;
    next_note_ = 0;
    played_.reset();
}

// Opens the current frame once, whichever hook or note gets here first; later calls in that frame
// return early. A new frame puts stage_ back to BeforeSteps, and while recording it makes
// frames[index] exist, which note_turn() and note_start_key() rely on.
void RunTape::sync() {
    if (!armed_ || done_) return;
    const zel::Time& clock = zel::time();
    if (clock.frame_count == synced_frame_) return;
    synced_frame_ = clock.frame_count;
    stage_ = Stage::BeforeSteps;
    if (mode_ != Mode::Recording || clock.frame_count < base_frame_) return;
    const auto index = static_cast<size_t>(clock.frame_count - base_frame_);
    while (tape_.frames.size() <= index) {
        replay::FrameInput f;
        f.dt = clock.unscaled_delta_time;
        tape_.frames.push_back(f);
        bytes_ += kFrameBytesMax;
    }
}

// The random state is taken when recording and put back when playing at this same point, so
// numbers drawn earlier while the scene came up do not shift the run.
void RunTape::run_started(MainView& view, int ball, int tube) {
    if (!armed_ || in_run_ || mode_ == Mode::Off) return;
    sync();
    in_run_ = true;
    view_.reset(&view);
    zel::Random& rng = view.world().random();
    replay::Start& s = tape_.start;
    if (mode_ == Mode::Recording) {
        const GameManager& gm = GameManager::Instance();
        s.game_tp = gm.m_gameTp;
        s.ball = ball;
        s.tube = tube;
        TakeProfile(*gm.m_UserInfo, s);
        const zel::Random::State st = rng.state();
        s.seed = st.seed;
        s.rng0 = st.s0;
        s.rng1 = st.s1;
        return;
    }
    rng.set_state({s.seed, s.rng0, s.rng1});
}

std::optional<replay::Replay> RunTape::snapshot() const {
    if (mode_ != Mode::Recording || !in_run_ || done_) return std::nullopt;
    replay::Replay r = tape_;
    r.outcome = outcome_now();
    r.outcome.end = Outcome::End::Closed;
    return r;
}

// Ignores a view other than the one that began the run. After a cut done_ is already set, so the
// tape is not finished a second time.
void RunTape::run_ended(MainView& view) {
    if (!in_run_ || view_.get() != &view) return;
    if (!done_) finish(closing_ ? Outcome::End::Closed : Outcome::End::Left);
    view_.reset();
    in_run_ = armed_ = false;
}

void RunTape::note(Event e, bool ok) {
    if (mode_ != Mode::Recording || !in_run_ || done_) return;
    sync();
    const int64_t index = frame_index();
    if (index < 0) return;
    const bool answered = e == Event::Revive || e == Event::LevelUp;
    // ok is dropped for other events, as read() refuses a file where they carry it.
    tape_.notes.push_back({static_cast<uint32_t>(index), stage_, e, ok && answered});
    bytes_ += kNoteBytesMax;
}

replay::FrameInput RunTape::input() {
    if (mode_ != Mode::Playing) return {};
    sync();
    const int64_t index = frame_index();
    if (index < 0 || static_cast<size_t>(index) >= tape_.frames.size()) return {};
    return tape_.frames[static_cast<size_t>(index)];
}

void RunTape::note_turn(float drag, float keys) {
    if (!in_run_ || done_) return;
    sync();
    // Summed in both modes, since crashes need it. The frame's own values are replaced instead, so
    // the two agree only with one call per frame.
    angle_ += drag + keys;
    if (mode_ != Mode::Recording) return;
    const int64_t index = frame_index();
    if (index < 0) return;
    replay::FrameInput& f = tape_.frames[static_cast<size_t>(index)];
    f.drag = drag;
    f.keys = keys;
}

void RunTape::note_start_key() {
    if (mode_ != Mode::Recording || !in_run_ || done_) return;
    sync();
    if (const int64_t index = frame_index(); index >= 0) tape_.frames[static_cast<size_t>(index)].start_key = true;
}

void RunTape::note_crash() {
    if (!in_run_ || done_) return;
    sync();
    ++crash_.crashes;
    crash_.crash_angle = angle_;
    crash_.crash_frame = frame_index();
    if (MainView* view = view_.get())
        if (zel::GameObject* rig = view->m_ballBgObj.get()) crash_.crash_z = rig->transform().local_position().z;
}

void RunTape::note_won() {
    if (in_run_ && !done_) crash_.won = true;
}

void RunTape::after_run_update() {
    if (!in_run_ || done_) return;
    sync();
    // Decisions noted from here to the end of the frame get this stage.
    stage_ = Stage::AfterRunUpdate;
    if (mode_ == Mode::Playing) dispatch_until(Stage::AfterRunUpdate);
}

void RunTape::on_before_frame() {
    if (!in_run_ || done_) return;
    sync();
    if (mode_ == Mode::Playing) dispatch_until(Stage::BeforeSteps);
}

void RunTape::on_before_update() {
    if (!in_run_ || done_) return;
    sync();
    stage_ = Stage::BeforeUpdate;
    if (mode_ == Mode::Playing) dispatch_until(Stage::BeforeUpdate);
}

void RunTape::on_after_update() {
    if (!in_run_ || done_) return;
    if (mode_ == Mode::Playing) {
        // A frame whose run screen did not update still hands on what it holds.
        dispatch_until(Stage::AfterRunUpdate);
        return;
    }
    // Checked at the end of a frame. bytes_ counts frames and decisions at their largest, so the
    // stop comes early rather than late.
    if (mode_ == Mode::Recording && bytes_ + kReserveBytes > replay::kMaxFileBytes) {
        zel::log::warning("replay: the run is too long to record any further; the replay stops here");
        finish(Outcome::End::Cut);
    }
}

void RunTape::on_after_fixed_step() {
    if (mode_ != Mode::Recording || !in_run_ || done_) return;
    MainView* view = view_.get();
    if (!view) return;
    const MoveAnimation* mover = view->m_ballAni.get();
    zel::GameObject* rig = view->m_ballBgObj.get();
    if (!mover || !rig || !mover->m_isStart) return;
    const replay::LinePoint p{rig->transform().local_position().z, angle_};
    const replay::LinePoint last = tape_.line.empty() ? replay::LinePoint{} : tape_.line.back();
    tape_.line.push_back(p);
    bytes_ += varint_bytes(std::llround(p.z * 1000.0) - std::llround(last.z * 1000.0)) +
              varint_bytes(std::llround(p.angle * 100.0) - std::llround(last.angle * 100.0));
}

// Hands on the decisions due by this stage of the current frame, and those left over from earlier
// frames. At frame 7, BeforeUpdate, a decision for frame 7, BeforeSteps goes out and one for
// AfterRunUpdate waits.
void RunTape::dispatch_until(Stage stage) {
    const int64_t index = frame_index();
    if (index < 0) return;
    while (next_note_ < tape_.notes.size()) {
        const replay::Note n = tape_.notes[next_note_];
        if (n.frame > index || (n.frame == index && n.stage > stage)) break;
        // Moved on before the call, so a nested dispatch does not hand on the same decision again.
        ++next_note_;
        if (dispatch_) dispatch_(n);
        if (mode_ != Mode::Playing || done_) return;
    }
}

// Counts below zero become 0, since read() refuses negative ones. Without a GameManager or a view,
// their fields keep the defaults.
Outcome RunTape::outcome_now() const {
    Outcome o = crash_;
    if (GameManager::Exists()) {
        const GameManager& gm = GameManager::Instance();
        o.points = std::max(0, gm.m_gamePoints);
        o.gems = std::max(0, gm.m_gameScore);
        o.revives = std::max(0, gm.m_restartCount);
    }
    if (const MainView* view = view_.get()) o.segments = view->segmentsPassed();
    return o;
}

void RunTape::finish(Outcome::End end) {
    // Set first, so notes made while finished_ runs are ignored.
    done_ = true;
    Outcome o = outcome_now();
    o.end = end;
    if (mode_ == Mode::Recording) {
        tape_.outcome = o;
        replay::Replay r = std::move(tape_);
        tape_ = {};
        if (finished_) finished_(std::move(r));
        return;
    }
    if (mode_ == Mode::Playing) played_ = o;
}

replay::Outcome RunTape::played_outcome() const {
    if (played_) return *played_;
    replay::Outcome o = outcome_now();
    o.end = Outcome::End::Closed;  // the run is still up
    return o;
}
