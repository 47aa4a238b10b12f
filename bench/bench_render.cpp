// One drawn frame of a run at 1280 x 720: a tube of ten segments with traps,
// gems, the ball with its trail and sparks, and the run's interface (labels,
// counters, a progress bar), drawn by the GL renderer into an offscreen
// target of a hidden window's context. Without a display or GL 3.3 the
// benchmarks report that and do nothing.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/render/gl_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "platform/world.h"

// Every C++ allocation of the program is counted, so the benchmarks can
// show how many one steady frame makes (the driver's own mallocs are not).
// None of the three is inlined: GCC, seeing malloc() or free() inlined where
// new and delete meet, takes the pair for a mismatch (-Wmismatched-new-delete).
std::atomic<long> g_allocations{0};

[[gnu::noinline]] void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;

    GlWindow() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no video: ") + SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) error = std::string("no GL 3.3 core context: ") + SDL_GetError();
    }
    ~GlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok() const { return context != nullptr; }
};

GlWindow& gl_window() {
    static GlWindow w;
    return w;
}

void* loader(const char* name) { return SDL_GL_GetProcAddress(name); }

std::shared_ptr<zel::Texture> stripes() {
    auto t = std::make_shared<zel::Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            t->set_pixel(x, y, ((x / 8 + y / 8) % 2) ? zel::Color(0.85f, 0.9f, 1) : zel::Color(0.55f, 0.65f, 0.9f));
    t->wrap = zel::WrapMode::Repeat;
    t->mark_changed();
    return t;
}

zel::Text* label(zel::Transform* parent, const std::string& text, zel::Vec2 anchor, zel::Vec2 pos, int size,
                 zel::FontStyle style = zel::FontStyle::Normal) {
    auto* go = zel::GameObject::create("Label", parent);
    auto* t = go->add_component<zel::Text>();
    t->set_text(text);
    t->font_size = size;
    t->font_style = style;
    t->alignment = zel::TextAnchor::MiddleCenter;
    auto* rt = go->get_component<zel::RectTransform>();
    rt->anchor_min = rt->anchor_max = anchor;
    rt->size_delta = {400, static_cast<float>(size) * 1.5f};
    rt->set_anchored_position(pos);
    return t;
}

zel::Image* image(zel::Transform* parent, zel::Vec2 anchor, zel::Vec2 pos, zel::Vec2 size, zel::Color c) {
    auto* go = zel::GameObject::create("Image", parent);
    auto* img = go->add_component<zel::Image>();
    img->set_color(c);
    auto* rt = go->get_component<zel::RectTransform>();
    rt->anchor_min = rt->anchor_max = anchor;
    rt->size_delta = size;
    rt->set_anchored_position(pos);
    return img;
}

// What a run shows, built from platform pieces only. Returns the score label.
zel::Text* build_run(zel::World& world) {
    world.input().set_screen_size({kWidth, kHeight});
    auto* cam_go = zel::GameObject::create("Main Camera");
    cam_go->set_tag("MainCamera");
    auto* cam = cam_go->add_component<zel::Camera>();
    cam->background_color = zel::Color::rgb255(49, 77, 121);
    cam->far_clip = 300;
    cam_go->transform().set_position({0, 0.6f, 0.5f});

    auto* sun = zel::GameObject::create("Sun")->add_component<zel::Light>();
    sun->transform().set_euler_angles({35, 20, 0});

    zel::TubeSection wall_shape;
    wall_shape.inner_radius = 3;
    wall_shape.outer_radius = 3.4f;
    wall_shape.length = 20;
    wall_shape.segments = 48;
    auto wall_mesh = zel::Mesh::tube_section(wall_shape);
    auto wall_mat = std::make_shared<zel::Material>("Standard", zel::Color::white());
    wall_mat->set_main_texture(stripes());
    wall_mat->set_main_texture_scale({6, 4});
    auto trap_mesh = zel::Mesh::box({1.2f, 0.8f, 1.5f});
    auto trap_mat = std::make_shared<zel::Material>("Standard", zel::Color::rgb255(230, 60, 60));
    auto gem_mesh = zel::Mesh::sphere(0.3f, 12, 8);
    auto gem_mat = std::make_shared<zel::Material>("Standard", zel::Color::rgb255(80, 230, 255));
    gem_mat->set_color("_EmissionColor", zel::Color(0.1f, 0.3f, 0.4f));

    for (int s = 0; s < 10; ++s) {
        auto* seg = zel::GameObject::create("Segment " + std::to_string(s));
        seg->transform().set_position({0, 0, 20.0f * static_cast<float>(s)});
        auto* wall = zel::GameObject::create("Wall", &seg->transform());
        wall->add_component<zel::MeshRenderer>(wall_mesh, wall_mat);
        for (int k = 0; k < 3; ++k) {
            auto* trap = zel::GameObject::create("Trap", &seg->transform());
            float a = glm::radians(70.0f * static_cast<float>(k + s));
            trap->transform().set_local_position({2.6f * std::cos(a), 2.6f * std::sin(a), 4.0f + 5.0f * k});
            trap->transform().set_local_euler_angles({0, 0, glm::degrees(a) + 90});
            trap->add_component<zel::MeshRenderer>(trap_mesh, trap_mat);
        }
        for (int k = 0; k < 2; ++k) {
            auto* gem = zel::GameObject::create("Gem", &seg->transform());
            gem->transform().set_local_position({0, -2.4f, 7.0f + 8.0f * k});
            gem->add_component<zel::MeshRenderer>(gem_mesh, gem_mat);
        }
    }

    auto* ball = zel::GameObject::create("Ball");
    ball->transform().set_position({0, -2.4f, 2});
    ball->add_component<zel::MeshRenderer>(zel::Mesh::sphere(0.5f),
                                           std::make_shared<zel::Material>("Standard", zel::Color::rgb255(255, 210, 80)));
    auto* trail = ball->add_component<zel::TrailRenderer>();
    trail->time = 0.5f;
    trail->start_width = 0.6f;
    trail->start_color = zel::Color(1, 0.9f, 0.5f, 0.8f);
    auto* sparks = zel::GameObject::create("Sparks", &ball->transform())->add_component<zel::ParticleSystem>();
    sparks->start_lifetime = 0.6f;
    sparks->start_speed = 1.5f;
    sparks->start_size = 0.15f;
    sparks->emission_rate = 100;
    sparks->end_color = zel::Color(1, 1, 1, 0);
    sparks->set_shared_material(std::make_shared<zel::Material>("Particles/Additive"));
    // Half a second of riding gives the trail and the sparks their body.
    for (int f = 0; f < 30; ++f) {
        ball->transform().set_position({std::sin(f * 0.1f) * 0.5f, -2.4f, 2 + 0.2f * f});
        world.frame(1.0f / 60);
    }

    auto* canvas = zel::GameObject::create("Canvas")->add_component<zel::Canvas>();
    auto* root = &canvas->transform();
    zel::Text* score = label(root, "0", {0.5f, 1}, {0, -70}, 72, zel::FontStyle::Bold);
    label(root, "Best 1234", {0.5f, 1}, {0, -130}, 28);
    image(root, {1, 1}, {-170, -50}, {40, 40}, zel::Color::rgb255(80, 230, 255));
    label(root, "987", {1, 1}, {-60, -50}, 32, zel::FontStyle::Bold);
    image(root, {0.5f, 1}, {0, -180}, {600, 16}, zel::Color(0, 0, 0, 0.4f));
    auto* bar = image(root, {0.5f, 1}, {0, -180}, {600, 16}, zel::Color::rgb255(120, 255, 140));
    bar->type = zel::ImageType::Filled;
    bar->fill_method = zel::FillMethod::Horizontal;
    bar->set_fill_amount(0.42f);
    label(root, "Level 12", {0, 1}, {230, -180}, 24);
    label(root, "Level 13", {1, 1}, {-230, -180}, 24);
    image(root, {0, 1}, {60, -50}, {64, 64}, zel::Color(1, 1, 1, 0.8f));
    label(root, "II", {0, 1}, {60, -50}, 36, zel::FontStyle::Bold);
    label(root, "Drag to steer", {0.5f, 0}, {0, 120}, 30, zel::FontStyle::Italic);
    label(root, "Gems are paid when you leave", {0.5f, 0}, {0, 70}, 20);
    label(root, "x2", {0.5f, 0.5f}, {300, 0}, 40, zel::FontStyle::BoldItalic);
    return score;
}

struct Bench {
    zel::World world;
    zel::render::Renderer renderer;
    zel::Text* score = nullptr;
    bool ok = false;

    explicit Bench(benchmark::State& state) {
        if (!gl_window().ok()) {
            state.SkipWithError(gl_window().error.c_str());
            return;
        }
        SDL_GL_MakeCurrent(gl_window().window, gl_window().context);
        if (!renderer.init(loader) || !renderer.set_offscreen(kWidth, kHeight)) {
            state.SkipWithError("the renderer did not start");
            return;
        }
        score = build_run(world);
        // Uploads and glyph baking belong to the first frame, not the steady one.
        renderer.draw(world, kWidth, kHeight);
        renderer.finish();
        ok = true;
    }
    void counters(benchmark::State& state) {
        const auto& s = renderer.stats();
        state.counters["draw_calls"] = s.draw_calls;
        state.counters["triangles"] = s.triangles;
        state.counters["ui_batches"] = s.ui_batches;
    }
};

// The frame as the window draws it: submit, then wait for the GL. CPU time
// is the main thread's (our work and the driver's); the rasteriser's own
// threads show only in the real time.
void BM_RunFrame(benchmark::State& state) {
    Bench b(state);
    if (!b.ok) return;
    const long before = g_allocations.load();
    for (auto _ : state) {
        b.renderer.draw(b.world, kWidth, kHeight);
        b.renderer.finish();
    }
    b.counters(state);
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond);

// Only the submission: our walk of the scene and interface and the driver's
// front end, with the wait for the rasteriser left out of the timing.
void BM_RunFrameSubmitOnly(benchmark::State& state) {
    Bench b(state);
    if (!b.ok) return;
    for (auto _ : state) {
        b.renderer.draw(b.world, kWidth, kHeight);
        state.PauseTiming();
        b.renderer.finish();
        state.ResumeTiming();
    }
    b.counters(state);
}
BENCHMARK(BM_RunFrameSubmitOnly)->Unit(benchmark::kMicrosecond);

// The same with the score label changing every frame, as in a run: its
// layout is made again and new digits are baked once.
void BM_RunFrameScoreChanges(benchmark::State& state) {
    Bench b(state);
    if (!b.ok) return;
    int points = 0;
    for (auto _ : state) {
        b.score->set_text(std::to_string(++points));
        b.renderer.draw(b.world, kWidth, kHeight);
        b.renderer.finish();
    }
    b.counters(state);
}
BENCHMARK(BM_RunFrameScoreChanges)->Unit(benchmark::kMicrosecond);

}  // namespace
