#include "app/window/window_host.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "ads/AdsSetup.h"
#include "app/App.h"
#include "app/Replays.h"
#include "app/ScenarioRunner.h"
#include "run/replay/RunTape.h"
#include "app/HostLog.h"
#include "app/StopSignals.h"
#include "app/window/controllers.h"
#include "app/window/display_loss.h"
#include "app/window/icon.h"
#include "app/window/input_map.h"
#include "app/window/screenshot.h"
#include "app/window/window_activity.h"
#include "app/window/window_rules.h"
#include "content/menu/QuitQuestion.h"
#include "content/sounds/Sounds.h"
#include "effects/ShowFPS.h"
#include "engine/text/Texts.h"
#include "platform/log.h"
#include "platform/audio/sdl_audio.h"
#include "platform/clipboard.h"
#include "platform/interpolation.h"
#include "platform/prefs.h"
#include "platform/render/gl_driver_pin.h"
#include "platform/render/gl_renderer.h"
#include "platform/scene/camera.h"
#include "platform/scene/texture.h"
#include "platform/ui/immediate_gui.h"

namespace app::window {
namespace {

constexpr const char* kTitle = "Zelvrin";

void say_no_window(const std::string& why) {
    std::cerr << "zelvrin: cannot open a window: " << why << "\n"
              << "zelvrin: to run without one, use --headless (e.g. zelvrin --headless --seconds 10)\n";
}

double seconds_now() {
    using clock = std::chrono::steady_clock;
    static const clock::time_point start = clock::now();
    return std::chrono::duration<double>(clock::now() - start).count();
}

class WindowHost {
public:
    WindowHost(const Options& o, const scenario::Scenario* script, const replay::Replay* replay)
        : options_(o),
          script_(script),
          replay_(replay),
          activity_(std::make_shared<WindowActivity>(controllers_, shake_)) {}
    ~WindowHost() { close(); }

    // False, with the message printed, when no window with a GL 3.3 context
    // can be had.
    bool open();
    int run();

private:
    void close();
    bool create_window(Size size);
    void fit_in_frame();
    void set_vsync();
    void set_icon();
    void poll_events();
    void on_event(const SDL_Event& e);
    void on_window_event(const SDL_WindowEvent& e);
    void push_key(SDL_Scancode code, bool down, bool repeat);
    void release_everything();
    void feed_input();
    void ask_pending_question();
    void toggle_fullscreen();
    void after_scene_switch();
    // Draws the frame; with still set, a frame the same as the last one
    // made is not drawn (false), and the window keeps showing it.
    bool draw_frame(bool still = false);
    // Draws the frame (as draw_frame), saves the F12 screenshots asked for,
    // and shows it; false when the picture was the same and not drawn.
    bool present(bool still = false);
    void show_probe();
    bool capture_to(const std::filesystem::path& path, bool offscreen);
    void enter_background(bool background);
    Size screen_size() const;
    Size drawable_size() const;

    // A run with fixed frames that no player steers: a shot or a script.
    bool scripted() const { return options_.screenshot || script_; }
    int run_replay();
    void on_replay_key(SDL_Scancode code);
    void show_replay_state(bool framed);

    Options options_;
    const scenario::Scenario* script_ = nullptr;
    const replay::Replay* replay_ = nullptr;
    std::optional<ReplayDriver> driver_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool sdl_up_ = false;
    bool audio_up_ = false;
    std::unique_ptr<zel::render::Renderer> renderer_;
    std::unique_ptr<App> app_;
    Controllers controllers_;
    CameraShake shake_;
    std::shared_ptr<WindowActivity> activity_;
    BackgroundState background_;
    FingerIds fingers_;
    std::optional<FramePacer> pacer_;
    StopSignals stop_;
    bool running_ = true;
    bool mouse_down_ = false;
    zel::Vec2 last_mouse_{0, 0};
    int screenshots_wanted_ = 0;  // F12 presses since the last frame was drawn
    bool reset_clock_ = false;
    // The window's pixels may be gone (exposed, resized, back on the
    // screen): the next frame is drawn whatever.
    bool redraw_ = true;
    // Frames since the scene last changed, for giving memory back after it.
    std::string scene_;
    int frames_in_scene_ = 0;
    // The size asked for, until the window manager's frame is known.
    struct FrameFit {
        Size wanted;
        SDL_Rect usable;
        int tries = 0;
    };
    static constexpr int kFrameFitTries = 120;  // frames
    std::optional<FrameFit> frame_fit_;
};

bool WindowHost::open() {
    // The signals that end the game are ours (stop_), SIGHUP among them, so
    // SDL keeps its hands off SIGINT and SIGTERM: each closes the game the
    // same clean way the window's close button does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        // Controllers need more of the system than video does; try without.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            say_no_window(std::string("no display could be opened (") + SDL_GetError() + ")");
            return false;
        }
        zel::log::warning(std::string("window: no game controllers: ") + SDL_GetError());
    }
    sdl_up_ = true;
    // A display named in the environment that does not answer makes SDL try
    // the next driver on its list, which may be one nobody sees.
    if (const char* driver = SDL_GetCurrentVideoDriver(); !driver_shows_a_window(driver)) {
        say_no_window(std::string("no display answered (SDL's video driver \"") + (driver ? driver : "none") +
                      "\" shows no window)");
        return false;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Size usable{};
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) usable = {bounds.w, bounds.h};
    const Size wanted = fit_window_size({options_.window_w, options_.window_h}, usable);
    if (wanted.w != options_.window_w || wanted.h != options_.window_h)
        zel::log::warning("window: " + std::to_string(options_.window_w) + "x" + std::to_string(options_.window_h) +
                          " does not fit the display; using " + std::to_string(wanted.w) + "x" +
                          std::to_string(wanted.h));
    if (!create_window(wanted)) {
        // A size the display refuses outright: fall back to the default.
        const Size fallback = fit_window_size({1280, 720}, usable);
        zel::log::warning(std::string("window: cannot open at that size (") + SDL_GetError() + "); trying " +
                          std::to_string(fallback.w) + "x" + std::to_string(fallback.h));
        if (!create_window(fallback)) {
            say_no_window(std::string("no OpenGL 3.3 window could be made (") + SDL_GetError() + ")");
            return false;
        }
    }
    if (!options_.fullscreen) frame_fit_ = FrameFit{{options_.window_w, options_.window_h}, bounds};
    SDL_GL_MakeCurrent(window_, gl_);
    set_vsync();
    set_icon();

    renderer_ = std::make_unique<zel::render::Renderer>();
    zel::render::RendererOptions render_options;
    render_options.font_dir = zel::render::font_dir_override(options_.font_dir);
    if (!renderer_->init(reinterpret_cast<zel::render::GlProcLoader>(SDL_GL_GetProcAddress), render_options)) {
        say_no_window("the OpenGL renderer could not start (see the lines above)");
        return false;
    }
    zel::log::info("window: drawing with " + renderer_->gl_renderer_name());
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) controllers_.open_present();
    // A scripted shot is a picture; it stays quiet. Without a sound device
    // the game plays on in silence (the reason is logged).
    if (!options_.screenshot) audio_up_ = zel::install_sdl_audio();
    if (audio_up_) sounds::prepare_run_music();
    zel::set_clipboard_writer([](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) == 0) return true;
        zel::log::warning(std::string("window: the clipboard refused the text: ") + SDL_GetError());
        return false;
    });
    return true;
}

// The window manager's frame is known only once it has framed the window,
// some events after the window is up: a window that fits the usable area
// with it stays, one whose title bar or edges would leave the screen shrinks
// (keeping its shape) and is centred again. Done once, when the frame shows,
// or given up after a while (no window manager, no frame).
void WindowHost::fit_in_frame() {
    if (!frame_fit_) return;
    const Size wanted = frame_fit_->wanted;
    const SDL_Rect usable = frame_fit_->usable;
    if (usable.w <= 0 || usable.h <= 0 || ++frame_fit_->tries > kFrameFitTries) {
        frame_fit_.reset();
        return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
        frame_fit_.reset();  // this platform cannot tell
        return;
    }
    if (top + left + bottom + right == 0) return;  // not framed yet
    frame_fit_.reset();
    const Size frame{left + right, top + bottom};
    const Size now = screen_size();
    // Some window managers squeeze a window that does not fit into the
    // usable area, which loses its shape; others let it hang off the edge.
    const Size fitted = fit_window_size(wanted, {usable.w, usable.h}, frame);
    if (now.w == fitted.w && now.h == fitted.h) return;
    if (now.w == wanted.w && now.h == wanted.h && now.w + frame.w <= usable.w && now.h + frame.h <= usable.h) return;
    zel::log::warning("window: with its frame (" + std::to_string(frame.w) + "x" + std::to_string(frame.h) +
                      ") the window does not fit the display; using " + std::to_string(fitted.w) + "x" +
                      std::to_string(fitted.h));
    SDL_SetWindowSize(window_, fitted.w, fitted.h);
    SDL_SetWindowPosition(window_, usable.x + left + (usable.w - fitted.w - frame.w) / 2,
                          usable.y + top + (usable.h - fitted.h - frame.h) / 2);
}

bool WindowHost::create_window(Size size) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
    if (!window_) return false;
    SDL_SetWindowMinimumSize(window_, kMinWindow.w, kMinWindow.h);
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    zel::render::keep_gl_driver_loaded();
    return true;
}

void WindowHost::set_vsync() {
    SDL_DisplayMode mode;
    int hz = 0;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0) hz = mode.refresh_rate;
    // A scripted shot runs flat out: its frames are fixed steps, not the display's.
    if (options_.screenshot) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    bool vsync = SDL_GL_SetSwapInterval(-1) == 0;  // adaptive: late frames tear rather than halve the rate
    if (!vsync) vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) zel::log::info("window: no vsync; frames are capped at the display's rate");
    pacer_.emplace(refresh_interval(hz), vsync);
}

void WindowHost::set_icon() {
    constexpr int kSize = 64;
    std::vector<uint8_t> pixels = draw_icon(kSize);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

Size WindowHost::screen_size() const {
    Size s;
    SDL_GetWindowSize(window_, &s.w, &s.h);
    return s;
}

Size WindowHost::drawable_size() const {
    Size s;
    SDL_GL_GetDrawableSize(window_, &s.w, &s.h);
    return s;
}

int WindowHost::run() {
    zel::Texture::set_drawn_here(true);
    app_ = std::make_unique<App>(options_);
    if (replay_) app_->use_replay(*replay_);
    if (!app_->start()) {
        std::cerr << "zelvrin: the game could not start (see the lines above)\n";
        return 1;
    }
    SetHostActivity(activity_);
    on_display_lost([this] { app_->save_progress(); });
    if (replay_) return run_replay();

    const bool scripted = this->scripted();
    std::optional<ScenarioRunner> runner;
    if (script_) {
        ScenarioHost host;
        host.shot_dir = options_.shot_dir;
        host.shot = [this](const std::filesystem::path& path) { return capture_to(path, true); };
        runner.emplace(*script_, std::move(host), options_.fps);
    }
    const float fixed_dt = 1.0f / static_cast<float>(options_.fps);
    const uint64_t shot_frame =
        scripted ? std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(options_.seconds * options_.fps))) : 0;
    int exit_code = 0;
    double last = seconds_now();

    while (running_) {
        poll_events();
        if (const int sig = StopSignals::requested()) {
            app_->stopped_by(sig);
            running_ = false;
        }
        if (!running_) break;
        fit_in_frame();
        if (background_.in_background() && !scripted) {
            // An app off the screen gets no frames; wait for it to come back.
            SDL_WaitEventTimeout(nullptr, 100);
            last = seconds_now();
            continue;
        }
        const double frame_start = seconds_now();
        if (reset_clock_) {
            last = frame_start;
            reset_clock_ = false;
        }
        const float dt = scripted ? fixed_dt : window_frame_dt(frame_start - last);
        last = frame_start;

        activity_->update(app_->world().clock().unscaled_time);
        feed_input();
        if (runner && !runner->before_frame(*app_)) break;
        app_->frame(dt);
        after_scene_switch();
        ask_pending_question();
        if (activity_->quit_requested()) break;

        if (options_.screenshot && app_->frames() >= shot_frame) {
            exit_code = capture_to(*options_.screenshot, true) ? 0 : 1;
            if (exit_code == 0) zel::log::info("window: wrote " + *options_.screenshot);
            break;
        }
        // A still screen (a paused run, a page at rest) is drawn once: the
        // game still runs every frame, so input, sound and whatever starts
        // to move again are never held up; only the same picture is not
        // drawn again. A screenshot reads the back buffer, so it draws.
        const bool still = !redraw_ && screenshots_wanted_ == 0;
        redraw_ = false;
        const bool drawn = present(still);

        if (!scripted && options_.seconds_given && app_->world().clock().unscaled_time >= options_.seconds) break;
        if (pacer_ && drawn) {
            const double pause = pacer_->sleep_after(seconds_now() - frame_start);
            if (pause > 0) std::this_thread::sleep_for(std::chrono::duration<double>(pause));
        } else if (pacer_) {
            // No swap waited for the display: keep the display's rate.
            const double pause = pacer_->interval() - (seconds_now() - frame_start);
            if (pause > 0) std::this_thread::sleep_for(std::chrono::duration<double>(pause));
        }
    }

    // The host goes away before the game's switch-off, so that nothing of
    // the shutdown rumbles or asks questions through a closing window; the
    // switch-off saves stand in for the last words from here on.
    SetHostActivity(nullptr);
    on_display_lost(nullptr);
    if (!runner) {
        app_->shutdown();
        return exit_code;
    }
    // The game quit, or the window was closed, before the script ended.
    runner->game_quit();
    return finish_session(*app_, &*runner);
}

// A replay at its own pace: each display frame plays the recorded frames its
// real time (times the speed) covers, so the run moves as it did, only
// drawn at this display's rate. The player's hand does not reach the game.
int WindowHost::run_replay() {
    driver_.emplace(app_->replay());
    const Size first = screen_size();
    app_->world().input().set_screen_size({static_cast<float>(first.w), static_cast<float>(first.h)});
    driver_->step(*app_);  // the run scene comes up
    int exit_code = 0;
    double last = seconds_now();
    while (running_) {
        poll_events();
        if (!running_) break;
        fit_in_frame();
        const double now = seconds_now();
        const double real = std::min(0.25, now - last);
        last = now;
        // The pictures follow the window's size; the run does not depend on it.
        const Size size = screen_size();
        app_->world().input().set_screen_size({static_cast<float>(size.w), static_cast<float>(size.h)});
        int played = 0;
        if (options_.screenshot) {
            // A picture of the replay at --seconds: as fast as it goes.
            while (!driver_->done() && driver_->seconds_played() < options_.seconds) {
                driver_->step(*app_);
                ++played;
            }
            show_replay_state(true);
            exit_code = capture_to(*options_.screenshot, true) ? 0 : 1;
            if (exit_code == 0) zel::log::info("window: wrote " + *options_.screenshot);
            break;
        }
        played += driver_->play_due(*app_, real);
        after_scene_switch();
        show_replay_state(played > 0);
        present();
        // --seconds: close after that much of the replay, or at its end.
        if (options_.seconds_given && (driver_->done() || driver_->seconds_played() >= options_.seconds)) break;
        if (pacer_) {
            const double pause = pacer_->sleep_after(seconds_now() - now);
            if (pause > 0) std::this_thread::sleep_for(std::chrono::duration<double>(pause));
        }
    }
    SetHostActivity(nullptr);
    const replay::Outcome played = RunTape::get().played_outcome();
    if (driver_->done())
        zel::log::info(std::string("window: the replay ") +
                       (same_outcome(app_->replay().outcome, played) ? "played as recorded"
                                                                     : "did not play as recorded"));
    std::cout << replay_report(*options_.replay, app_->replay(), played, driver_->played()).dump() << std::endl;
    app_->shutdown();
    return exit_code;
}

void WindowHost::on_replay_key(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_SPACE:
        case SDL_SCANCODE_P:
        case SDL_SCANCODE_PAUSE: driver_->paused = !driver_->paused; break;
        case SDL_SCANCODE_1: driver_->speed = 1; break;
        case SDL_SCANCODE_2: driver_->speed = 2; break;
        case SDL_SCANCODE_4: driver_->speed = 4; break;
        case SDL_SCANCODE_ESCAPE: running_ = false; break;
        case SDL_SCANCODE_F11: toggle_fullscreen(); break;
        case SDL_SCANCODE_F12: ++screenshots_wanted_; break;
        default: break;
    }
}

void WindowHost::show_replay_state(bool framed) {
    const Size screen = screen_size();
    show_replay_label(*app_, *driver_, static_cast<float>(screen.w), static_cast<float>(screen.h), framed,
                      {text::Get(text::T::ReplayWindowControls), text::Get(text::T::ReplayWindowResume),
                       text::Get(text::T::ReplayWindowLeave)});
}

void WindowHost::poll_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) on_event(e);
}

void WindowHost::on_event(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_MAXIMIZED: redraw_ = true; break;
            default: break;
        }
    }
    if (replay_) {
        // The replay's hand is the recorded one; the keys drive the playback.
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
            running_ = false;
        else if (e.type == SDL_KEYDOWN && !e.key.repeat)
            on_replay_key(e.key.keysym.scancode);
        else if (e.type == SDL_WINDOWEVENT)
            if (auto went = background_.on_window_event(e.window.event)) driver_->paused = driver_->paused || *went;
        return;
    }
    if (script_) {
        // The script is the only hand on the game; the window still closes.
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
            running_ = false;
        return;
    }
    zel::Input& in = app_->world().input();
    const Size screen = screen_size();
    switch (e.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_WINDOWEVENT: on_window_event(e.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: push_key(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0); break;
        case SDL_TEXTINPUT: in.push_text(e.text.text); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; their mouse copies would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            last_mouse_ = mouse_to_screen(e.button.x, e.button.y, screen);
            mouse_down_ = e.type == SDL_MOUSEBUTTONDOWN;
            in.push_pointer({mouse_down_ ? zel::PointerEvent::Type::Down : zel::PointerEvent::Type::Up, last_mouse_,
                             kMousePointerId});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            last_mouse_ = mouse_to_screen(e.motion.x, e.motion.y, screen);
            in.push_pointer({zel::PointerEvent::Type::Move, last_mouse_, kMousePointerId});
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
#if SDL_VERSION_ATLEAST(2, 26, 0)
            const zel::Vec2 at = mouse_to_screen(e.wheel.mouseX, e.wheel.mouseY, screen);
#else
            const zel::Vec2 at = last_mouse_;
#endif
            in.push_wheel({at, wheel_delta(e.wheel.preciseX, e.wheel.preciseY,
                                           e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)});
            break;
        }
        case SDL_FINGERDOWN:
            in.push_pointer({zel::PointerEvent::Type::Down, finger_to_screen(e.tfinger.x, e.tfinger.y, screen),
                             fingers_.down(e.tfinger.fingerId)});
            break;
        case SDL_FINGERMOTION:
            if (auto id = fingers_.find(e.tfinger.fingerId))
                in.push_pointer({zel::PointerEvent::Type::Move, finger_to_screen(e.tfinger.x, e.tfinger.y, screen), *id});
            break;
        case SDL_FINGERUP:
            if (auto id = fingers_.up(e.tfinger.fingerId))
                in.push_pointer({zel::PointerEvent::Type::Up, finger_to_screen(e.tfinger.x, e.tfinger.y, screen), *id});
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED: controllers_.on_event(e); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto key = key_for_controller_button(e.cbutton.button))
                deliver_key(in, *key, e.type == SDL_CONTROLLERBUTTONDOWN, false);
            break;
        default: break;
    }
}

void WindowHost::on_window_event(const SDL_WindowEvent& e) {
    if (auto went = background_.on_window_event(e.event)) enter_background(*went);
    if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) release_everything();
    // A shot is taken whether or not the desktop gives the window the keyboard.
    if (!scripted() && (e.event == SDL_WINDOWEVENT_FOCUS_LOST || e.event == SDL_WINDOWEVENT_FOCUS_GAINED))
        app_->world().input().push_focus(e.event == SDL_WINDOWEVENT_FOCUS_GAINED);
    if (e.event == SDL_WINDOWEVENT_CLOSE) running_ = false;
}

void WindowHost::enter_background(bool background) {
    zel::log::info(background ? "window: the game went to the background" : "window: the game came back");
    if (background) {
        release_everything();
        app_->save_progress();
    }
    zel::pause_sdl_audio(background);
    AdsApplicationPause(background);
}

void WindowHost::push_key(SDL_Scancode code, bool down, bool repeat) {
    // A desktop key only: the game never sees it.
    if (code == SDL_SCANCODE_F3) {
        if (down && !repeat) ShowFPS::Toggle(app_->world());
        return;
    }
    auto key = key_for_scancode(code);
    if (!key) return;
    if (down && !repeat && *key == zel::Key::F11) toggle_fullscreen();
    if (down && !repeat && *key == zel::Key::F12) ++screenshots_wanted_;
    deliver_key(app_->world().input(), *key, down, repeat);
}

// Presses that will never see their release (the window lost the keyboard,
// a dialog took the events) are let go, so nothing stays held down.
void WindowHost::release_everything() {
    zel::Input& in = app_->world().input();
    for (int k = 0; k < static_cast<int>(zel::Key::Count); ++k) {
        auto key = static_cast<zel::Key>(k);
        if (in.key_held(key)) in.push_key(key, false);
    }
    if (mouse_down_) {
        in.push_pointer({zel::PointerEvent::Type::Up, last_mouse_, kMousePointerId});
        mouse_down_ = false;
    }
    fingers_ = FingerIds{};
}

void WindowHost::feed_input() {
    zel::Input& in = app_->world().input();
    const Size s = screen_size();
    in.set_screen_size({static_cast<float>(s.w), static_cast<float>(s.h)});
    if (script_) return;
    // The keys steer through their events and the player's bindings (the run
    // reads them); the axis carries the controllers alone, so a key bound
    // away from steering no longer steers.
    in.set_axis(steer_axis(false, false, controllers_.stick_x(), controllers_.pad_left(), controllers_.pad_right()));
}

void WindowHost::ask_pending_question() {
    auto answer = activity_->take_question();
    if (!answer) return;
    // Asked in the game, like every other page; the system's box is kept for
    // a scene without a dialog layer.
    if (content::AskQuitInGame(answer)) return;
    if (scripted()) {
        answer(false);  // a scripted run never stops for a system box
        return;
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, text::Get(text::T::QuitKeepPlaying).c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, text::Get(text::T::QuitConfirm).c_str()},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, window_, kTitle,
                                 text::Get(text::T::QuitQuestion).c_str(), 2, buttons, nullptr};
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        // Without a dialog there is no way to ask; the window's close button still quits.
        zel::log::warning(std::string("window: cannot ask whether to quit: ") + SDL_GetError());
        chosen = 0;
    }
    // The dialog took the events meanwhile, the Escape release among them.
    release_everything();
    reset_clock_ = true;
    answer(chosen == 1);
}

void WindowHost::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        zel::log::warning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
}

// A scene switch frees the old scene's objects, and a few seconds later the
// renderer frees the textures nothing draws any more; the allocator keeps
// such pages for reuse unless asked to give them back.
void WindowHost::after_scene_switch() {
    constexpr int kSettleFrames = 150;  // past the renderer's next sweep
    const std::string& now = app_->world().scene_name();
    if (now != scene_) {
        scene_ = now;
        frames_in_scene_ = 0;
    }
    if (++frames_in_scene_ != kSettleFrames) return;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

bool WindowHost::present(bool still) {
    const bool drawn = draw_frame(still);
    // Two taps between frames are two pictures, of the same frame.
    for (; screenshots_wanted_ > 0; --screenshots_wanted_) {
        const auto path = next_screenshot_path(zel::data_dir());
        if (capture_to(path, false)) zel::log::info("window: screenshot saved to " + path.string());
    }
    if (drawn) SDL_GL_SwapWindow(window_);
    // Once the frame is on the screen, so a test that reads it sees it.
    if (options_.test_title_probe) show_probe();
    return drawn;
}

// The tests' window onto the game: what it has done so far, in the title.
void WindowHost::show_probe() {
    const zel::World& w = app_->world();
    char title[160];
    std::snprintf(title, sizeof title, "%s frame=%llu time=%.3f scene=%s", kTitle,
                  static_cast<unsigned long long>(app_->frames()), w.clock().unscaled_time, w.scene_name().c_str());
    SDL_SetWindowTitle(window_, title);
}

bool WindowHost::draw_frame(bool still) {
    const Size px = drawable_size();
    const zel::DrawPoses drawn(app_->world());
    // The shake moves the camera for the picture only; the game never sees it.
    const double now = app_->world().clock().unscaled_time;
    zel::Camera* camera = shake_.active(now) ? zel::Camera::main() : nullptr;
    zel::Vec3 saved{};
    if (camera) {
        saved = camera->transform().local_position();
        camera->transform().set_local_position(saved + shake_.offset(now));
    }
    bool made = true;
    if (still)
        made = renderer_->draw_if_changed(app_->world(), px.w, px.h);
    else
        renderer_->draw(app_->world(), px.w, px.h);
    if (camera) camera->transform().set_local_position(saved);
    return made;
}

bool WindowHost::capture_to(const std::filesystem::path& path, bool offscreen) {
    const Size px = drawable_size();
    // A scripted shot draws into a framebuffer of its own: the window's back
    // buffer may not be kept for a window the display does not show.
    const bool own = offscreen && renderer_->set_offscreen(px.w, px.h);
    if (own) draw_frame();
    std::vector<uint8_t> pixels = renderer_->read_pixels(px.w, px.h);
    if (own) renderer_->set_offscreen(0, 0);
    if (pixels.empty() && offscreen && !own) {
        draw_frame();
        pixels = renderer_->read_pixels(px.w, px.h);
    }
    if (pixels.empty()) {
        zel::log::error("window: the frame could not be read back");
        return false;
    }
    return write_png(path, px.w, px.h, pixels);
}

void WindowHost::close() {
    zel::set_clipboard_writer(nullptr);
    controllers_.close_all();
    if (audio_up_) zel::shutdown_sdl_audio();
    audio_up_ = false;
    if (renderer_) {
        if (gl_) SDL_GL_MakeCurrent(window_, gl_);
        renderer_->shutdown();
        renderer_.reset();
    }
    if (gl_) SDL_GL_DeleteContext(gl_);
    gl_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdl_up_) SDL_Quit();
    sdl_up_ = false;
}

}  // namespace

std::string missing_display_reason(const char* display, const char* wayland_display, const char* video_driver) {
    auto set = [](const char* v) { return v && *v; };
    if (set(display) || set(wayland_display) || set(video_driver)) return {};
    return "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

bool driver_shows_a_window(const char* driver) {
    if (!driver) return false;
    std::string name(driver);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* shown : {"x11", "wayland", "cocoa", "windows", "winrt", "uikit", "android", "kmsdrm"})
        if (name == shown) return true;
    return false;
}

int run_window(const Options& options, const scenario::Scenario* script, const replay::Replay* replay) {
    const std::string missing =
        missing_display_reason(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"));
    if (!missing.empty()) {
        say_no_window(missing);
        return 1;
    }
    const auto dir = use_data_dir(options);
    const auto lock = lock_data_dir(dir);
    if (!lock) {
        // A player who double-clicked the icon sees why no second game
        // opened; a scripted run is never held up by a box.
        if (!options.screenshot && !script)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kTitle,
                                     "Zelvrin is already running.\n\nOnly one game at a time can use its saves; "
                                     "switch to the open one.",
                                     nullptr);
        return kExitRunning;
    }
    HostLog log(dir, options.verbose);
    WindowHost host(options, script, replay);
    if (!host.open()) return 1;
    return host.run();
}

}  // namespace app::window
