// The run screen's staging: the ball skin, the crash, the revive with its
// blink and invincibility, the level progress and the way home after a win.
#include <gtest/gtest.h>

#include "progress/SaveDataManager.h"
#include "game/run/run_fixture.h"
#include "platform/prefs.h"
#include "run/BallView.h"

using runtest::RunTest;

// Runs one whole life for each skin: the ball is checked while it is in play, then a crash is
// forced because the shatter is looked up in m_ballBreakObj after the loss. The skin goes into the
// save data before startRun, so the run starts with it already chosen.
TEST_F(RunTest, BallSkinPicksModelScaleAndShatter) {
    struct Case {
        int skin;
        const char* num;
        float scale;
    };
    // The scale does not follow the number in any simple way: 26 and 41 are 50 times larger while
    // their neighbours 27 and 42 stay at 1. Skins below ten check the zero padding, so 7 has to
    // give Ball_07.
    for (const Case& c : {Case{7, "07", 1}, Case{23, "23", 50}, Case{5, "05", 1}, Case{12, "12", 1},
                          Case{22, "22", 50}, Case{26, "26", 50}, Case{27, "27", 1}, Case{32, "32", 50},
                          Case{41, "41", 50}, Case{42, "42", 1}}) {
        SCOPED_TRACE(c.skin);
        SaveDataManager::Instance().getUserInfo().RBallInd = c.skin;
        startRun(0);
        ASSERT_NE(ball(), nullptr);
        EXPECT_EQ(ball()->name(), std::string("Ball_") + c.num);
        EXPECT_EQ(ball()->transform().parent(), &s.ballRoot->transform());
        EXPECT_FLOAT_EQ(ball()->transform().local_scale().x, c.scale);
        auto* body = ballBody();
        ASSERT_NE(body->get_component<BallView>(), nullptr);
        ASSERT_NE(body->get_component<zel::Rigidbody>(), nullptr);
        EXPECT_TRUE(body->get_component<zel::Rigidbody>()->is_kinematic);
        ASSERT_NE(body->get_component<zel::SphereCollider>(), nullptr);

        // Ends the run as a loss, which brings up the shatter and also closes this run before the
        // next skin starts one.
        gm->endGame(false);
        zel::GameObject* shatter = s.view->m_ballBreakObj.get();
        ASSERT_NE(shatter, nullptr);
        EXPECT_EQ(shatter->name(), std::string("Impact_Ball_") + c.num);
        EXPECT_EQ(shatter->transform().parent(), &s.rig->transform());
        // The shatter hangs on the rig and not on ballRoot, so its place is compared with the
        // local position of ballRoot, not with that of the ball.
        EXPECT_EQ(shatter->transform().local_position(), s.ballRoot->transform().local_position());
    }
    EXPECT_EQ(MainView::BallPath(5), "Mesh_Object/Ball_Prefab/Ball_05");
    EXPECT_EQ(MainView::ImpactPath(51), "Mesh_Object/Effect/Effect_Prefab/Impact_Ball/Impact_Ball_51");
}

// Skin number and colour share one index: skin 9 has to give entry 9 of m_runEfColors as the start
// colour of the particles.
TEST_F(RunTest, TrailTakesTheColourOfTheBallSkin) {
    SaveDataManager::Instance().getUserInfo().RBallInd = 9;
    startRun(0);
    EXPECT_EQ(s.trail->get_component<zel::ParticleSystem>()->start_color, AppConst::m_runEfColors[9]);
}

// The position is read right after the crash and again half a second later. At speed 30 a rig that
// was still moving would have gained 15 units by then.
TEST_F(RunTest, CrashStopsTheRigAndShowsTheLoss) {
    speed = 30;
    startRun(0);
    seconds(0.5f);
    gm->endGame(false);
    const float z = rigZ();
    seconds(0.5f);
    EXPECT_FLOAT_EQ(rigZ(), z);
    EXPECT_TRUE(s.failPanel->active_self());
    EXPECT_FALSE(ball()->active_self());
    EXPECT_FALSE(s.trail->active_self());
}

// Crashes, revives, then samples the ball and the shield frame by frame, since both change on
// timers that a single check at the end would miss.
TEST_F(RunTest, ReviveBlinksFor2Point2SecondsAndShieldsFor2) {
    speed = 10;
    startRun(0);
    seconds(0.5f);
    gm->endGame(false);
    seconds(0.5f);
    gm->reStartGame();
    EXPECT_TRUE(ball()->active_self());
    EXPECT_TRUE(s.trail->active_self());
    EXPECT_FALSE(s.failPanel->active_self());
    EXPECT_EQ(s.view->m_ballBreakObj.get(), nullptr);
    EXPECT_TRUE(gm->m_isWudi);

    int reappearances = 0;
    float lastHidden = 0, wudiUntil = 0;
    // The ball was just seen active, so the count starts from shown. Only a change from hidden to
    // shown adds one; a ball that stays visible adds nothing.
    bool wasShown = true;
    for (int f = 1; f <= 150; ++f) {
        frames(1);
        const bool shown = ball()->active_self();
        if (shown && !wasShown) ++reappearances;
        // Overwritten on each hidden frame, so after the loop it holds the time of the last one.
        // The loop has to outlast both timers, or these two values would merely give its own end.
        if (!shown) lastHidden = f * runtest::kDt;
        if (gm->m_isWudi) wudiUntil = f * runtest::kDt;
        wasShown = shown;
    }
    // Eleven returns in a blink of 2.2 s come to one for each 0.2 s.
    EXPECT_EQ(reappearances, 11);
    EXPECT_NEAR(lastHidden, 2.1f, 0.03f);
    EXPECT_TRUE(ball()->active_self());
    // The shield ends at about 2.0 s while the ball is still hidden at times up to about 2.1 s, so
    // for a moment a blinking ball can be lost again.
    EXPECT_NEAR(wudiUntil, 2.0f, 0.03f);
    EXPECT_GT(rigZ(), 5.0f + 2.5f);  // it ran on from the crash
}

// Crashes in the gap between the end of the shield at 2.0 s and the end of the blink. A blink step
// left over from the revive would switch the lost ball on again, and the 20 frames afterwards give
// it time to do so.
TEST_F(RunTest, CrashLateInTheBlinkKeepsTheBallHidden) {
    startRun(0);
    gm->endGame(false);
    gm->reStartGame();
    seconds(2.05f);
    ASSERT_FALSE(gm->m_isWudi);
    gm->endGame(false);
    for (int f = 0; f < 20; ++f) {
        frames(1);
        EXPECT_FALSE(ball()->active_self());
    }
}

// Walks one level from 0% to 100%. The share is taken of the 24 tokens, without the finish: one
// passed is 1/24, shown as 4%, and twelve are 50%.
TEST_F(RunTest, LevelProgressTextAndBar) {
    startRun(1);
    ASSERT_EQ(gm->missionDatas().size(), 25u);  // level 1: 24 tokens and the finish
    EXPECT_EQ(s.percent->text(), "0%");
    EXPECT_TRUE(s.bar->game_object()->active_self());
    EXPECT_FALSE(s.score->game_object()->active_self());
    EXPECT_EQ(s.view->m_misSLv->text(), "1");
    EXPECT_EQ(s.view->m_misNLv->text(), "2");
    s.view->clickStartGame();
    gm->addPoin(1);
    EXPECT_EQ(s.percent->text(), "4%");
    EXPECT_EQ(s.score->text(), "1");
    // The text is right at once, but the bar is read only after 0.2 s, which gives its value time
    // to arrive.
    seconds(0.2f);
    EXPECT_NEAR(s.bar->value(), 1.0f / 24.0f, 1e-4);
    for (int i = 0; i < 11; ++i) gm->addPoin(1);
    EXPECT_EQ(s.percent->text(), "50%");
    // Only 12 points have been scored here, so reaching 100% shows that progress goes by
    // m_passMissionInd and not by the score. Adding zero points is enough to refresh the text.
    gm->m_passMissionInd = 24;  // what the finish does, with points missed
    gm->addPoin(0);
    EXPECT_EQ(s.percent->text(), "100%");
    seconds(0.2f);
    EXPECT_FLOAT_EQ(s.bar->value(), 1.0f);
}

// Points still count in the endless run, but they leave m_passMissionInd at 0. The percent text is
// compared with what it was before, so the test does not depend on what it says.
TEST_F(RunTest, EndlessRunHasNoProgress) {
    startRun(0);
    EXPECT_FALSE(s.bar->game_object()->active_self());
    EXPECT_FALSE(s.overlay->active_self());
    EXPECT_TRUE(gm->m_isGameStart);
    const std::string before = s.percent->text();
    gm->addPoin(1);
    gm->addPoin(1);
    EXPECT_EQ(s.score->text(), "2");
    EXPECT_EQ(gm->m_passMissionInd, 0);
    EXPECT_EQ(s.percent->text(), before);
}

// Tube 17 belongs to the tubes that pick trap colours from the second palette; with it both texts
// have to be white.
TEST_F(RunTest, SecondPaletteTubeWhitensTheLevelTexts) {
    SaveDataManager::Instance().getUserInfo().RTunnelInd = 17;
    SaveDataManager::Instance().getUserInfo().BallCBuyTp[17] = 1;
    startRun(2);
    EXPECT_EQ(s.percent->get_color(), zel::Color::white());
    EXPECT_EQ(s.score->get_color(), zel::Color::white());
}

// Brackets the delay from both sides: at 2.9 s the run scene is still loaded with the rig at rest,
// and at 3.1 s the menu has replaced it.
TEST_F(RunTest, WinGoesHomeAfterThreeSeconds) {
    speed = 20;
    startRun(3);
    s.view->clickStartGame();
    seconds(0.5f);
    gm->endGame(true);
    const float z = rigZ();
    seconds(2.9f);
    EXPECT_EQ(world->scene_name(), "MainView");
    EXPECT_FLOAT_EQ(rigZ(), z);
    seconds(0.2f);
    EXPECT_EQ(world->scene_name(), "MainMenuView");
}

// The test makes no call to save. Loading another scene takes the view away, which has to clear
// m_MainView and leave the best score of 3 in the stored text.
TEST_F(RunTest, RegistersWhileAliveAndSavesWhenSwitchedOff) {
    startRun(0);
    EXPECT_EQ(gm->m_MainView.get(), s.view);
    gm->addPoin(3);
    gm->endGame(false);
    ASSERT_EQ(gm->user().BestScore, 3);
    world->load_scene("MainMenuView");
    frames(1);
    EXPECT_EQ(gm->m_MainView.get(), nullptr);
    EXPECT_NE(zel::prefs().get_string("SaveData", "").find("\"BestScore\":3"), std::string::npos);
}
