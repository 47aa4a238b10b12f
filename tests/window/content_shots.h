#pragma once
// The authored game drawn offscreen, for the tests that look at its screens:
// a world with the content, the interface and the ads of a fresh process, a
// renderer of the window's size, the taps a player makes and the PNGs
// (written into $ZELVRIN_SHOTS_DIR when set, else a temporary folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsSetup.h"
#include "app/window/screenshot.h"
#include "content/Content.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "render_fixture.h"
#include "support/fresh_process.h"
#include "support/temp_dir.h"

namespace render_test {

template <class Base = ::testing::Test>
class ContentShots : public Base {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void TearDown() override {
        world.reset();
        fresh_process();
    }

    // The renderer at w x h pixels and the folder of the PNGs. Call it after
    // checking that there is a GL context (GlContext::get()).
    void open_shots(int w, int h) {
        ASSERT_TRUE(renderer.init(gl_loader));
        ASSERT_TRUE(renderer.set_offscreen(w, h));
        if (const char* d = std::getenv("ZELVRIN_SHOTS_DIR"))
            out = d;
        else
            out = temp.path();
        std::filesystem::create_directories(out);
    }
    // A new world on the content of a fresh process, on a w x h screen.
    void start_world(AdsMode ads, int w, int h) {
        world.reset();
        fresh_process();
        RegisterContent();
        world = std::make_unique<zel::World>();
        zel::UiSystem::install(*world);
        SetAdsMode(ads);
        CreateAdsManager();
        world->input().set_screen_size({static_cast<float>(w), static_cast<float>(h)});
    }

    // The frame at w x h pixels (rows top first); written as a PNG into the
    // shots' folder under that name when one is given.
    std::vector<uint8_t> draw_shot(int w, int h, const std::string& file = "") {
        renderer.draw(*world, w, h);
        std::vector<uint8_t> px = renderer.read_pixels(w, h);
        if (!file.empty()) { EXPECT_TRUE(app::window::write_png(out / file, w, h, px)) << file; }
        return px;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(kDt);
    }
    // "Page/Control": the active Control somewhere below an object named
    // Page (or anywhere, without a Page), that accept takes when given.
    zel::GameObject* find(const std::string& path, const std::function<bool(zel::GameObject*)>& accept = {}) {
        const size_t slash = path.find('/');
        const std::string ancestor = slash == std::string::npos ? "" : path.substr(0, slash);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        std::function<zel::GameObject*(zel::GameObject*, bool)> walk = [&](zel::GameObject* g, bool below) {
            if (!g->active_in_hierarchy()) return static_cast<zel::GameObject*>(nullptr);
            if (g->name() == name && (ancestor.empty() || below) && (!accept || accept(g))) return g;
            const bool in = below || g->name() == ancestor;
            for (auto& c : g->children())
                if (zel::GameObject* hit = walk(c.get(), in)) return hit;
            return static_cast<zel::GameObject*>(nullptr);
        };
        for (zel::GameObject* root : world->roots())
            if (zel::GameObject* hit = walk(root, false)) return hit;
        return nullptr;
    }
    // Pointer down and up over the middle of the named active object.
    void tap(const std::string& path) {
        zel::GameObject* obj = find(path);
        ASSERT_NE(obj, nullptr) << path;
        const zel::Vec2 at = zel::ensure_rect_transform(obj)->screen_center();
        world->input().push_pointer({zel::PointerEvent::Type::Down, at, 0});
        frames(1);
        world->input().push_pointer({zel::PointerEvent::Type::Up, at, 0});
        frames(1);
    }

    TempDir temp;
    std::filesystem::path out;
    std::unique_ptr<zel::World> world;
    zel::render::Renderer renderer;
};

}  // namespace render_test
