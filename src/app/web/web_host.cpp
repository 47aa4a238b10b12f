#include "app/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsSetup.h"
#include "app/App.h"
#include "app/HeadlessActivity.h"
#include "app/HostLog.h"
#include "app/ScenarioRunner.h"
#include "app/web/web_input.h"
#include "effects/ShowFPS.h"
#include "platform/log.h"
#include "platform/mixer.h"
#include "platform/prefs.h"
#include "platform/render/gl_renderer.h"

// The page's side (zelvrin_web.js).
extern "C" {
void zelvrin_web_mount_storage(const char* dir);
void zelvrin_web_sync_storage();
int zelvrin_web_start_audio();
void zelvrin_web_pause_audio(int paused);
void zelvrin_web_watch_back();
void zelvrin_web_status(const char* what);
char* zelvrin_web_languages();
void glClearDepthf(float depth);
}

namespace app::web {
std::string options_data_dir();

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr float kLongestFrame = 0.1f;  // a stalled tab must not fling the ball through the track

void status(const std::string& what) { zelvrin_web_status(what.c_str()); }

class WebHost {
public:
    explicit WebHost(Options o) : options_(std::move(o)) {}

    bool open();
    void frame();
    void storage_ready(bool ok);
    void audio_started(int rate);
    float* fill_audio(int frames, int rate);
    void back();
    void hidden(bool hidden);
    std::string locate(const std::string& name);
    std::string frame_stats(bool reset);

private:
    bool start_game();
    void watch_events();
    void fit_canvas();
    void steer();
    void sync_if_saved();
    void release_everything();
    void first_gesture();
    void quit();

    bool on_touch(int type, const EmscriptenTouchEvent& e);
    bool on_mouse(int type, const EmscriptenMouseEvent& e);
    bool on_wheel(const EmscriptenWheelEvent& e);
    bool on_key(int type, const EmscriptenKeyboardEvent& e);

    Options options_;
    std::unique_ptr<HostLog> log_;
    std::unique_ptr<zel::render::Renderer> renderer_;
    std::unique_ptr<App> app_;
    std::shared_ptr<HeadlessActivity> activity_ = std::make_shared<HeadlessActivity>();
    zel::MixerAudioOutput* mixer_ = nullptr;
    bool audio_running_ = false;
    std::vector<float> audio_block_;
    bool running_ = false;
    bool drawn_ = false;
    double last_ms_ = 0;
    zel::Vec2 screen_{1, 1};  // CSS pixels
    int drawable_w_ = 0, drawable_h_ = 0;
    TouchIds touches_;
    bool mouse_down_ = false;
    zel::Vec2 last_mouse_{0, 0};
    bool left_held_ = false, right_held_ = false, a_held_ = false, d_held_ = false;
    std::string scene_;
    // The host's own share of each frame (game, drawing, mixing), and the
    // spacing of the browser's frames, since the last reset.
    double work_ms_ = 0, worst_ms_ = 0, stats_since_ms_ = 0;
    uint64_t stats_frames_ = 0;
    // The saved file as last synced: a rename gives a new inode.
    ino_t saved_ino_ = 0;
    time_t saved_mtime_ = 0;
    off_t saved_size_ = -1;
};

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
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (gl <= 0) {
        status("error:this browser offers no WebGL 2");
        return false;
    }
    emscripten_webgl_make_context_current(gl);
    fit_canvas();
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
    if (!renderer_->init(+loader)) {
        status("error:the renderer could not start (see the console)");
        return false;
    }
    zel::log::info("web: drawing with " + renderer_->gl_renderer_name());
    // The mixer runs from the start, in silence until the first tap lets
    // the page's sound out, so the music comes in where it would have been.
    auto out = std::make_unique<zel::MixerAudioOutput>();
    mixer_ = out.get();
    out->set_master_volume(zel::audio_output().master_volume());
    zel::set_audio_output(std::move(out));
    return true;
}

void WebHost::storage_ready(bool ok) {
    if (!ok) zel::log::warning("web: the saves could not be read; this visit's progress may not be kept");
    status(ok ? "storage" : "storage-failed");
    if (!start_game()) return;
    running_ = true;
    last_ms_ = emscripten_get_now();
    emscripten_set_main_loop([] { g_host->frame(); }, 0, 0);
}

bool WebHost::start_game() {
    log_ = std::make_unique<HostLog>(use_data_dir(options_), options_.verbose);
    app_ = std::make_unique<App>(options_);
    if (!app_->start()) {
        status("error:the game could not start (see the console)");
        return false;
    }
    SetHostActivity(activity_);
    watch_events();
    zelvrin_web_watch_back();
    status("started");
    return true;
}

void WebHost::fit_canvas() {
    double css_w = 0, css_h = 0;
    emscripten_get_element_css_size(kCanvas, &css_w, &css_h);
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    const int w = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
    screen_ = {static_cast<float>(std::max(css_w, 1.0)), static_cast<float>(std::max(css_h, 1.0))};
    if (w != drawable_w_ || h != drawable_h_) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
        drawable_w_ = w;
        drawable_h_ = h;
    }
}

void WebHost::frame() {
    if (!running_) return;
    const double now = emscripten_get_now();
    const float dt = std::clamp(static_cast<float>((now - last_ms_) / 1000.0), 0.0f, kLongestFrame);
    last_ms_ = now;
    fit_canvas();
    zel::Input& in = app_->world().input();
    in.set_screen_size(screen_);
    steer();
    app_->frame(dt);
    activity_->put_question();
    if (activity_->quit_requested()) {
        quit();
        return;
    }
    renderer_->draw(app_->world(), drawable_w_, drawable_h_);
    if (!audio_running_ && mixer_) {
        // Silent mixing keeps the voices' places until the page's sound starts.
        const auto frames = static_cast<size_t>(std::lround(dt * 48000.0f));
        audio_block_.resize(frames * 2);
        if (frames) mixer_->mix(audio_block_.data(), frames, 2, 48000);
    }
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

std::string WebHost::frame_stats(bool reset) {
    const double now = emscripten_get_now();
    nlohmann::json out;
    out["frames"] = stats_frames_;
    out["work_ms"] = stats_frames_ ? work_ms_ / static_cast<double>(stats_frames_) : 0.0;
    out["worst_ms"] = worst_ms_;
    out["interval_ms"] = stats_frames_ ? (now - stats_since_ms_) / static_cast<double>(stats_frames_) : 0.0;
    out["drawable"] = {drawable_w_, drawable_h_};
    out["screen"] = {screen_.x, screen_.y};
    if (reset) {
        work_ms_ = worst_ms_ = 0;
        stats_frames_ = 0;
        stats_since_ms_ = now;
    }
    return out.dump();
}

void WebHost::steer() {
    const float axis = (right_held_ || d_held_ ? 1.0f : 0.0f) - (left_held_ || a_held_ ? 1.0f : 0.0f);
    app_->world().input().set_axis(axis);
}

void WebHost::sync_if_saved() {
    struct stat st {};
    const std::string file = (zel::data_dir() / "prefs.json").string();
    if (::stat(file.c_str(), &st) != 0) return;
    if (st.st_ino == saved_ino_ && st.st_mtime == saved_mtime_ && st.st_size == saved_size_) return;
    saved_ino_ = st.st_ino;
    saved_mtime_ = st.st_mtime;
    saved_size_ = st.st_size;
    zelvrin_web_sync_storage();
}

void WebHost::quit() {
    running_ = false;
    emscripten_cancel_main_loop();
    SetHostActivity(nullptr);
    app_->shutdown();
    sync_if_saved();
    zelvrin_web_sync_storage();
    status("closed");
}

void WebHost::hidden(bool hidden) {
    if (!app_ || !running_) return;
    zel::log::info(hidden ? "web: the page went to the background" : "web: the page came back");
    if (hidden) {
        release_everything();
        app_->save_progress();
        sync_if_saved();
    }
    if (audio_running_) zelvrin_web_pause_audio(hidden ? 1 : 0);
    AdsApplicationPause(hidden);
    last_ms_ = emscripten_get_now();
}

void WebHost::first_gesture() {
    if (!audio_running_) zelvrin_web_start_audio();
}

void WebHost::audio_started(int rate) {
    audio_running_ = true;
    zel::log::info("web: sound at " + std::to_string(rate) + " Hz");
    status("sound");
}

float* WebHost::fill_audio(int frames, int rate) {
    if (!mixer_ || frames <= 0 || rate <= 0) return nullptr;
    audio_block_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    mixer_->mix(audio_block_.data(), static_cast<size_t>(frames), 2, rate);
    return audio_block_.data();
}

void WebHost::back() {
    if (app_ && running_) app_->world().input().push_key_pulse(zel::Key::Escape);
}

void WebHost::release_everything() {
    zel::Input& in = app_->world().input();
    for (int k = 0; k < static_cast<int>(zel::Key::Count); ++k) {
        auto key = static_cast<zel::Key>(k);
        if (in.key_held(key)) in.push_key(key, false);
    }
    if (mouse_down_) in.push_pointer({zel::PointerEvent::Type::Up, last_mouse_, kMousePointerId});
    mouse_down_ = false;
    left_held_ = right_held_ = a_held_ = d_held_ = false;
    touches_ = TouchIds{};
}

bool WebHost::on_touch(int type, const EmscriptenTouchEvent& e) {
    if (!running_) return true;
    first_gesture();
    zel::Input& in = app_->world().input();
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        if (!t.isChanged) continue;
        const zel::Vec2 p = page_to_screen(t.targetX, t.targetY, screen_);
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
    zel::Input& in = app_->world().input();
    // The canvas fills the page from its top left corner.
    last_mouse_ = page_to_screen(e.clientX, e.clientY, screen_);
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
    const zel::Vec2 at = page_to_screen(e.mouse.clientX, e.mouse.clientY, screen_);
    app_->world().input().push_wheel({at, wheel_notches(e.deltaX, e.deltaY, e.deltaMode)});
    return true;
}

bool WebHost::on_key(int type, const EmscriptenKeyboardEvent& e) {
    if (!running_) return false;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down) first_gesture();
    const std::string_view code = e.code;
    zel::Input& in = app_->world().input();
    if (code == "F3") {
        if (down && !e.repeat) ShowFPS::Toggle(app_->world());
        return true;
    }
    if (code == "ArrowLeft") left_held_ = down;
    if (code == "ArrowRight") right_held_ = down;
    if (code == "KeyA") a_held_ = down;
    if (code == "KeyD") d_held_ = down;
    // Typed text for the input fields: keys that name one character.
    const bool typed = down && !e.ctrlKey && !e.metaKey && !e.altKey && e.key[0] && std::string_view(e.key).size() <= 4 &&
                       (static_cast<unsigned char>(e.key[0]) >= 0x80 || std::string_view(e.key).size() == 1);
    if (typed) in.push_text(e.key);
    auto key = key_for_code(code);
    if (!key) return typed;
    // Escape is the back key: one frame per press, as in the window.
    if (*key == zel::Key::Escape) {
        if (down) in.push_key_pulse(*key);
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
    out["x"] = centre->x;
    out["y"] = screen_.y - centre->y;  // CSS pixels from the top left
    return out.dump();
}

}  // namespace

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
EMSCRIPTEN_KEEPALIVE void zelvrin_web_storage_ready(int ok) { app::web::g_host->storage_ready(ok != 0); }
EMSCRIPTEN_KEEPALIVE void zelvrin_web_audio_started(int rate) { app::web::g_host->audio_started(rate); }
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
// The frame costs since the last reset, as JSON.
EMSCRIPTEN_KEEPALIVE const char* zelvrin_web_frame_stats(int reset) {
    static std::string answer;
    answer = app::web::g_host->frame_stats(reset != 0);
    return answer.c_str();
}
}
