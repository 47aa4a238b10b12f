// A gem the ball rides into, drawn as the player sees it: the sparkle where
// it was, the gem flying to the counter, the counter bumped and counting it.
// The frames are written as PNGs (into $ZELVRIN_SHOTS_DIR when set, else a
// temporary folder) for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/window/screenshot.h"
#include "content/scenes/RunSceneNames.h"
#include "content_shots.h"
#include "platform/resources.h"
#include "platform/ui/text.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run/TunnelView.h"

using namespace render_test;

namespace {

constexpr int kW = 1280, kH = 720;

class GemPickupShots : public ContentShots<> {
protected:
    void SetUp() override {
        if (!GlContext::get()) GTEST_SKIP() << GlContext::why_not();
        start_world(AdsMode::Offline, kW, kH);
        open_shots(kW, kH);
    }
    std::vector<uint8_t> shot(const std::string& name) { return draw_shot(kW, kH, name + ".png"); }
};

// Pixels of the gem's saturated blue (no tube skin here comes near it) out
// of the counter's corner: the gem on its way. px rows top first.
int gemBlue(const std::vector<uint8_t>& px) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (x > kW * 0.8f && y < kH * 0.15f) continue;
            const uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
            n += p[2] > 200 && p[0] < 90 && p[1] > 120 && p[1] < 230;
        }
    return n;
}

TEST_F(GemPickupShots, AGemRiddenIntoSparklesFliesToTheCounterAndCounts) {
    GameManager::Instance().initGame(0);
    frames(20);
    zel::GameObject* root = world->find(run_scene_names::kRoot);
    MainView* view = root ? root->get_component<MainView>() : nullptr;
    ASSERT_NE(view, nullptr);
    // A gem a little ahead, placed as a revealed segment places one (on the
    // tube's axis, turned round it), turned to the ball's line.
    zel::GameObject* gem = zel::Resources::instantiate(TunnelView::kGemPath, &view->m_trapRoot->transform());
    ASSERT_NE(gem, nullptr);
    const zel::Vec3 ball = view->m_ballObjRoot->transform().position();
    zel::Vec3 axis = view->m_trapRoot->transform().position();
    axis.z = ball.z + 5;
    gem->transform().set_position(axis);
    zel::GameObject* body = nullptr;
    std::vector<zel::GameObject*> stack{gem};
    while (!stack.empty() && !body) {
        zel::GameObject* g = stack.back();
        stack.pop_back();
        if (g->tag() == "Score") body = g;
        for (auto& c : g->children()) stack.push_back(c.get());
    }
    ASSERT_NE(body, nullptr) << "the gem's body";
    float best = 1e9f, bestAngle = 0;
    for (int a = 0; a < 360; a += 2) {
        gem->transform().set_local_euler_angles({0, 0, static_cast<float>(a)});
        const zel::Vec3 at = body->transform().position();
        const float d = std::hypot(at.x - ball.x, at.y - ball.y);
        if (d < best) best = d, bestAngle = static_cast<float>(a);
    }
    gem->transform().set_local_euler_angles({0, 0, bestAngle});
    // Its body sits down the segment from the gem's root: 5 units ahead of the ball.
    zel::Vec3 place = gem->transform().position();
    place.z += ball.z + 5 - body->transform().position().z;
    gem->transform().set_position(place);
    frames(1);
    shot("gem_ahead");
    int waited = 0;
    while (!world->find("GemFly") && waited < 120) {
        frames(1);
        ++waited;
    }
    ASSERT_NE(world->find("GemFly"), nullptr) << "the ball took the gem";
    frames(4);
    const std::vector<uint8_t> taken = shot("gem_taken");
    frames(8);
    const std::vector<uint8_t> flying = shot("gem_flying");
    frames(60);
    const std::vector<uint8_t> counted = shot("gem_counted");
    ASSERT_NE(view->m_coinTxt.get(), nullptr);
    EXPECT_EQ(view->m_coinTxt->text(), "1") << "the counter counts it";
    EXPECT_GT(gemBlue(taken), 200) << "the gem where the ball took it";
    EXPECT_GT(gemBlue(flying), 200) << "the gem on its way to the counter";
    EXPECT_LT(gemBlue(counted), 20) << "and gone once it landed";
}

}  // namespace
