// Every label of the run and of its panels, drawn in every tube skin, stands
// out from the pixels right round its glyphs by a WCAG contrast of at least
// 4.5:1 (relative luminance of the label's colour against the mean of a thin
// ring of pixels two to three pixels off its glyphs). The frames are written
// as PNGs (into $ZELVRIN_SHOTS_DIR when set, else a temporary folder).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "progress/SaveDataManager.h"
#include "ads/AdsSetup.h"
#include "app/window/screenshot.h"
#include "content/Content.h"
#include "engine/EventsMgr.h"
#include "engine/base/Singleton.h"
#include "platform/prefs.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "progress/UserInfo.h"
#include "content_shots.h"
#include "render_fixture.h"
#include "run/GameManager.h"
#include "support/fresh_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace render_test;

namespace {

constexpr int kW = 1280, kH = 720;

double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(double r, double g, double b) {
    return 0.2126 * channel(r / 255) + 0.7152 * channel(g / 255) + 0.0722 * channel(b / 255);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Measure {
    int glyphs = 0;  // pixels of the label's own colour
    double ratio = 0;
};

// px: RGBA rows top first, as read back for a PNG; the label's rectangle is
// in screen pixels from the bottom left.
Measure measure(const std::vector<uint8_t>& px, const zel::Text& label) {
    const zel::Color c = label.draw_color();
    const Rgba ink{static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                   static_cast<int>(c.b * 255 + 0.5f), 255};
    const zel::Rect r = label.rect_transform()->screen_rect();
    const int x0 = std::max(0, static_cast<int>(r.x) - 6), x1 = std::min(kW, static_cast<int>(r.x + r.width) + 6);
    const int y0 = std::max(0, static_cast<int>(r.y) - 6), y1 = std::min(kH, static_cast<int>(r.y + r.height) + 6);
    if (x1 <= x0 || y1 <= y0) return {};
    const int w = x1 - x0, h = y1 - y0;
    auto at = [&](int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
        return Rgba{p[0], p[1], p[2], 255};
    };
    const zel::Rect own = label.rect_transform()->rect();
    std::vector<uint8_t> glyph(static_cast<size_t>(w) * h);
    Measure m;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Inside the label's own rectangle, turned as it is (a wheel's
            // label), so nothing of its colour beside it counts as a glyph.
            const auto local = label.rect_transform()->screen_to_local({x + 0.5f, y + 0.5f});
            const bool in = local && own.contains(*local);
            if (in && close(at(x, y), ink, 40)) {
                glyph[static_cast<size_t>(y - y0) * w + (x - x0)] = 1;
                ++m.glyphs;
            }
        }
    // Chebyshev distance to the nearest glyph pixel, up to 3.
    double sum = 0;
    int ring = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (glyph[static_cast<size_t>(y - y0) * w + (x - x0)] || close(at(x, y), ink, 80)) continue;
            int d = 4;
            for (int dy = -3; dy <= 3 && d > 1; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int gx = x + dx - x0, gy = y + dy - y0;
                    if (gx < 0 || gy < 0 || gx >= w || gy >= h || !glyph[static_cast<size_t>(gy) * w + gx]) continue;
                    d = std::min(d, std::max(std::abs(dx), std::abs(dy)));
                }
            if (d < 2 || d > 3) continue;
            const Rgba p = at(x, y);
            sum += luminance(p.r, p.g, p.b);
            ++ring;
        }
    if (ring == 0) return m;
    m.ratio = contrast(luminance(ink.r, ink.g, ink.b), sum / ring);
    return m;
}

class LabelContrast : public ContentShots<> {
protected:
    void SetUp() override {
        if (!GlContext::get()) GTEST_SKIP() << GlContext::why_not();
        open_shots(kW, kH);
    }
    // A new world whose runs ride in the given tube skin.
    void start(int tube) {
        start_world(AdsMode::Offline, kW, kH);
        SaveDataManager::Instance().getUserInfo().TunnelInd(tube);
    }
    zel::Text* label(const std::string& path) {
        zel::GameObject* g = find(path, [](zel::GameObject* o) { return o->get_component<zel::Text>() != nullptr; });
        return g ? g->get_component<zel::Text>() : nullptr;
    }
    void check(const std::string& shotName, const std::vector<std::string>& labels) {
        renderer.draw(*world, kW, kH);
        const std::vector<uint8_t> px = renderer.read_pixels(kW, kH);
        EXPECT_TRUE(app::window::write_png(out / (shotName + ".png"), kW, kH, px));
        for (const std::string& path : labels) {
            zel::Text* t = label(path);
            ASSERT_NE(t, nullptr) << shotName << ": " << path << " is not shown";
            const Measure m = measure(px, *t);
            EXPECT_GT(m.glyphs, 15) << shotName << ": " << path << " draws no pixels of its colour";
            EXPECT_GE(m.ratio, 4.5) << shotName << ": " << path << " (\"" << t->text() << "\") at " << m.ratio << ":1";
        }
    }
};

TEST_F(LabelContrast, TheRunsLabelsReadOnEveryTube) {
    for (int tube = 1; tube <= UserInfo::kTunnelSkinMax; ++tube) {
        start(tube);
        GameManager::Instance().initGame(3);  // waits for the first touch, with its hint
        frames(60);
        check("level_tube" + std::to_string(tube),
              {"StartOverlay/Hint", "MisSlider/SliVal", "MisSlider/MisSLv", "MisSlider/MisNLv", "Hud/CoinTxt"});
        GameManager::Instance().initGame(0);
        frames(90);
        check("endless_tube" + std::to_string(tube), {"Hud/ScoreTxt", "Hud/CoinTxt"});
    }
}

TEST_F(LabelContrast, TheFailPanelAndTheWheelRead) {
    for (int tube : {1, 7}) {
        start(tube);
        GameManager::Instance().initGame(0);
        for (int i = 0; i < 60 * 40 && !label("Fail/ScoreTxt"); ++i) frames(1);
        frames(60);
        check("fail_tube" + std::to_string(tube), {"Fail/ScoreTxt", "Fail/ScoreMaxTxt", "Fail/LvTxtWords", "Fail/LvTxt",
                                                    "Fail/GemBalanceTxt"});
        zel::GameObject* entry = label("Fail/ScoreTxt") ? world->find("ZhuanPanBtn") : nullptr;
        ASSERT_NE(entry, nullptr);
        const zel::Vec2 at = zel::ensure_rect_transform(entry)->screen_center();
        world->input().push_pointer({zel::PointerEvent::Type::Down, at, 0});
        frames(1);
        world->input().push_pointer({zel::PointerEvent::Type::Up, at, 0});
        frames(60);
        std::vector<std::string> wheel = {"Wheel/GemBalanceTxt", "ZhuanBtn/Label", "DblBtn/Label"};
        for (int k = 0; k < 8; ++k) wheel.push_back("ZhuanPan/Prize" + std::to_string(k));
        check("wheel_tube" + std::to_string(tube), wheel);
    }
}

}  // namespace
