#pragma once
// A world on the authored content, with the UI and the ads set up and a game
// manager of a fresh process, for the tests that play the run scene.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsSetup.h"
#include "content/Content.h"
#include "content/scenes/RunSceneNames.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "support/fresh_process.h"

namespace run_scene_test {

constexpr float kDt = 1.0f / 60.0f;

class RunSceneFixture : public FreshProcessTest {
protected:
    void SetUp() override {
        FreshProcessTest::SetUp();
        RegisterContent();
        world = std::make_unique<zel::World>();
        zel::UiSystem::install(*world);
        CreateAdsManager();
        gm = &GameManager::Instance();
    }
    void TearDown() override {
        world.reset();
        FreshProcessTest::TearDown();
    }
    // Starts a run of that type and lets the run scene take over; its view,
    // or null when the scene has no root.
    MainView* startRun(int tp) {
        gm->initGame(tp);
        frames(2);
        zel::GameObject* root = world->find(run_scene_names::kRoot);
        return root ? root->get_component<MainView>() : nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(kDt);
    }

    std::unique_ptr<zel::World> world;
    GameManager* gm = nullptr;
};

}  // namespace run_scene_test
