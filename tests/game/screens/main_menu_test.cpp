// What the menu's start and end do to the profile and the sound switch.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/AudioManager.h"
#include "platform/check.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "progress/SaveDataManager.h"
#include "run/GameManager.h"
#include "screens/MainMenuView.h"
#include "engine/base/Singleton.h"
#include "support/fresh_process.h"
#include "support/kept_registrations.h"

namespace {

class MainMenu : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so being declared first makes this one outlive the
    // world and the check guard below.
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    void SetUp() override {
        fresh_process();
        world = std::make_unique<zel::World>();
        zel::SceneRegistry::add("MainMenuView", [](zel::World&) {
            zel::GameObject::create("MainMenuView")->add_component<MainMenuView>();
        });
        // An empty scene is enough for a run to start into: the tests here look only at what
        // leaving the menu does.
        zel::SceneRegistry::add("MainView", [](zel::World&) {});
    }
    void TearDown() override {
        // The world goes before the process state is renewed, the reverse of the order in SetUp.
        world.reset();
        fresh_process();
    }
    void openMenu() {
        world->load_scene("MainMenuView");
        world->frame(0.02f);
        world->frame(0.02f);
    }

    // The menu's segments and ball models are content's, a layer above
    // these tests: the menu is built without them on purpose.
    zel::ExpectCheckFailures no_content;
    std::unique_ptr<zel::World> world;
};

TEST_F(MainMenu, EachVisitClearsTheRandomPicksAndSetsTheSoundSwitchFromTheProfile) {
    // The sequence off, on, off makes the switch change in both directions within one process, so
    // a value set only on the first visit would show.
    for (bool soundOn : {false, true, false}) {
        SCOPED_TRACE(soundOn);
        UserInfo& user = SaveDataManager::Instance().getUserInfo();
        user.SoundState = soundOn;
        user.m_RandBallInd = 7;
        user.m_RandTunnlInd = 3;
        // Seeded with the opposite of what is expected below: sound on must end with m_isStop
        // false. A menu that left the switch alone would fail.
        AudioManager::m_isStop = soundOn;
        openMenu();
        EXPECT_EQ(static_cast<bool>(AudioManager::m_isStop), !soundOn);
        EXPECT_EQ(user.m_RandBallInd, 0);
        EXPECT_EQ(user.m_RandTunnlInd, 0);
        // Starting a run leaves the menu, so the next turn of the loop is a real new visit.
        GameManager::Instance().initGame(0);
        world->frame(0.02f);
    }
}

TEST_F(MainMenu, LeavingTheMenuSavesTheProfile) {
    openMenu();
    SaveDataManager::Instance().getUserInfo().Gold = 321;
    // The changed Gold is still only in memory. With the key absent here, its presence after
    // initGame shows that leaving the menu wrote it.
    EXPECT_FALSE(zel::prefs().has_key("SaveData"));
    GameManager::Instance().initGame(0);
    world->frame(0.02f);
    ASSERT_TRUE(zel::prefs().has_key("SaveData"));
    EXPECT_EQ(nlohmann::json::parse(zel::prefs().get_string("SaveData"))["UserData"]["Gold"], 321);
}

}  // namespace
