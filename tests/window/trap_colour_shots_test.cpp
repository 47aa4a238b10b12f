// Every trap kind in every tube skin as the run's camera draws it (the run's
// light, its fog and its shading, where the haze that the traps come out of
// ends), in every colour the tube's palette can give it: the
// trap's pixels against the tube's pixels round it, under normal sight and
// simulated protanopia, deuteranopia and tritanopia. With the colour-blind
// palette on, every trap must stand 3:1 from its tube for every eye. The
// frames go into $ZELVRIN_SHOTS_DIR when set (one per tube, its last trap
// kind in the palette's first colour, mended), else a temporary folder.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include "app/window/screenshot.h"
#include "content_shots.h"
#include "content/procedural/Skins.h"
#include "platform/colour_vision.h"
#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"
#include "progress/Options.h"
#include "render_fixture.h"
#include "content/scenes/RunSceneNames.h"
#include "platform/resources.h"
#include "progress/SaveDataManager.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run/TrackWindow.h"
#include "run/TrapPalette.h"
#include "run/TunnelView.h"

using namespace render_test;

namespace {

namespace cv = zel::colour_vision;

constexpr int kW = 960, kH = 540;
// Every segment that carries a trap: the kinds the track builder and the
// level scripts can ask for.
constexpr int kTrapSegments[] = {10, 20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 33, 34,
                                 35, 36, 37, 40, 41, 42, 43, 44, 50, 51, 60, 61};
// The tube round a trap: pixels up to this far from it.
constexpr int kRing = 8;

struct Seen {
    zel::Color trap, tube;
    int trap_px = 0, tube_px = 0;
};

// Mean of the pixels in linear light, back to sRGB: what the eye averages.
struct Mean {
    double r = 0, g = 0, b = 0;
    int n = 0;
    void add(const uint8_t* p) {
        r += cv::to_linear(p[0] / 255.0f), g += cv::to_linear(p[1] / 255.0f), b += cv::to_linear(p[2] / 255.0f);
        ++n;
    }
    zel::Color colour() const {
        if (!n) return {};
        return {cv::to_srgb(static_cast<float>(r / n)), cv::to_srgb(static_cast<float>(g / n)),
                cv::to_srgb(static_cast<float>(b / n))};
    }
};

class TrapColourShots : public ContentShots<::testing::TestWithParam<int>> {
protected:
    void SetUp() override {
        if (!GlContext::get()) GTEST_SKIP() << GlContext::why_not();
        start_world(AdsMode::Offline, kW, kH);
        open_shots(kW, kH);
        SaveDataManager::Instance().getUserInfo().RTunnelInd = GetParam();
        // A level waiting for its first touch: the rig stands still.
        GameManager::Instance().initGame(1);
        frames(3);
        zel::GameObject* root = world->find(run_scene_names::kRoot);
        view = root ? root->get_component<MainView>() : nullptr;
        ASSERT_NE(view, nullptr);
        ASSERT_GT(view->m_tunnels.size(), MainView::kRevealIndex);
        // Only the trap measured, against the bare tube: no other trap, nor
        // the ball in front of it.
        for (auto& seg : view->m_tunnels)
            if (TunnelView* tv = seg ? seg->get_component<TunnelView>() : nullptr)
                if (zel::GameObject* trap = tv->m_trapObj.get()) trap->set_active(false);
        // Traps are measured where the haze has left them: the fog starts
        // that far from the camera, which rides behind the rig.
        zel::GameObject* cam = world->find(run_scene_names::kCamera);
        ASSERT_NE(cam, nullptr);
        auto* camera = cam->get_component<zel::Camera>();
        ASSERT_NE(camera, nullptr);
        distance = camera->fog_start - (view->m_ballBgObj->transform().position().z - cam->transform().position().z);
        if (zel::GameObject* ball = view->m_ballObjRoot.get()) ball->set_active(false);
        // The level's start hint lies over the far tube.
        if (zel::GameObject* hint = view->m_mainMenuView.get()) hint->set_active(false);
        if (zel::GameObject* trail = view->m_ballRunEf.get()) trail->set_active(false);
        frames(1);
    }

    std::vector<uint8_t> draw() { return draw_shot(kW, kH); }

    // A segment of that id where the run reveals its traps, set up and
    // revealed as the track builder does, without its extra turn.
    TunnelView* place(int id) {
        zel::GameObject* at = view->m_tunnels[MainView::kRevealIndex].get();
        zel::GameObject* seg = zel::Resources::instantiate(TrackPaths::SegmentPath(id));
        if (!seg || !at) return nullptr;
        TunnelView* tv = seg->get_component<TunnelView>();
        if (!tv) return nullptr;
        tv->m_trapInd = id;
        tv->m_rotaVal = 0;
        tv->m_rataSpeedInd = 0;
        seg->transform().set_parent(at->transform().parent(), false);
        seg->transform().set_local_scale({1, 1, 1});
        seg->transform().set_local_position(at->transform().local_position());
        at->set_active(false);
        frames(1);
        tv->ShowTrap();
        frames(60);  // the reveal's pop-in is over
        // The rig so far behind the trap that it stands where the haze ends.
        if (zel::GameObject* rig = view->m_ballBgObj.get()) {
            zel::Vec3 p = rig->transform().position();
            p.z = tv->m_trapObj->transform().position().z - distance;
            rig->transform().set_position(p);
        }
        replaced = at;
        return tv;
    }
    void remove(TunnelView* tv) {
        zel::destroy(tv->game_object());
        if (replaced) replaced->set_active(true);
        replaced = nullptr;
        frames(1);
    }

    static void paint(TunnelView* tv, zel::Color c) {
        for (auto& ref : tv->m_TrapMeshRenderer)
            if (zel::MeshRenderer* r = ref.get()) r->material()->set_color(c.with_alpha(0));
    }

    // Where the trap is in the frame: the pixels that change when it is drawn
    // in a colour no tube has, against the frame without it.
    std::vector<uint8_t> trap_mask(TunnelView* tv) {
        zel::GameObject* trap = tv->m_trapObj.get();
        paint(tv, zel::Color(1, 0, 1));
        const std::vector<uint8_t> with = draw();
        trap->set_active(false);
        const std::vector<uint8_t> without = draw();
        trap->set_active(true);
        std::vector<uint8_t> mask(static_cast<size_t>(kW) * kH, 0);
        for (size_t i = 0; i < mask.size(); ++i) {
            const int d = std::abs(with[i * 4] - without[i * 4]) + std::abs(with[i * 4 + 1] - without[i * 4 + 1]) +
                          std::abs(with[i * 4 + 2] - without[i * 4 + 2]);
            mask[i] = d > 24;
        }
        // Pixels at the trap's edge mix trap and tube: the trap is its inside.
        std::vector<uint8_t> inner = mask;
        for (int y = 1; y + 1 < kH; ++y)
            for (int x = 1; x + 1 < kW; ++x) {
                const size_t i = static_cast<size_t>(y) * kW + x;
                if (mask[i] && !(mask[i - 1] && mask[i + 1] && mask[i - kW] && mask[i + kW])) inner[i] = 2;
            }
        return inner;  // 1 trap, 2 its edge, 0 elsewhere
    }

    // The trap's mean colour and the mean of the tube within kRing pixels of it.
    static Seen measure(const std::vector<uint8_t>& px, const std::vector<uint8_t>& mask) {
        Mean trap, tube;
        std::vector<uint8_t> near(mask.size(), 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (!mask[static_cast<size_t>(y) * kW + x]) continue;
                for (int dy = -kRing; dy <= kRing; ++dy)
                    for (int dx = -kRing; dx <= kRing; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < kW && ny < kH) near[static_cast<size_t>(ny) * kW + nx] = 1;
                    }
            }
        for (size_t i = 0; i < mask.size(); ++i) {
            if (mask[i] == 1) trap.add(&px[i * 4]);
            else if (!mask[i] && near[i]) tube.add(&px[i * 4]);
        }
        return {trap.colour(), tube.colour(), trap.n, tube.n};
    }

    MainView* view = nullptr;
    float distance = 0;
    zel::GameObject* replaced = nullptr;
};

std::string str(zel::Color c) {
    std::ostringstream o;
    o << "(" << std::lround(c.r * 255) << ", " << std::lround(c.g * 255) << ", " << std::lround(c.b * 255) << ")";
    return o.str();
}

std::vector<zel::Color> palette(int tube) {
    if (TrapPalette::IsSecondPalette(tube)) return {TrapPalette::kSecond.begin(), TrapPalette::kSecond.end()};
    return {TrapPalette::kFirst.begin(), TrapPalette::kFirst.end()};
}

float least(const Seen& s) {
    float least = cv::contrast(s.trap, s.tube);
    for (cv::Deficiency d : cv::kDeficiencies) least = std::min(least, cv::contrast(cv::simulate(s.trap, d), cv::simulate(s.tube, d)));
    return least;
}

TEST_P(TrapColourShots, EveryTrapStandsThreeToOneFromItsTubeForEveryEyeWithThePalette) {
    const int tube = GetParam();
    const std::vector<zel::Color> plain = palette(tube);
    int below = 0;
    float worst = 99;
    std::ostringstream report;
    for (int id : kTrapSegments) {
        TunnelView* tv = place(id);
        ASSERT_NE(tv, nullptr) << "segment " << id;
        const std::vector<uint8_t> mask = trap_mask(tv);
        for (size_t k = 0; k < plain.size(); ++k) {
            Options::SetColourBlindPalette(false);
            tv->PaintTraps(plain[k]);
            const Seen as_drawn = measure(draw(), mask);
            ASSERT_GT(as_drawn.trap_px, 30) << "segment " << id << ": its trap is in sight";
            ASSERT_GT(as_drawn.tube_px, 30);
            const float c0 = least(as_drawn);
            below += c0 < TrapPalette::kReadable;
            Options::SetColourBlindPalette(true);
            tv->PaintTraps(TrapPalette::ForColourBlind(plain[k], tube));
            const bool last = id == kTrapSegments[std::size(kTrapSegments) - 1] && k == 0;
            const Seen fixed = measure(draw_shot(kW, kH, last ? "traps_tube" + std::to_string(tube) + ".png" : ""), mask);
            const float c1 = least(fixed);
            worst = std::min(worst, c1);
            EXPECT_GE(c1, TrapPalette::kReadable)
                << "tube " << tube << " segment " << id << " colour " << k << ": trap " << str(fixed.trap) << " tube "
                << str(fixed.tube) << " plain " << c0;
        }
        remove(tv);
    }
    std::cout << "tube " << tube << ": " << below << " of " << std::size(kTrapSegments) * plain.size()
              << " traps below 3:1 for some eye as designed; the palette's worst " << worst << "\n";
}

INSTANTIATE_TEST_SUITE_P(Tubes, TrapColourShots, ::testing::Range(1, skins::kTubeSkinCount + 1),
                         [](const auto& info) { return "Tube" + std::to_string(info.param); });

}  // namespace
