// Every screen in windows of every shape, from a portrait phone to 21:9,
// with the ad banner up: each control a player can press lies wholly inside
// the window and clear of the banner's band, the controls of the screen on
// top take a press at their middle, the band itself stays the band's colour
// (nothing is drawn over it), and the ad card's texts stay inside the card.
// The frames are written as PNGs (into $ZELVRIN_SHOTS_DIR when set, else a
// temporary folder) to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ads/AdsSetup.h"
#include "ads/standins/AdStageView.h"
#include "app/window/screenshot.h"
#include "content/Content.h"
#include "content/menu/MenuNames.h"
#include "content/menu/QuitQuestion.h"
#include "engine/EventsMgr.h"
#include "engine/base/Singleton.h"
#include "platform/prefs.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "content_shots.h"
#include "render_fixture.h"
#include "run/GameManager.h"
#include "support/fresh_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace render_test;

namespace {


struct Shape {
    int w, h;
    const char* tag;
};

bool under(const zel::GameObject* g, const zel::GameObject* root) {
    for (; g; g = g->parent_object())
        if (g == root) return true;
    return false;
}

zel::Rect intersect(const zel::Rect& a, const zel::Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::string str(const zel::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}

class WindowShapes : public ContentShots<::testing::TestWithParam<Shape>> {
protected:
    void SetUp() override {
        if (!GlContext::get()) GTEST_SKIP() << GlContext::why_not();
        const Shape s = GetParam();
        // The local stand-ins fill the banner and the rewarded video.
        start_world(AdsMode::Local, s.w, s.h);
        open_shots(s.w, s.h);
    }
    AdStageView* stage() {
        zel::GameObject* ads = world->find("IAdsManager");
        return ads ? ads->get_component_in_children<AdStageView>(true) : nullptr;
    }
    // Closes the full-screen ads on screen (the video after a lost run, a
    // rewarded one) as a player does, once their close button shows.
    void skipAds() {
        for (int i = 0; i < 60 * 40 && stage()->overlayRoot()->active_in_hierarchy(); ++i) {
            if (find("AdOverlay/Close")) tap("AdOverlay/Close");
            frames(1);
        }
        ASSERT_FALSE(stage()->overlayRoot()->active_in_hierarchy()) << "an ad that does not close";
    }
    zel::Rect window() const { return {0, 0, static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)}; }

    // What of the element a player can see: its rectangle cut by the rect
    // masks above it (a grid's items scrolled out of view show nothing).
    static zel::Rect visible(zel::GameObject* g) {
        zel::Rect r = zel::ensure_rect_transform(g)->screen_rect();
        for (zel::GameObject* p = g->parent_object(); p; p = p->parent_object())
            if (auto* m = p->get_component<zel::RectMask>(); m && m->enabled())
                r = intersect(r, zel::ensure_rect_transform(p)->screen_rect());
        return r;
    }

    // Every shown button of the game (the ads' own aside): inside the
    // window, clear of the band; and the named ones on top take a press.
    void checkScreen(const std::string& screen, const std::vector<std::string>& onTop) {
        SCOPED_TRACE(screen + " at " + GetParam().tag);
        AdStageView* ads = stage();
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(ads->band() && ads->band()->is_active_and_enabled());
        ASSERT_TRUE(ads->bannerRoot()->active_in_hierarchy()) << "the banner is up";
        const zel::Rect band = ads->band()->rect_transform()->screen_rect();
        EXPECT_NEAR(band.width, window().width, 0.5);
        const zel::Rect banner = zel::ensure_rect_transform(ads->bannerRoot())->screen_rect();
        EXPECT_GE(banner.y, -0.5f);
        EXPECT_LE(banner.y + banner.height, band.y + band.height + 0.5f) << "the banner lies in its band";

        int buttons = 0;
        std::function<void(zel::GameObject*)> walk = [&](zel::GameObject* g) {
            if (!g->active_in_hierarchy() || g == ads->game_object()) return;
            if (auto* b = g->get_component<zel::Button>(); b && b->is_active_and_enabled()) {
                const zel::Rect r = visible(g);
                if (r.width > 0.5f && r.height > 0.5f) {
                    ++buttons;
                    const zel::Rect w = window();
                    EXPECT_TRUE(r.x >= w.x - 1 && r.y >= w.y - 1 && r.x + r.width <= w.width + 1 &&
                                r.y + r.height <= w.height + 1)
                        << g->name() << " " << str(r) << " is cut by the window's edge";
                    EXPECT_GT(r.y, band.y + band.height - 1) << g->name() << " " << str(r) << " reaches into the band "
                                                             << str(band);
                }
            }
            for (auto& c : g->children()) walk(c.get());
        };
        for (zel::GameObject* root : world->roots()) walk(root);
        EXPECT_GT(buttons, 0);

        for (const std::string& name : onTop) {
            zel::GameObject* g = find(name);
            ASSERT_NE(g, nullptr) << name;
            zel::Graphic* hit = zel::UiSystem::raycast(*world, visible(g).center());
            EXPECT_TRUE(hit && under(hit->game_object(), g)) << name << " does not take a press at its middle";
        }

        // Pixels: the band is drawn over everything, so outside the banner
        // its rows show nothing but the band's own colour.
        const Shape s = GetParam();
        renderer.draw(*world, s.w, s.h);
        const std::vector<uint8_t> px = renderer.read_pixels(s.w, s.h);
        EXPECT_TRUE(app::window::write_png(out / (screen + "_" + s.tag + ".png"), s.w, s.h, px));
        const Rgba bandColour = rgba(ads->band()->get_color());
        int off = 0, all = 0;
        for (int y = 0; y < static_cast<int>(band.height) - 3; ++y)
            for (int x = 0; x < s.w; x += 3) {
                if (x >= banner.x - 2 && x <= banner.x + banner.width + 2 && y <= banner.y + banner.height + 2) continue;
                const uint8_t* p = &px[(static_cast<size_t>(s.h - 1 - y) * s.w + x) * 4];
                ++all;
                off += !close({p[0], p[1], p[2], 255}, bandColour, 3);
            }
        EXPECT_EQ(off, 0) << off << " of " << all << " band pixels show something else";
    }
};

TEST_P(WindowShapes, EveryScreenFitsTheWindowAndLeavesTheBannerItsBand) {
    namespace names = menu_names;
    world->load_scene(names::kScene);
    frames(240);  // the stand-in banner fills
    checkScreen("menu", {names::kLevelButton, names::kShopButton, names::kSettingsButton});

    tap(names::kShopButton);
    frames(40);
    checkScreen("shop", {"Shop/TabA", "Shop/TabB", "Shop/TabC", "Shop/Item_1", "Shop/Back"});
    tap("Shop/Back");
    frames(40);
    tap(names::kLevelButton);
    frames(40);
    checkScreen("levels", {"Levels/Tab1", "Levels/Tab2", "Levels/Item_1", "Levels/Back"});
    tap("Levels/Back");
    frames(40);
    tap(names::kSettingsButton);
    frames(40);
    checkScreen("settings", {"Settings/Sound", "Settings/Vibration", "Settings/Help", "Settings/Back"});
    tap("Settings/Help");
    frames(40);
    checkScreen("help", {"Help/Prev", "Help/Next", "Help/Close"});
    tap("Help/Close");
    frames(10);
    tap("Settings/Back");
    frames(40);
    std::function<void(bool)> answer = [](bool) {};
    ASSERT_TRUE(content::AskQuitInGame(answer));
    frames(40);
    checkScreen("quit", {"TipsDialog/sure", "TipsDialog/close"});
    tap("TipsDialog/close");
    frames(40);

    // An endless run left alone meets a trap within a few seconds.
    GameManager::Instance().initGame(0);
    for (int i = 0; i < 60 * 40 && !find("Fail/BackBtn"); ++i) frames(1);
    ASSERT_NE(find("Fail/BackBtn"), nullptr) << "the run never ended";
    skipAds();
    frames(60);
    checkScreen("fail", {"Fail/SaveBtn", "Fail/LvAdsBtn", "Fail/ZhuanPanBtn", "Fail/ShareBtn", "Fail/BackBtn"});

    // The revive's rewarded video: its card inside the window, and on the
    // card's paper a clear margin along both sides (no text runs into the
    // border).
    tap("Fail/SaveBtn");
    frames(30);
    AdStageView* ads = stage();
    ASSERT_TRUE(ads->overlayRoot()->active_in_hierarchy()) << "the rewarded video shows";
    const Shape s = GetParam();
    renderer.draw(*world, s.w, s.h);
    const std::vector<uint8_t> px = renderer.read_pixels(s.w, s.h);
    EXPECT_TRUE(app::window::write_png(out / (std::string("ad_") + s.tag + ".png"), s.w, s.h, px));
    zel::RectTransform* paperRt = ads->networkText()->rect_transform()->parent_rect();
    const zel::Rect paper = paperRt->screen_rect();
    const zel::Rect w = window();
    EXPECT_TRUE(intersect(paper, w).width == paper.width && intersect(paper, w).height == paper.height)
        << "the card " << str(paper) << " is cut";
    const float unit = paper.width / paperRt->size().x;
    const Rgba paperColour = rgba(paperRt->game_object()->get_component<zel::Image>()->get_color());
    int inked = 0;
    const int margin = static_cast<int>(14 * unit);
    for (int y = static_cast<int>(paper.y) + 2; y < static_cast<int>(paper.y + paper.height - 62 * unit); ++y)
        for (int d = 2; d < margin; ++d)
            for (int x : {static_cast<int>(paper.x) + d, static_cast<int>(paper.x + paper.width) - 1 - d}) {
                const uint8_t* p = &px[(static_cast<size_t>(s.h - 1 - y) * s.w + x) * 4];
                inked += !close({p[0], p[1], p[2], 255}, paperColour, 40);
            }
    EXPECT_EQ(inked, 0) << "the ad card's text runs into its border";
    const zel::Rect closeBox = zel::ensure_rect_transform(ads->closeButton()->game_object())->screen_rect();
    EXPECT_EQ(intersect(closeBox, w).width, closeBox.width) << "the close button is cut";
    EXPECT_EQ(intersect(closeBox, w).height, closeBox.height) << "the close button is cut";
    skipAds();
    frames(60);

    tap("Fail/ZhuanPanBtn");
    frames(60);
    checkScreen("wheel", {"Wheel/ZhuanBtn", "Wheel/DblBtn", "Wheel/HomeBtn"});
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes,
                         ::testing::Values(Shape{1280, 720, "1280x720"}, Shape{1280, 560, "1280x560"},
                                           Shape{720, 1280, "720x1280"}, Shape{2560, 1080, "2560x1080"},
                                           Shape{1080, 2340, "1080x2340"}),
                         [](const auto& info) {
                             return std::string("W") + std::to_string(info.param.w) + "H" +
                                    std::to_string(info.param.h);
                         });

}  // namespace
