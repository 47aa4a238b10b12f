#pragma once
// A hidden SDL window with a GL 3.3 core context for drawing tests, made
// once per test program. Under X (Xvfb) it is an X window; with no display
// SDL falls back to its offscreen driver (EGL). Tests draw into the
// renderer's offscreen framebuffer, so nothing depends on the window's own
// back buffer. When no context can be made, every drawing test skips.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_driver_pin.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/render/gl_renderer.h"
#include "platform/ui/ui.h"
#include "platform/world.h"

namespace render_test {

class GlContext {
public:
    // The shared context, made current; null when this machine has none.
    static GlContext* get() {
        static std::unique_ptr<GlContext> ctx = make();
        if (ctx) SDL_GL_MakeCurrent(ctx->window_, ctx->context_);
        return ctx.get();
    }
    static std::string& why_not() {
        static std::string reason;
        return reason;
    }
    ~GlContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

private:
    static std::unique_ptr<GlContext> make() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why_not() = std::string("no video: ") + SDL_GetError();
            return nullptr;
        }
        auto c = std::unique_ptr<GlContext>(new GlContext);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        c->window_ = SDL_CreateWindow("render test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!c->window_) {
            why_not() = std::string("no window: ") + SDL_GetError();
            return nullptr;
        }
        c->context_ = SDL_GL_CreateContext(c->window_);
        if (!c->context_) {
            why_not() = std::string("no GL 3.3 core context: ") + SDL_GetError();
            return nullptr;
        }
        zel::render::keep_gl_driver_loaded();
        return c;
    }
    GlContext() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

inline void* gl_loader(const char* name) { return SDL_GL_GetProcAddress(name); }

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline std::string str(Rgba c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

inline Rgba rgba(const zel::Color& c) {
    auto q = [](float v) { return static_cast<int>(zel::clamp01(v) * 255.0f + 0.5f); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

inline bool close(Rgba a, Rgba b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A plain image under parent: pos its centre from the parent's, size in
// canvas units.
inline zel::Image* ui_image(const std::string& name, zel::Transform& parent, zel::Vec2 pos, zel::Vec2 size,
                            zel::Color c) {
    auto* go = zel::GameObject::create(name, &parent);
    auto* img = go->add_component<zel::Image>();
    auto* rt = go->get_component<zel::RectTransform>();
    rt->size_delta = size;
    rt->set_anchored_position(pos);
    img->set_color(c);
    return img;
}

// A renderer drawing into an offscreen target of kWidth x kHeight, with a
// world whose interface screen is the same size.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    zel::World world;
    zel::render::Renderer renderer;
    std::vector<uint8_t> pixels;

    void SetUp() override {
        if (!GlContext::get()) GTEST_SKIP() << GlContext::why_not();
        ASSERT_TRUE(renderer.init(gl_loader));
        ASSERT_TRUE(renderer.set_offscreen(kWidth, kHeight));
        world.input().set_screen_size({kWidth, kHeight});
    }

    void draw() {
        renderer.draw(world, kWidth, kHeight);
        pixels = renderer.read_pixels(kWidth, kHeight);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight * 4));
    }

    // x from the left, y from the bottom, as the scene and interface count.
    Rgba at(int x, int y) const {
        const size_t row = static_cast<size_t>(kHeight - 1 - y);
        const uint8_t* p = &pixels[(row * kWidth + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // How many pixels in the box [x0, x1) x [y0, y1) differ from c.
    int count_unlike(Rgba c, int x0, int y0, int x1, int y1, int tolerance = 8) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!close(at(x, y), c, tolerance)) ++n;
        return n;
    }
};

}  // namespace render_test
