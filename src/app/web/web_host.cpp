#include "app/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsSetup.h"
#include "ads/standins/HostActivity.h"
#include "app/App.h"
#include "app/HostLog.h"
#include "app/Replays.h"
#include "app/ScenarioRunner.h"
#include "app/version.h"
#include "app/web/web_input.h"
#include "content/sounds/Sounds.h"
#include "effects/ShowFPS.h"
#include "engine/EventsMgr.h"
#include "engine/text/Texts.h"
#include "platform/clipboard.h"
#include "platform/log.h"
#include "platform/mixer.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/scene_resolution.h"
#include "platform/ui/text.h"
#include "content/scenes/RunSceneNames.h"
#include "progress/SaveDataManager.h"
#include "run/MainView.h"
#include "run/replay/RunTape.h"
#include "screens/PauseView.h"

// The page's side (zelvrin_web.js).
extern "C" {
void zelvrin_web_mount_storage(const char* dir);
int zelvrin_web_store_file(const char* path);
void zelvrin_web_store_extra(const char* path);
void zelvrin_web_persist_storage();
int zelvrin_web_start_audio();
int zelvrin_web_audio_wanted(int lead_ms);
void zelvrin_web_audio_send(const float* frames, int count);
void zelvrin_web_pause_audio(int paused);
void zelvrin_web_watch_back();
void zelvrin_web_watch_pagehide();
char* zelvrin_web_replay_wanted();
void zelvrin_web_leave_replay();
void zelvrin_web_watch_context();
void zelvrin_web_share(const char* text, int n);
int zelvrin_web_vibrate(const int32_t* pattern, int count);
void zelvrin_web_status(const char* what);
char* zelvrin_web_languages();
void glClearDepthf(float depth);
}

namespace app::web {
std::string options_data_dir();

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr float kLongestFrame = 0.1f;  // a stalled tab must not fling the ball through the track

// Sound queued ahead of the worklet's playing: more than the longest a busy
// main thread has lately held up the frames (which feed it), so its blocks
// never run dry; a quick device keeps the least.
constexpr double kAudioLeadMinMs = 120, kAudioLeadMaxMs = 500, kAudioLeadMarginMs = 80;
// How fast a long gap between frames is forgotten (halves every 2 s).
constexpr double kGapHalfLifeMs = 2000;
constexpr const char* kNoStorage = "this browser keeps no storage for it";
// The device pixels a page's scene starts with before its frames are timed:
// about a laptop page's at ratio 1, so such a page draws every pixel from
// the start, and a phone at ratio 3 starts at a bit over half its width.
constexpr double kSceneStartPixels = 1.0e6;
// The canvas holds at most this many pixels per CSS pixel; the browser
// stretches it over a denser screen. A phone at ratio 3 would otherwise
// shade 2.25 times the pixels of ratio 2 in every pass over the whole
// screen (the scene's stretch, the interface, the page's compositing),
// which alone cost more than a frame at 60 Hz; at 2 the interface is
// still sharp at a phone's distance. The game's screen stays the device's
// pixels, so layouts and swipes are as on the phone.
constexpr double kMostDrawnRatio = 2.0;
// The music's level is worked out this much music a frame (a third of a
// second; the whole takes about two seconds of frames), as the page has no
// thread to do it aside and the first frame would wait for all of it.
constexpr size_t kMusicLevelSliceFrames = 16384;

// Error and scene messages carry their detail after a colon; the other messages are a bare word.
void status(const std::string& what) { zelvrin_web_status(what.c_str()); }

// The page's own notices (a lost picture, the reload button) in the game's
// language: handed over at the start and at each change of language.
void sendPageWords(const std::any& = {}) {
    const nlohmann::json words = {
        {"lost", text::Get(text::T::PagePictureLost)},     {"notBack", text::Get(text::T::PagePictureNotBack)},
        {"failed", text::Get(text::T::PagePictureFailed)}, {"reload", text::Get(text::T::PageReload)},
        {"stopped", text::Get(text::T::PageStopped)},      {"watch", text::Get(text::T::PageWatchLastRun)},
        {"leave", text::Get(text::T::PageBackToGame)},     {"refused", text::Get(text::T::PageReplayRefused)},
    };
    status("words:" + words.dump());
}

// The page's side of the activity: vibrations go to navigator.vibrate (the
// game asks only while its vibration setting is on), and the quit question
// is never put: a page cannot close itself, and the browser's own back or
// close leaves it, so the back key on the menu stays there.
class WebActivity : public HostActivity {
public:
    void vibrate(const std::vector<int64_t>& pattern, int) override {
        std::vector<int32_t> ms;
        for (int64_t v : pattern) ms.push_back(static_cast<int32_t>(std::clamp<int64_t>(v, 0, 10000)));
        if (!ms.empty()) zelvrin_web_vibrate(ms.data(), static_cast<int>(ms.size()));
        ++vibrations_;
    }
    void ask_quit(std::function<void(bool)> answer) override { answer(false); }
    void quit() override {}
    [[nodiscard]] int vibrations() const { return vibrations_; }

private:
    int vibrations_ = 0;
};

class WebHost {
public:
    explicit WebHost(Options o) : options_(std::move(o)) {}

    bool open();
    void frame();
    void storage_ready(int state, const std::string& reason);
    void stored(int n, bool ok, const std::string& reason);
    void audio_started(int rate, bool worklet);
    float* fill_audio(int frames, int rate);
    void back();
    void hidden(bool hidden);
    void context(bool restored);
    void shared(int n, int how);
    std::string locate(const std::string& name);
    std::string shown(const std::string& name);
    std::string frame_stats(bool reset);

private:
    bool start_game();
    bool start_renderer();
    void watch_events();
    void fit_canvas();
    void steer();
    void read_gamepads();
    void feed_audio(float dt);
    void sync_if_saved();
    void release_everything();
    void first_gesture();
    void pause_run();
    void fit_scene(double frame_ms);

    bool on_touch(int type, const EmscriptenTouchEvent& e);
    bool on_mouse(int type, const EmscriptenMouseEvent& e);
    bool on_wheel(const EmscriptenWheelEvent& e);
    bool on_key(int type, const EmscriptenKeyboardEvent& e);

    Options options_;
    std::unique_ptr<HostLog> log_;
    std::unique_ptr<zel::render::Renderer> renderer_;
    std::unique_ptr<App> app_;
    std::shared_ptr<WebActivity> activity_ = std::make_shared<WebActivity>();
    zel::MixerAudioOutput* mixer_ = nullptr;
    bool audio_running_ = false;
    bool audio_worklet_ = false;
    int audio_rate_ = 48000;
    double last_feed_ms_ = 0, worst_gap_ms_ = 0;
    std::vector<float> audio_block_;
    bool running_ = false;
    bool drawn_ = false;
    bool hidden_ = false;
    bool context_lost_ = false;
    double last_ms_ = 0;
    // The game's screen is the canvas's device pixels, as a phone's screen
    // is: a drag turns the ball by the pixels it crosses.
    zel::Vec2 screen_{1, 1};
    double ratio_ = 1;  // device pixels per CSS pixel
    // The canvas's pixels, at most kMostDrawnRatio per CSS pixel.
    int drawable_w_ = 0, drawable_h_ = 0;
    // The scene's share of the device pixels, for the screen it was made for.
    std::optional<zel::render::SceneResolution> resolution_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl_ = 0;
    TouchIds touches_;
    bool mouse_down_ = false;
    zel::Vec2 last_mouse_{0, 0};
    zel::Vec2 last_pointer_{0, 0};
    GamepadState pads_;
    // The saves' lasting copy: 1 IndexedDB, 0 none, 2 refused; the number of
    // the newest write handed to it.
    int storage_ = 1;
    int last_store_ = 0;
    int stores_done_ = 0, stores_failed_ = 0;
    int share_n_ = 0;
    std::function<void(zel::Handed)> share_done_;
    std::string scene_;
    // The host's own share of each frame (game, drawing, mixing), and the
    // spacing of the browser's frames, since the last reset.
    double work_ms_ = 0, worst_ms_ = 0, stats_since_ms_ = 0;
    uint64_t stats_frames_ = 0;
    // The saved file as last synced: a rename gives a new inode.
    ino_t saved_ino_ = 0;
    time_t saved_mtime_ = 0;
    off_t saved_size_ = -1;
    uint64_t replays_synced_ = 0;  // the app's replay files, as last synced
    // Watching a kept run (the page's ?replay=last or ?replay=best): the
    // player's hand only pauses it, sets its speed or leaves it.
    std::optional<ReplayDriver> driver_;
    bool replay_told_ = false;
    void replay_control(const std::string_view code);
    void start_replay_if_wanted();
};

// Emscripten takes plain C function pointers, which cannot carry an object, so the callbacks find
// the host here. run_web sets it before open().
WebHost* g_host = nullptr;

bool WebHost::open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.alpha = EM_FALSE;
    // The renderer uses no extension; enabling every one the browser offers
    // cost a third of a second before the first frame.
    attrs.enableExtensionsByDefault = EM_FALSE;
    gl_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (gl_ <= 0) {
        status("error:no-webgl2");
        return false;
    }
    emscripten_webgl_make_context_current(gl_);
    fit_canvas();
    // The renderer starts once the game has (storage_ready): the GPU side
    // is still setting up the new context, and the renderer's first
    // question to it would wait for that; the game's own start runs
    // meanwhile. Its texts are measured by the faces from the start.
    zel::render::install_text_measure();
    zelvrin_web_watch_context();
    // The mixer runs from the start, in silence until the first tap lets
    // the page's sound out, so the music comes in where it would have been.
    auto out = std::make_unique<zel::MixerAudioOutput>();
    mixer_ = out.get();
    out->set_master_volume(zel::audio_output().master_volume());
    zel::set_audio_output(std::move(out));
    return true;
}

// Every GPU object is made from what the game holds (meshes, textures and
// text are kept on the CPU side), so a fresh renderer after a lost context
// draws the same scene.
bool WebHost::start_renderer() {
    renderer_ = std::make_unique<zel::render::Renderer>();
    auto loader = [](const char* name) -> void* {
        // ES clears depth with a float only; a call through the desktop's
        // double-taking pointer must reach a function of that very type.
        if (std::string_view(name) == "glClearDepth") {
            void (*clear_depth)(double) = [](double depth) { glClearDepthf(static_cast<float>(depth)); };
            return reinterpret_cast<void*>(clear_depth);
        }
        return emscripten_webgl_get_proc_address(name);
    };
    return renderer_->init(+loader);
}

void WebHost::storage_ready(int state, const std::string& reason) {
    storage_ = state;
    if (state != 1) zel::log::warning("web: the saves could not be read; this visit's progress will not be kept");
    status(state == 1 ? "storage" : state == 0 ? "storage-none" : "storage-failed");
    if (!start_game()) return;
    if (!start_renderer()) {
        status("error:renderer");
        return;
    }
    zel::log::info("web: drawing with " + renderer_->gl_renderer_name());
    // Told at once, before the player earns anything to lose.
    if (state != 1) SaveDataManager::Instance().lastingCopyFailed(state == 0 ? kNoStorage : reason);
    running_ = true;
    last_ms_ = emscripten_get_now();
    emscripten_set_main_loop([] { g_host->frame(); }, 0, 0);
}

bool WebHost::start_game() {
    log_ = std::make_unique<HostLog>(use_data_dir(options_), options_.verbose);
    sounds::measure_run_music_in_slices(0);  // before anything can ask for the music
    app_ = std::make_unique<App>(options_);
    start_replay_if_wanted();
    if (!app_->start()) {
        status("error:start");
        return false;
    }
    SetHostActivity(activity_);
    if (driver_) driver_->step(*app_);  // the run scene comes up
    zel::set_sharer([this](const std::string& text, std::function<void(zel::Handed)> done) {
        if (share_done_) share_done_(zel::Handed::Declined);  // an older one is not waited for
        share_done_ = std::move(done);
        zelvrin_web_share(text.c_str(), ++share_n_);
    });
    watch_events();
    zelvrin_web_watch_back();
    zelvrin_web_watch_pagehide();
    sendPageWords();
    EventsMgr::Instance().AttachEvent(EventKeys::Language_Changed, CommonEvent(&sendPageWords));
    status("started");
    return true;
}

// Only the two kept names: the address picks one, it never names a file.
void WebHost::start_replay_if_wanted() {
    char* wanted = zelvrin_web_replay_wanted();
    const std::string which = wanted ? wanted : "";
    std::free(wanted);
    if (which.empty()) return;
    const char* name = which == "best" ? kBestReplay : which == "last" ? kLastReplay : nullptr;
    if (!name) {
        status("replay-refused:there is no kept run called " + which);
        return;
    }
    const std::string file = (zel::data_dir() / "replays" / name).string();
    replay::ReadResult read = replay::read_file(file, kVersion);
    if (!read.replay) {
        zel::log::warning("web: the kept run cannot be watched: " + read.error);
        status("replay-refused:" + read.error);
        return;
    }
    app_->use_replay(std::move(*read.replay));
    driver_.emplace(app_->replay());
    zel::log::info("web: watching the kept run " + std::string(name));
    status("replay");
}

void WebHost::replay_control(const std::string_view code) {
    if (code == "Escape" || (code == "tap" && driver_->done())) {
        zelvrin_web_leave_replay();
    } else if (code == "Space" || code == "KeyP" || code == "Pause" || code == "tap") {
        driver_->paused = !driver_->paused;
        status(driver_->paused ? "replay-paused" : "replay-playing");
    } else if (code == "Digit1" || code == "Digit2" || code == "Digit4") {
        driver_->speed = code.back() - '0';
        status("replay-speed:" + std::to_string(driver_->speed));
    }
}

void WebHost::fit_canvas() {
    double css_w = 0, css_h = 0;
    emscripten_get_element_css_size(kCanvas, &css_w, &css_h);
    ratio_ = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    const auto pixels = [](double css, double ratio) { return std::max(1, static_cast<int>(std::lround(css * ratio))); };
    screen_ = {static_cast<float>(pixels(css_w, ratio_)), static_cast<float>(pixels(css_h, ratio_))};
    const double drawn = std::min(ratio_, kMostDrawnRatio);
    const int w = pixels(css_w, drawn), h = pixels(css_h, drawn);
    if (w != drawable_w_ || h != drawable_h_) {
        // Setting a canvas's size, even to the one it has, makes its
        // drawing buffer again: the page may have sized it already.
        int now_w = 0, now_h = 0;
        emscripten_get_canvas_element_size(kCanvas, &now_w, &now_h);
        if (now_w != w || now_h != h) emscripten_set_canvas_element_size(kCanvas, w, h);
        drawable_w_ = w;
        drawable_h_ = h;
        resolution_.reset();  // a new screen: its own pixels, its own timing
    }
}

// A dense screen (more canvas pixels than CSS ones) may draw its scene at
// fewer pixels, down to about one per CSS pixel; the interface always gets
// every canvas pixel. A screen at ratio 1 draws every pixel.
void WebHost::fit_scene(double frame_ms) {
    if (!resolution_) {
        const float lowest = static_cast<float>(std::min(1.0, 1.0 / std::min(ratio_, kMostDrawnRatio)));
        const double pixels = static_cast<double>(drawable_w_) * drawable_h_;
        resolution_.emplace(lowest, 1.0f, zel::render::SceneResolution::start_for(pixels, kSceneStartPixels, lowest));
    } else {
        resolution_->frame(frame_ms);
    }
    renderer_->set_scene_scale(resolution_->scale());
}

void WebHost::frame() {
    if (!running_) return;
    const double now = emscripten_get_now();
    const double since_last_ms = now - last_ms_;
    const float dt = std::clamp(static_cast<float>(since_last_ms / 1000.0), 0.0f, kLongestFrame);
    last_ms_ = now;
    // Without a context there is nothing to draw to: the game waits, paused.
    if (context_lost_) return;
    fit_canvas();
    fit_scene(since_last_ms);
    zel::Input& in = app_->world().input();
    in.set_screen_size(screen_);
    if (driver_) {
        const int played = driver_->play_due(*app_, dt);
        show_replay_label(*app_, *driver_, screen_.x, screen_.y, played > 0,
                          {text::Get(text::T::ReplayPageControls), text::Get(text::T::ReplayPageResume),
                           text::Get(text::T::ReplayPageLeave)},
                          static_cast<float>(ratio_));
        if (driver_->done() && !replay_told_) {
            replay_told_ = true;
            const bool same = same_outcome(app_->replay().outcome, RunTape::get().played_outcome());
            zel::log::info(std::string("web: the kept run played ") + (same ? "as recorded" : "otherwise"));
            status(same ? "replay-over:as-recorded" : "replay-over:differs");
        }
    } else {
        read_gamepads();
        steer();
        app_->frame(dt);
    }
    renderer_->draw(app_->world(), drawable_w_, drawable_h_);
    // Not before the first frame is shown: nothing can be heard before the
    // player's first tap anyway.
    if (drawn_) sounds::measure_run_music_in_slices(kMusicLevelSliceFrames);
    feed_audio(dt);
    if (!drawn_) {
        drawn_ = true;
        status("drawn");
    }
    if (app_->world().scene_name() != scene_) {
        scene_ = app_->world().scene_name();
        status("scene:" + scene_);
    }
    sync_if_saved();
    const double work = emscripten_get_now() - now;
    work_ms_ += work;
    worst_ms_ = std::max(worst_ms_, work);
    ++stats_frames_;
}

void WebHost::feed_audio(float dt) {
    if (!mixer_) return;
    if (!audio_running_) {
        // Silent mixing keeps the voices' places until the page's sound starts.
        const auto frames = static_cast<size_t>(std::lround(dt * 48000.0f));
        audio_block_.resize(frames * 2);
        if (frames) mixer_->mix(audio_block_.data(), frames, 2, 48000);
        return;
    }
    if (!audio_worklet_) return;  // the ScriptProcessorNode pulls its own
    const double now = emscripten_get_now();
    if (last_feed_ms_ > 0) {
        const double gap = now - last_feed_ms_;
        worst_gap_ms_ = std::max(gap, worst_gap_ms_ * std::exp2(-gap / kGapHalfLifeMs));
    }
    last_feed_ms_ = now;
    const double lead = std::clamp(worst_gap_ms_ + kAudioLeadMarginMs, kAudioLeadMinMs, kAudioLeadMaxMs);
    const int want = zelvrin_web_audio_wanted(static_cast<int>(lead));
    if (want <= 0) return;
    const int rate = audio_rate_;
    float* block = fill_audio(want, rate);
    if (block) zelvrin_web_audio_send(block, want);
}

std::string WebHost::frame_stats(bool reset) {
    const double now = emscripten_get_now();
    nlohmann::json out;
    out["frames"] = stats_frames_;
    out["work_ms"] = stats_frames_ ? work_ms_ / static_cast<double>(stats_frames_) : 0.0;
    out["worst_ms"] = worst_ms_;
    out["interval_ms"] = stats_frames_ ? (now - stats_since_ms_) / static_cast<double>(stats_frames_) : 0.0;
    out["drawable"] = {drawable_w_, drawable_h_};
    out["screen"] = {screen_.x, screen_.y};
    out["ratio"] = ratio_;
    out["scene_scale"] = renderer_ ? renderer_->scene_scale() : 1.0f;
    out["pointer"] = {last_pointer_.x, last_pointer_.y};
    out["vibrations"] = activity_->vibrations();
    out["stores"] = {{"done", stores_done_}, {"failed", stores_failed_}, {"last", last_store_}};
    out["unsaved"] = SaveDataManager::Exists() && SaveDataManager::Instance().unsaved();
    out["context_lost"] = context_lost_;
    out["axis"] = app_ ? app_->world().input().axis() : 0.0f;
    // Game seconds since the start, so the page's tests can wait on the
    // game's own time rather than the wall clock of a starved page.
    out["game_seconds"] = zel::time().time;
    // How far the run's rig has turned (degrees), for the page's tests: what
    // the keys, the buttons and the stick did to the ball.
    out["turn"] = nullptr;
    if (zel::GameObject* root = app_ ? app_->world().find(run_scene_names::kRoot) : nullptr)
        if (auto* view = root->get_component<MainView>())
            if (zel::GameObject* rig = view->m_ballBgObj.get()) out["turn"] = rig->transform().local_euler_angles().z;
    if (reset) {
        work_ms_ = worst_ms_ = 0;
        stats_frames_ = 0;
        stats_since_ms_ = now;
    }
    return out.dump();
}

// The keys and the controllers' buttons steer through their events and the
// player's bindings (the run reads them); the axis carries the sticks alone,
// so a key bound away from steering no longer steers.
void WebHost::steer() { app_->world().input().set_axis(pads_.steer()); }

// Controllers through the Gamepad API, as on the desktop: the left stick
// steers, the d-pad moves the menus' frame, A presses, B and Back go back,
// and the bindings give the d-pad's left and right the steering and Start
// the pause.
void WebHost::read_gamepads() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    std::vector<GamepadState::Pad> pads;
    const int n = emscripten_get_num_gamepads();
    for (int i = 0; i < n && i < 8; ++i) {
        EmscriptenGamepadEvent g{};
        if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
        GamepadState::Pad pad;
        pad.standard = std::string_view(g.mapping) == "standard";
        pad.stick_x = g.numAxes > 0 ? static_cast<float>(g.axis[0]) : 0.0f;
        for (int b = 0; b < g.numButtons && b < GamepadState::kButtons; ++b) pad.buttons[b] = g.digitalButton[b] != 0;
        pads.push_back(pad);
    }
    zel::Input& in = app_->world().input();
    for (const GamepadState::Change& c : pads_.update(pads)) {
        // B and Back are back keys: one step back per press.
        if (zel::is_back_key(c.key)) {
            if (c.down) in.push_key_pulse(c.key);
        } else {
            in.push_key(c.key, c.down);
        }
    }
}

// Runs in the same task as the write that changed the file, so IndexedDB
// has it before the page can go; a page closed a moment after a save keeps it.
void WebHost::sync_if_saved() {
    // A kept replay reaches the page's storage like a save does.
    if (app_ && app_->replays_written() != replays_synced_) {
        replays_synced_ = app_->replays_written();
        std::error_code ec;
        if (storage_ == 1)
            for (const auto& entry : std::filesystem::directory_iterator(zel::data_dir() / "replays", ec))
                if (entry.is_regular_file(ec)) zelvrin_web_store_extra(entry.path().c_str());
    }
    struct stat st {};
    const std::string file = (zel::data_dir() / "prefs.json").string();
    if (::stat(file.c_str(), &st) != 0) {
        st = {};
        st.st_size = -1;  // none, which is not an empty file
    }
    if (st.st_ino == saved_ino_ && st.st_mtime == saved_mtime_ && st.st_size == saved_size_) return;
    saved_ino_ = st.st_ino;
    saved_mtime_ = st.st_mtime;
    saved_size_ = st.st_size;
    if (storage_ != 1) return;  // the player was told at the start
    last_store_ = zelvrin_web_store_file(file.c_str());
}

void WebHost::stored(int n, bool ok, const std::string& reason) {
    if (ok) {
        ++stores_done_;
        // Transactions end in order: the newest one holds every save so far.
        if (n == last_store_ && SaveDataManager::Exists()) SaveDataManager::Instance().lastingCopyCaughtUp();
        status("stored:" + std::to_string(n));
        return;
    }
    ++stores_failed_;
    zel::log::error("web: IndexedDB did not keep the saves: " + reason);
    if (SaveDataManager::Exists()) SaveDataManager::Instance().lastingCopyFailed(reason);
    status("store-failed:" + std::to_string(n));
}

void WebHost::hidden(bool hidden) {
    if (!app_ || !running_) return;
    if (hidden == hidden_) {
        // pagehide after visibilitychange: only the flush again.
        if (hidden) sync_if_saved();
        return;
    }
    hidden_ = hidden;
    zel::log::info(hidden ? "web: the page went to the background" : "web: the page came back");
    if (hidden) {
        release_everything();
        // A run watched is not the player's: nothing to save, and a pause
        // panel in it would make it another run. It waits, paused.
        if (driver_) {
            driver_->paused = true;
        } else {
            app_->save_progress();
            sync_if_saved();
        }
    }
    if (audio_running_) zelvrin_web_pause_audio(hidden ? 1 : 0);
    last_feed_ms_ = 0;  // the time away is no gap the sound must cover
    AdsApplicationPause(hidden);
    last_ms_ = emscripten_get_now();
}

void WebHost::pause_run() {
    for (zel::GameObject* root : app_->world().roots())
        if (auto* pause = root->get_component<PauseView>()) pause->pauseGame();
}

void WebHost::context(bool restored) {
    if (!app_ || !running_) return;
    if (!restored) {
        zel::log::warning("web: the GPU context was lost; waiting for the browser to give it back");
        context_lost_ = true;
        release_everything();
        if (driver_) {
            driver_->paused = true;
        } else {
            pause_run();
            app_->save_progress();
            sync_if_saved();
        }
        status("context-lost");
        return;
    }
    // The old renderer's objects died with the context: dropped, not freed.
    renderer_.release();
    emscripten_webgl_make_context_current(gl_);
    drawable_w_ = drawable_h_ = 0;
    fit_canvas();
    if (!start_renderer()) {
        zel::log::error("web: the renderer could not start again on the restored context");
        status("context-failed");
        return;
    }
    context_lost_ = false;
    last_ms_ = emscripten_get_now();
    last_feed_ms_ = 0;
    zel::log::info("web: the GPU context is back; the scene is rebuilt");
    status("context-restored");
}

void WebHost::shared(int n, int how) {
    if (n != share_n_ || !share_done_) return;
    auto done = std::move(share_done_);
    share_done_ = nullptr;
    done(how == 1 ? zel::Handed::Shared : how == 2 ? zel::Handed::Copied : how == 3 ? zel::Handed::Declined
                                                                                    : zel::Handed::Refused);
    status(how == 2 ? "copied" : how == 1 ? "shared" : "not-copied");
}

// Every tap and key, not only the first: a touchstart does not count as the
// player's go-ahead for sound (its touchend does), so the sound made at a
// touchstart waits, suspended, for the next one that counts.
void WebHost::first_gesture() {
    zelvrin_web_start_audio();
    zelvrin_web_persist_storage();
}

void WebHost::audio_started(int rate, bool worklet) {
    audio_running_ = true;
    audio_worklet_ = worklet;
    audio_rate_ = rate;
    zel::log::info("web: sound at " + std::to_string(rate) + " Hz");
    status("sound");
}

// The block holds two floats per frame, 256 for 128 frames, and belongs to the host: the next call
// overwrites it. Null means no mixer yet, or a count or rate that is not positive.
float* WebHost::fill_audio(int frames, int rate) {
    if (!mixer_ || frames <= 0 || rate <= 0) return nullptr;
    audio_block_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    mixer_->mix(audio_block_.data(), static_cast<size_t>(frames), 2, rate);
    return audio_block_.data();
}

void WebHost::back() {
    if (app_ && running_ && driver_) replay_control("Escape");
    else if (app_ && running_) app_->world().input().push_key_pulse(zel::Key::Escape);
}

void WebHost::release_everything() {
    zel::Input& in = app_->world().input();
    for (int k = 0; k < static_cast<int>(zel::Key::Count); ++k) {
        auto key = static_cast<zel::Key>(k);
        if (in.key_held(key)) in.push_key(key, false);
    }
    if (mouse_down_) in.push_pointer({zel::PointerEvent::Type::Up, last_mouse_, kMousePointerId});
    mouse_down_ = false;
    touches_ = TouchIds{};
}

bool WebHost::on_touch(int type, const EmscriptenTouchEvent& e) {
    if (!running_) return true;
    first_gesture();
    if (driver_) {
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) replay_control("tap");
        return true;
    }
    zel::Input& in = app_->world().input();
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        if (!t.isChanged) continue;
        const zel::Vec2 p = page_to_screen(t.targetX * ratio_, t.targetY * ratio_, screen_);
        last_pointer_ = p;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (auto id = touches_.down(t.identifier)) in.push_pointer({zel::PointerEvent::Type::Down, p, *id});
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            if (auto id = touches_.find(t.identifier)) in.push_pointer({zel::PointerEvent::Type::Move, p, *id});
        } else if (auto id = touches_.up(t.identifier)) {
            in.push_pointer({zel::PointerEvent::Type::Up, p, *id});
        }
    }
    return true;  // no scrolling, zooming or copied mouse events
}

bool WebHost::on_mouse(int type, const EmscriptenMouseEvent& e) {
    if (!running_) return false;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) first_gesture();
    if (driver_) {
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) replay_control("tap");
        return true;
    }
    zel::Input& in = app_->world().input();
    // The canvas fills the page from its top left corner.
    last_mouse_ = page_to_screen(e.clientX * ratio_, e.clientY * ratio_, screen_);
    last_pointer_ = last_mouse_;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        in.push_pointer({zel::PointerEvent::Type::Move, last_mouse_, kMousePointerId});
        return false;
    }
    if (e.button != 0) return false;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !mouse_down_) {
        mouse_down_ = true;
        in.push_pointer({zel::PointerEvent::Type::Down, last_mouse_, kMousePointerId});
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && mouse_down_) {
        mouse_down_ = false;
        in.push_pointer({zel::PointerEvent::Type::Up, last_mouse_, kMousePointerId});
    }
    return true;
}

bool WebHost::on_wheel(const EmscriptenWheelEvent& e) {
    if (!running_) return false;
    const zel::Vec2 at = page_to_screen(e.mouse.clientX * ratio_, e.mouse.clientY * ratio_, screen_);
    app_->world().input().push_wheel({at, wheel_notches(e.deltaX, e.deltaY, e.deltaMode)});
    return true;
}

bool WebHost::on_key(int type, const EmscriptenKeyboardEvent& e) {
    if (!running_) return false;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down) first_gesture();
    const std::string_view code = e.code;
    if (driver_) {
        if (down && !e.repeat) replay_control(code);
        return true;
    }
    zel::Input& in = app_->world().input();
    if (code == "F3") {
        if (down && !e.repeat) ShowFPS::Toggle(app_->world());
        return true;
    }
    // Typed text for the input fields: keys that name one character.
    const bool typed = down && !e.ctrlKey && !e.metaKey && !e.altKey && e.key[0] && std::string_view(e.key).size() <= 4 &&
                       (static_cast<unsigned char>(e.key[0]) >= 0x80 || std::string_view(e.key).size() == 1);
    if (typed) in.push_text(e.key);
    auto key = key_for_code(code);
    if (!key) return typed;
    // Escape is the back key: one frame per press, as in the window. A held
    // key's auto-repeats are marked as such, so the menu and the pause step
    // back once per press, not once per repeat.
    if (*key == zel::Key::Escape) {
        if (down) in.push_key_pulse(*key, e.repeat);
    } else if (down && e.repeat) {
        in.push_key_repeat(*key);
    } else {
        in.push_key(*key, down);
    }
    return true;
}

void WebHost::watch_events() {
    auto touch = [](int type, const EmscriptenTouchEvent* e, void*) -> EM_BOOL {
        return g_host->on_touch(type, *e);
    };
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, touch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, touch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, touch);
    auto mouse = [](int type, const EmscriptenMouseEvent* e, void*) -> EM_BOOL {
        return g_host->on_mouse(type, *e);
    };
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, mouse);
    // Moves and releases from the whole page, so a drag that leaves the
    // canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, mouse);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE,
                                  [](int, const EmscriptenWheelEvent* e, void*) -> EM_BOOL { return g_host->on_wheel(*e); });
    auto key = [](int type, const EmscriptenKeyboardEvent* e, void*) -> EM_BOOL { return g_host->on_key(type, *e); };
    // Listening on the window lets keys arrive without the canvas having the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, key);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE,
                                 [](int, const EmscriptenFocusEvent*, void*) -> EM_BOOL {
                                     g_host->release_everything();
                                     return EM_FALSE;
                                 });
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void*) -> EM_BOOL {
                                                 g_host->hidden(e->hidden);
                                                 return EM_FALSE;
                                             });
}

std::string WebHost::locate(const std::string& name) {
    if (!app_) return R"({"error":"the game has not started"})";
    zel::World& w = app_->world();
    const NameLookup found = find_by_name(w, name);
    nlohmann::json out;
    if (!found.object || found.active.size() != 1) {
        out["error"] = "no single active object is called " + name;
        return out.dump();
    }
    std::string why;
    const auto centre = reachable_centre(w, found.object, &why);
    if (!centre) {
        out["error"] = why;
        return out.dump();
    }
    out["x"] = centre->x / ratio_;
    out["y"] = (screen_.y - centre->y) / ratio_;  // CSS pixels from the top left
    return out.dump();
}

// Whether the named object shows, and the words of its first text: the
// tests read the notices and toasts, which take no finger.
std::string WebHost::shown(const std::string& name) {
    nlohmann::json out;
    out["shown"] = false;
    out["text"] = "";
    if (!app_) return out.dump();
    const NameLookup found = find_by_name(app_->world(), name);
    for (zel::GameObject* o = found.object; o; o = nullptr) {
        out["shown"] = o->active_in_hierarchy();
        if (const auto* t = o->get_component_in_children<zel::Text>(true)) out["text"] = t->text();
    }
    return out.dump();
}

}  // namespace

// The host is static because the callbacks go on using it after this returns. When open() fails no
// storage is asked for, so the game does not start.
void run_web(Options options) {
    static WebHost host(std::move(options));
    g_host = &host;
    if (!host.open()) return;
    // The saves live in IndexedDB; the game starts once they are read in.
    zelvrin_web_mount_storage(options_data_dir().c_str());
}

std::string options_data_dir() { return "/zelvrin"; }

std::vector<std::string> browser_languages() {
    std::vector<std::string> out;
    char* list = zelvrin_web_languages();
    if (!list) return out;
    std::string all(list);
    free(list);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        if (end > start) out.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace app::web

// The page calls these (zelvrin_web.js, index.html, the browser tests).
extern "C" {
EMSCRIPTEN_KEEPALIVE void zelvrin_web_storage_ready(int state, const char* reason) {
    app::web::g_host->storage_ready(state, reason ? reason : "");
}
EMSCRIPTEN_KEEPALIVE void zelvrin_web_stored(int n, int ok, const char* reason) {
    app::web::g_host->stored(n, ok != 0, reason ? reason : "");
}
EMSCRIPTEN_KEEPALIVE void zelvrin_web_audio_started(int rate, int worklet) {
    app::web::g_host->audio_started(rate, worklet != 0);
}
EMSCRIPTEN_KEEPALIVE void zelvrin_web_context(int restored) { app::web::g_host->context(restored != 0); }
EMSCRIPTEN_KEEPALIVE void zelvrin_web_shared(int n, int how) { app::web::g_host->shared(n, how); }
EMSCRIPTEN_KEEPALIVE float* zelvrin_web_fill_audio(int frames, int rate) {
    return app::web::g_host->fill_audio(frames, rate);
}
EMSCRIPTEN_KEEPALIVE void zelvrin_web_back() { app::web::g_host->back(); }
EMSCRIPTEN_KEEPALIVE void zelvrin_web_hidden(int hidden) { app::web::g_host->hidden(hidden != 0); }
// Where a finger lands on the named control, as JSON {"x","y"} in CSS
// pixels, or {"error"}: the tests tap the game through the page's touches.
EMSCRIPTEN_KEEPALIVE const char* zelvrin_web_locate(const char* name) {
    static std::string answer;
    answer = app::web::g_host->locate(name);
    return answer.c_str();
}
// {"shown","text"} of the named object (the first of that name).
EMSCRIPTEN_KEEPALIVE const char* zelvrin_web_shown(const char* name) {
    static std::string answer;
    answer = app::web::g_host->shown(name);
    return answer.c_str();
}
// What a kept replay (a path in the page's files) holds, as JSON, or why
// this build cannot play it: the tests read the page's recordings with it.
EMSCRIPTEN_KEEPALIVE const char* zelvrin_web_replay(const char* path) {
    static std::string answer;
    answer = app::replay_summary(path ? path : "").dump();
    return answer.c_str();
}
// The frame costs since the last reset, as JSON.
EMSCRIPTEN_KEEPALIVE const char* zelvrin_web_frame_stats(int reset) {
    static std::string answer;
    answer = app::web::g_host->frame_stats(reset != 0);
    return answer.c_str();
}
}
