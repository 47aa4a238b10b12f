#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "platform/prefs.h"
#include "run/GameManager.h"
#include "support/temp_dir.h"

// A game started, scored and ended through the game manager, then the app
// shut down as a phone app is: the results must be in the saved text.
TEST(GameFlow, EndlessResultsReachTheSavedProfile) {
    TempDir dir;
    app::Options o;
    o.headless = true;
    o.data_dir = dir.str();
    o.play = 0;
    {
        app::App a(o);
        ASSERT_TRUE(a.start());
        for (int i = 0; i < 3; ++i) a.frame(1.0f / 60);
        ASSERT_EQ(a.world().scene_name(), "MainView");
        GameManager& gm = GameManager::Instance();
        ASSERT_TRUE(gm.m_isGameStart);  // the endless run starts at once
        for (int i = 0; i < 9; ++i) gm.addPoin(1);
        gm.addScore(2);
        gm.endGame(false);
        EXPECT_FALSE(gm.m_isGameStart);
        a.shutdown();
    }
    zel::install_prefs(zel::Prefs(dir.path()));
    auto saved = nlohmann::json::parse(zel::prefs().get_string("SaveData"));
    zel::install_prefs(zel::Prefs{});
    const auto& u = saved["UserData"];
    EXPECT_EQ(u["BestScore"], 9);
    EXPECT_EQ(u["LvExp"], 9);
    EXPECT_EQ(u["AchieveInfos"][11], 1);  // one run played
}
