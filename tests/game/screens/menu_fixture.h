/*
 * Builds the smallest scene in which MainMenuView can run, and drives it at a fixed frame step.
 * SetUp registers the prefabs and the two scenes; openMenu() then loads the menu scene, which
 * calls BuildScene() and leaves the objects a test needs in the static built. Tests move time on
 * with frames() or seconds() and read the profile through user(). Process-wide state is renewed
 * before and after each test, and the world has to be destroyed before that second renewal.
 */
#pragma once
// A menu scene of plain objects around a MainMenuView: stand-in segment and
// ball prefabs (each ball's model remembers its number), three hidden pages,
// the dialog layer and a camera, so the menu's rules run without the
// authored content.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "progress/SaveDataManager.h"
#include "engine/AudioManager.h"
#include "engine/EventsMgr.h"
#include "engine/base/Singleton.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene/camera.h"
#include "platform/scene/particle_system.h"
#include "platform/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run/TunnelView.h"
#include "screens/MainMenuView.h"
#include "support/fresh_process.h"
#include "support/kept_registrations.h"

namespace menu_test {

constexpr float kDt = 1.0f / 60.0f;

// Raw pointers into the scene built last; they are good only while that scene lives, and each load
// of the menu replaces them.
struct Built {
    zel::GameObject* top = nullptr;
    zel::GameObject* down = nullptr;
    zel::GameObject* secPage = nullptr;
};

inline void RegisterStandIns() {
    // The lambda keeps the bare pointer id, which is fine because string literals live as long as
    // the program.
    for (const char* id : {"0", "-1", "10", "20"})
        zel::Resources::add_prefab(std::string("Prefab/Game/Tunnel_") + id, [id](zel::Transform* parent) {
            auto* seg = zel::GameObject::create(std::string("Tunnel_") + id, parent);
            seg->add_component<TunnelView>();
            return seg;
        });
    // The number is captured by value, so each of the 51 prefabs names its model after its own
    // ball: number 22 makes "Ball_22", the name tests use to tell which was shown.
    for (int n = 1; n <= 51; ++n)
        zel::Resources::add_prefab(MainView::BallPath(n), [n](zel::Transform* parent) {
            auto* model = zel::GameObject::create("Ball_" + std::to_string(n), parent);
            zel::GameObject::create("Body", &model->transform());
            return model;
        });
}

class MenuFixture : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    // Static because the scene callback captures nothing and so has no fixture object to write to.
    static inline Built built;

    void SetUp() override {
        fresh();
        world = std::make_unique<zel::World>();
        RegisterStandIns();
        zel::SceneRegistry::add("MainMenuView", [](zel::World&) { built = BuildScene(); });
        zel::SceneRegistry::add("MainView", [](zel::World&) {});
    }
    void TearDown() override {
        world.reset();
        fresh();
        // m_showPage is static and outlives the world; left at 1 it would open the level select in
        // the next test.
        MainMenuView::m_showPage = 0;
    }
    static void fresh() { fresh_process(); }

    static Built BuildScene() {
        Built b;
        auto* root = zel::GameObject::create("MainMenuView");
        // The root stays inactive until every reference below is set, so the view does not wake up
        // with half of its fields empty.
        root->set_active(false);
        auto* view = root->add_component<MainMenuView>();
        auto* cam = zel::GameObject::create("Main Camera", &root->transform());
        cam->set_tag("MainCamera");
        cam->add_component<zel::Camera>();
        view->m_trapRoot.reset(zel::GameObject::create("TrapRoot", &root->transform()));
        auto* ballRoot = zel::GameObject::create("BallRoot", &root->transform());
        view->m_ballObjRoot.reset(ballRoot);
        auto* trail = zel::GameObject::create("RunEf", &root->transform());
        trail->add_component<zel::ParticleSystem>();
        view->m_ballRunEf.reset(trail);
        auto page = [&](const char* name) {
            auto* p = zel::GameObject::create(name, &root->transform());
            p->set_active(false);
            return p;
        };
        view->m_missonView.reset(page("Levels"));
        view->m_shopView.reset(page("Shop"));
        view->m_sysSetView.reset(page("Settings"));
        b.top = zel::GameObject::create("TopBg", &root->transform());
        // The bars rest at 10 and -10; the tests of the slide measure from these two heights.
        b.top->transform().set_local_position({0, 10, 0});
        b.down = zel::GameObject::create("DownBg", &root->transform());
        b.down->transform().set_local_position({0, -10, 0});
        view->m_topBg.reset(b.top);
        view->m_downBg.reset(b.down);
        view->m_finger.reset(zel::GameObject::create("Finger", &root->transform()));
        b.secPage = zel::GameObject::create("SecPage", &root->transform());
        view->m_secPage.reset(b.secPage);
        root->set_active(true);
        return b;
    }

    MainMenuView* openMenu() {
        world->load_scene("MainMenuView");
        world->frame(kDt);
        // After this second frame the menu has started and its bars are still sliding in.
        world->frame(kDt);
        return MainMenuView::Instance();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(kDt);
    }
    // Adding a half rounds to the nearest frame: 0.4 s is 24 frames, where plain truncation could
    // give 23 if the division came out just under 24.
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }
    UserInfo& user() { return SaveDataManager::Instance().getUserInfo(); }

    std::unique_ptr<zel::World> world;
};

}  // namespace menu_test
