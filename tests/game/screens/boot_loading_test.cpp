// The loading screen's timeline: the bar, the ad request at five seconds and
// the menu at ten, driven frame by frame through a world.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/AudioController.h"
#include "engine/AudioManager.h"
#include "platform/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "screens/LoadView.h"
#include "engine/base/Singleton.h"
#include "support/fresh_process.h"
#include "support/kept_registrations.h"

namespace {

class LoadingScreen : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    void SetUp() override {
        fresh_process();
        world = std::make_unique<zel::World>();
        menuBuilds = 0;
        zel::SceneRegistry::add("MainMenuView", [](zel::World&) { ++menuBuilds; });
        zel::SceneRegistry::add("BootTest_Load", [this](zel::World&) { build(); });
        world->load_scene("BootTest_Load");
        world->frame(0);  // builds the scene; the view's first update comes with the next frame
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        world.reset();
        fresh_process();
    }

    void build() {
        auto* go = zel::GameObject::create("Canvas");
        // Kept across the switch, so a second request for the menu would show.
        go->dont_destroy_on_load();
        bar = go->add_component<zel::Slider>();
        title = go->add_component<zel::Text>();
        view = go->add_component<LoadView>();
        view->mSlider.reset(bar);
        view->titleText.reset(title);
    }

    // Runs frames of dt until stop() holds or limit frames have run; the
    // number of frames run.
    int runUntil(float dt, const std::function<bool()>& stop, int limit = 1000) {
        int n = 0;
        while (n < limit && !stop()) {
            world->frame(dt);
            ++n;
        }
        return n;
    }

    static inline int menuBuilds = 0;
    std::unique_ptr<zel::World> world;
    LoadView* view = nullptr;
    zel::Slider* bar = nullptr;
    zel::Text* title = nullptr;
};

TEST_F(LoadingScreen, FillsTheBarRequestsTheAdAtFiveAndTheMenuOnceAtTen) {
    world->frame(0.25f);
    EXPECT_EQ(title->text(), "Zelvrin");
    // The run music was loaded into its cache and its player let go again.
    ASSERT_TRUE(AudioController::Exists());
    EXPECT_TRUE(AudioController::Instance().m_dicSceneData.Contains("10114"));
    EXPECT_EQ(AudioManager::BGMAudio(), nullptr);
    EXPECT_EQ(AudioController::Instance().PlayerCount("10114"), 0);
    // Quarter-second frames: the 20th update reaches 5 s, the 40th 10 s.
    const int toAd = 1 + runUntil(0.25f, [&] { return view->m_IsOver; });
    EXPECT_EQ(toAd, 20);
    EXPECT_NEAR(bar->value(), 19 * LoadView::kBarStep, 1e-6f) << "the bar grows only below five seconds";
    EXPECT_FALSE(view->mIsLoad) << "the ad request answers nothing";
    EXPECT_FALSE(view->m_IsTOver);

    const int toMenu = toAd + runUntil(0.25f, [&] { return view->m_IsTOver; });
    EXPECT_EQ(toMenu, 40);
    world->frame(0.25f);
    EXPECT_EQ(world->scene_name(), "MainMenuView");
    for (int i = 0; i < 40; ++i) world->frame(0.25f);
    EXPECT_EQ(menuBuilds, 1);
    EXPECT_NEAR(bar->value(), 19 * LoadView::kBarStep, 1e-6f);
}

TEST_F(LoadingScreen, TheBarStopsAtItsMaximum) {
    runUntil(1.0f / 60, [&] { return view->m_IsOver; });
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
}

TEST_F(LoadingScreen, AFrameThatJumpsPastBothStepsOpensTheMenuOnTheNextFrame) {
    world->frame(12.0f);
    EXPECT_TRUE(view->m_IsOver);
    EXPECT_FALSE(view->m_IsTOver) << "the ten-second step waits for a later frame";
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    world->frame(0.01f);
    EXPECT_TRUE(view->m_IsTOver);
    world->frame(0.01f);
    EXPECT_EQ(menuBuilds, 1);
}

TEST_F(LoadingScreen, AnAdAnswerArrivingTwiceRequestsTheMenuOnce) {
    auto success = view->adAnswer();
    auto failure = view->adAnswer();
    success();
    world->frame(0.02f);
    EXPECT_EQ(menuBuilds, 1);
    EXPECT_TRUE(view->mIsLoad);
    success();
    failure();
    world->frame(0.02f);
    world->frame(0.02f);
    EXPECT_EQ(menuBuilds, 1);
}

TEST_F(LoadingScreen, AnAdAnswerAfterTheLoadingScreenIsGoneDoesNothing) {
    auto late = view->adAnswer();
    zel::destroy(view->game_object());
    world->frame(0.02f);
    late();
    world->frame(0.02f);
    EXPECT_EQ(menuBuilds, 0);
    EXPECT_TRUE(world->pending_scene().empty());
}

}  // namespace
