/*
 * Plays the fail panel from the crash to the ways out of it, checking the labels, the saved
 * profile, the events sent, the videos shown and the sounds. Tests that depend on profile values
 * set them before crash(), because the run is booked and the panel filled inside that call.
 * Buttons are pressed with tap(), which goes through the pointer, or by calling the view's handler
 * directly when two actions must fall in the same frame. A rewarded video pays on a later frame,
 * so the tests look at the state both before and after frame().
 */
#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "screens/widgets/ToastView.h"

#include "fail_panel_fixture.h"
#include "platform/ui/sprite.h"
#include "progress/AchieveManager.h"

using paneltest::PanelTest;

namespace {

// Returns the very sprite that the loader will hand out for this path, so a test can compare
// pointers to prove which asset was put on an image.
std::shared_ptr<zel::Sprite> registerSprite(const std::string& path) {
    auto sprite = zel::Sprite::from_texture(std::make_shared<zel::Texture>(4, 4));
    zel::Resources::add_asset(path, [sprite] { return sprite; });
    return sprite;
}

// Relies on the fixture's button(), which puts the Image on the same object as the Button.
zel::Image* imageOf(zel::Button* b) { return b->game_object()->get_component<zel::Image>(); }

}  // namespace

TEST_F(PanelTest, CrashShowsTheRunTheBestScoreTheLevelAndTheBall) {
    auto saveme = registerSprite("ui/en/saveme");
    auto restart = registerSprite("ui/en/restart");
    auto ball = registerSprite("Texture/Ui/shop/Ball7");
    // Higher than the run's 37 points, so the label must show the stored best and not the score of
    // this run.
    user().BestScore = 80;
    user().RBallInd = 7;
    // 10 plus the run's 37 points is 47, short of 130, so no level is gained: the effect stays off
    // and the cover on the wheel entry stays on.
    user().LvExp = 10;
    user().LvExpMax = 130;
    user().Lv = 3;
    crash(37, 4);

    ASSERT_TRUE(failPanel_->active_in_hierarchy());
    EXPECT_EQ(fail().m_scoreTxt->text(), "37");
    EXPECT_EQ(fail().m_scoreMaxTxt->text(), "Highest Score:80");
    EXPECT_EQ(fail().m_lvTxtWords->text(), "Level");
    EXPECT_EQ(fail().m_lvTxt->text(), "3");
    // The run's 37 points went into the bar before the panel read it.
    EXPECT_FLOAT_EQ(fail().m_lvSlider->value(), 47.0f / 130.0f);
    EXPECT_EQ(imageOf(fail().m_saveBtn.get())->sprite(), saveme);
    EXPECT_EQ(imageOf(fail().m_backBtn.get())->sprite(), restart);
    EXPECT_EQ(fail().m_ballSp->sprite(), ball);
    EXPECT_TRUE(fail().m_saveBtn->game_object()->active_in_hierarchy());
    EXPECT_FALSE(fail().m_lvEf->active_self());
    EXPECT_TRUE(fail().m_zhuanPanBg->game_object()->active_self());
}

TEST_F(PanelTest, AMissingBallSpriteLeavesTheImageEmpty) {
    user().RBallInd = 9;
    // An earlier sprite is put on first, so a null sprite afterwards proves that the panel cleared
    // the image. No sprite is registered for ball 9.
    fail().m_ballSp->set_sprite(registerSprite("Texture/Ui/shop/Ball8"));
    crash(1, 0);
    EXPECT_EQ(fail().m_ballSp->sprite(), nullptr);
    EXPECT_EQ(fail().m_scoreTxt->text(), "1");
}

TEST_F(PanelTest, AFullBarTurnsIntoOneLevelWhenThePanelShows) {
    struct Case {
        int lv, exp, expMax, points;
        bool levelUp;
        int lvAfter, expAfter, expMaxAfter;
    };
    // Experience before the run plus its points is compared with the maximum: 90 + 10 reaches 100
    // and levels up, 0 + 119 stays one short of 120. In the rows that level up, the new maximum is
    // 100 plus ten times the new level: level 2 gives 120, level 4 gives 140, level 5 gives 150.
    const Case cases[] = {
        {1, 90, 100, 10, true, 2, 0, 120},   // exactly full
        {1, 60, 100, 500, true, 2, 0, 120},  // the surplus is not carried over
        {2, 0, 120, 119, false, 2, 119, 120},
        {4, 140, 140, 0, true, 5, 0, 150},  // full before the run
        {3, 0, 0, 0, true, 4, 0, 140},      // a damaged profile with no room for experience
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Lv " + std::to_string(c.lv) + " exp " + std::to_string(c.exp) + " + " +
                     std::to_string(c.points));
        // Rebuilds the world, the profile and the sound counts for the row, so one row's level-up
        // cannot leak into the next. TearDown() comes first because the framework has already run
        // SetUp(). The rebuild also replaces the panels, so fail() and user() are fetched again
        // afterwards.
        TearDown();
        SetUp();
        user().Lv = c.lv;
        user().LvExp = c.exp;
        user().LvExpMax = c.expMax;
        crash(c.points, 0);
        EXPECT_EQ(user().Lv, c.lvAfter);
        EXPECT_EQ(user().LvExp, c.expAfter);
        EXPECT_EQ(user().LvExpMax, c.expMaxAfter);
        EXPECT_EQ(fail().m_lvEf->active_self(), c.levelUp);
        // The cover on the wheel entry is the opposite of the level-up effect: gaining a level
        // takes it off.
        EXPECT_EQ(fail().m_zhuanPanBg->game_object()->active_self(), !c.levelUp);
        EXPECT_EQ(played("LevelComplete"), c.levelUp ? 1 : 0);
        // The label and the bar keep what the run left: the old level, full.
        EXPECT_EQ(fail().m_lvTxt->text(), std::to_string(c.lv));
        if (c.levelUp) {
            // Holds for the row with a maximum of 0 as well, where plainly dividing 0 by 0 would
            // give no usable number.
            EXPECT_FLOAT_EQ(fail().m_lvSlider->value(), 1.0f);
        }
    }
}

TEST_F(PanelTest, FourRevivesContinueTheRunAndTheFourthTakesTheButtonAway) {
    crash(5, 2);
    for (int revive = 1; revive <= 4; ++revive) {
        SCOPED_TRACE("revive " + std::to_string(revive));
        zel::GameObject* save = fail().m_saveBtn->game_object();
        ASSERT_TRUE(save->active_in_hierarchy());
        ASSERT_TRUE(tap(save));
        // The tap has started the video but its reward is still to come, so the count lags by one
        // until the frame below.
        EXPECT_EQ(gm_->m_restartCount, revive - 1) << "the run goes on only when the video has been watched";
        frame();
        EXPECT_EQ(gm_->m_restartCount, revive);
        EXPECT_EQ(screen_->revives, revive);
        EXPECT_EQ(screen_->wudiSeconds, 2);
        EXPECT_TRUE(gm_->m_isGameStart);
        EXPECT_FALSE(failPanel_->active_self());
        // The button is switched off during the fourth revive itself, so the crash that follows
        // shows the panel without it.
        EXPECT_EQ(save->active_self(), revive < 4);
        // Unlike crash(), this keeps the points, the gems and the revive count of the run that was
        // continued.
        crashAgain();
    }
    ASSERT_TRUE(failPanel_->active_in_hierarchy());
    const int shows = rewardShows();
    const auto sent = eventNames().size();
    // Where the button was, a tap now reaches nothing.
    EXPECT_FALSE(fail().m_saveBtn->game_object()->active_in_hierarchy());
    // The pointer is sent by position because the button is inactive. SaveBtn sits at offset (0,
    // 0) in the stretched panel, so its place is the middle of the screen.
    zel::push_pointer_down(world_->input(), {640, 360});
    zel::push_pointer_up(world_->input(), {640, 360});
    frame();
    // The first frame handles the press; the second would let a video started by it pay out.
    frame();
    EXPECT_EQ(rewardShows(), shows);
    EXPECT_EQ(eventNames().size(), sent);
    EXPECT_EQ(screen_->revives, 4);
    EXPECT_EQ(gm_->m_restartCount, 4);
}

TEST_F(PanelTest, ReviveTapSendsItsEventAsksForAVideoAndClicks) {
    crash(5, 2);
    // The crash may send events of its own, so the tap's event is counted from here.
    const auto before = events().size();
    ASSERT_TRUE(tap(fail().m_saveBtn.get()));
    auto sent = events();
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back()["event"], "click_Btn_Resurrec");
    EXPECT_EQ(sent.back()["params"], (nlohmann::json{{"click_Btn_Resurrec", "1"}}));
    EXPECT_EQ(rewardShows(), 1);
    EXPECT_EQ(played("ButtonTAp"), 1);
}

TEST_F(PanelTest, ARefusedVideoChangesNothing) {
    // Replaces the instant mode chosen in SetUp(), so neither the revive nor the level-up video
    // pays.
    SetAdsMode(AdsMode::Offline);
    user().Lv = 2;
    user().LvExp = 30;
    user().LvExpMax = 120;
    crash(5, 2);
    tap(fail().m_saveBtn.get());
    tap(lvAdsBtn_);
    frame();
    EXPECT_EQ(gm_->m_restartCount, 0);
    EXPECT_EQ(screen_->revives, 0);
    EXPECT_TRUE(failPanel_->active_self());
    EXPECT_TRUE(fail().m_saveBtn->game_object()->active_self());
    EXPECT_EQ(user().Lv, 2);
    // The 5 points come from the crash: 30 + 5 = 35, below 120. Level and experience would be 3
    // and 0 if the level-up video had paid.
    EXPECT_EQ(user().LvExp, 35);
    EXPECT_FALSE(gm_->m_isGameStart);
}

TEST_F(PanelTest, AVideoThatEndsAfterThePlayerLeftForTheWheelRevivesNothing) {
    crash(5, 2);
    // Both handlers run with no frame between them, so the wheel is already open when the video's
    // answer arrives and the revive has to be dropped.
    fail().clickSave();
    fail().clickZhuanPan();
    frame();
    EXPECT_EQ(screen_->revives, 0);
    EXPECT_EQ(gm_->m_restartCount, 0);
    EXPECT_FALSE(gm_->m_isGameStart);
    EXPECT_TRUE(winPanel_->active_self());
}

TEST_F(PanelTest, TwoRevivesAskedAtOnceReviveOnce) {
    crash(5, 2);
    fail().clickSave();
    fail().clickSave();  // the screen is taken: the second show fails and pays nothing
    // More frames than one answer needs, so a second revive arriving late would be seen too.
    frames(3);
    EXPECT_EQ(screen_->revives, 1);
    EXPECT_EQ(gm_->m_restartCount, 1);
}

TEST_F(PanelTest, LevelUpVideoRaisesOneLevelAndEmptiesTheBarEachTime) {
    user().Lv = 1;
    user().LvExp = 0;
    user().LvExpMax = 100;
    // The 50 points fill half of the 100. The video then raises the level and empties the bar, so
    // these points are not carried over.
    crash(50, 0);  // half full
    ASSERT_FLOAT_EQ(fail().m_lvSlider->value(), 0.5f);
    ASSERT_TRUE(tap(lvAdsBtn_));
    EXPECT_TRUE(log_.contains("clickLvAds"));
    EXPECT_EQ(eventNames().back(), "click_Btn_LevelUp");
    EXPECT_EQ(user().Lv, 1);
    frame();
    EXPECT_EQ(user().Lv, 2);
    EXPECT_EQ(user().LvExp, 0);
    EXPECT_EQ(user().LvExpMax, 120);
    EXPECT_EQ(fail().m_lvTxt->text(), "2");
    EXPECT_FLOAT_EQ(fail().m_lvSlider->value(), 0.0f);
    EXPECT_TRUE(fail().m_lvEf->active_self());
    EXPECT_FALSE(fail().m_zhuanPanBg->game_object()->active_self());
    // The level-up sound belongs to a bar filled by the run; a level gained through the video does
    // not play it.
    EXPECT_EQ(played("LevelComplete"), 0);

    tap(lvAdsBtn_);
    frame();
    EXPECT_EQ(user().Lv, 3);
    EXPECT_EQ(user().LvExpMax, 130);
    EXPECT_EQ(fail().m_lvTxt->text(), "3");
}

TEST_F(PanelTest, HomePaysTheEndlessRunsGemsOnceAndLeavesForTheMenu) {
    user().Gold = 100;
    crash(12, 25);
    ASSERT_TRUE(tap(fail().m_backBtn.get()));
    EXPECT_EQ(user().Gold, 125);
    // The gems paid out are also added to this achievement counter, 25 here as in the gold.
    EXPECT_EQ(user().AchieveInfos[4], 25);
    EXPECT_EQ(eventNames().back(), "click_Btn_Restart");
    // By the time tap() returns the switch has been made. The tests that call clickHome() directly
    // find the menu in pending_scene() instead.
    EXPECT_EQ(world_->scene_name(), "MainMenuView");
}

TEST_F(PanelTest, TwoHomeTapsInOneFramePayOnce) {
    user().Gold = 100;
    crash(12, 25);
    fail().clickHome();
    fail().clickHome();
    // The second call still plays its click but pays nothing more: 100 + 25 = 125, not 150.
    EXPECT_EQ(user().Gold, 125);
    EXPECT_EQ(world_->pending_scene(), "MainMenuView");
    EXPECT_EQ(played("ButtonTAp"), 2);
}

TEST_F(PanelTest, HomeAfterAnEndlessRunWithoutGemsPaysNothing) {
    user().Gold = 40;
    user().AchieveInfos[4] = 0;
    crash(12, 0);
    fail().clickHome();
    EXPECT_EQ(user().Gold, 40);
    EXPECT_EQ(user().AchieveInfos[4], 0);
    EXPECT_EQ(world_->pending_scene(), "MainMenuView");
}

TEST_F(PanelTest, ALostLevelOffersNoReviveAndPaysNothing) {
    user().Gold = 40;
    // The third argument makes this a run of level 12 and not an endless one, so the 7 gems are
    // not paid and no revive is offered.
    crash(3, 7, 12);
    EXPECT_FALSE(fail().m_saveBtn->game_object()->active_self());
    EXPECT_TRUE(failPanel_->active_in_hierarchy());
    fail().clickHome();
    EXPECT_EQ(user().Gold, 40);
    EXPECT_EQ(user().AchieveInfos[4], 0);
    EXPECT_EQ(world_->pending_scene(), "MainMenuView");
}

TEST_F(PanelTest, TheWheelEntryOpensTheWheelWithoutPaying) {
    user().Gold = 10;
    crash(12, 30);
    const auto sent = eventNames().size();
    ASSERT_TRUE(tap(entryBtn_));
    EXPECT_FALSE(failPanel_->active_self());
    EXPECT_TRUE(winPanel_->active_self());
    // The run's 30 gems stay unpaid when the player leaves for the wheel; gold would be 40 had
    // this button paid like Home.
    EXPECT_EQ(user().Gold, 10);
    EXPECT_EQ(eventNames().size(), sent);
    EXPECT_TRUE(world_->pending_scene().empty());
}

TEST_F(PanelTest, ShareCopiesTheScoreSaysCopiedAndReports) {
    user().Gold = 10;
    user().BestScore = 40;
    crash(12, 30);
    ASSERT_TRUE(tap(shareBtn_));
    EXPECT_EQ(zel::last_copied(), "I scored 12 in Zelvrin! My best: 40.");
    zel::GameObject* toast = world_->find("Toast");
    ASSERT_NE(toast, nullptr);
    ToastView* view = toast->get_component<ToastView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->pill()->active_in_hierarchy());
    EXPECT_EQ(view->text()->text(), "Copied");
    // It goes by itself, on real time.
    for (int i = 0; i < 100; ++i) world_->frame(1.0f / 60);
    // 100 frames of 1/60 s are about 1.67 s. The toast's object is still there; just its pill is
    // hidden.
    EXPECT_FALSE(view->pill()->active_in_hierarchy());
    EXPECT_TRUE(log_.contains("clickShare"));
    auto sent = events();
    EXPECT_EQ(sent.back()["event"], "click_Btn_Share");
    EXPECT_EQ(sent.back()["params"], (nlohmann::json{{"click_Btn_Share", "1"}}));
    EXPECT_TRUE(failPanel_->active_self());
    EXPECT_EQ(user().Gold, 10);
    EXPECT_EQ(rewardShows(), 0);
}

TEST_F(PanelTest, TheLevelUpButtonPulsesForTheWholeLifeOfThePanel) {
    crash(1, 0);
    zel::Transform& t = fail().m_lvAds->transform();
    // Takes an absolute time and runs frames up to it, so the calls must come in rising order: a
    // time already past runs no frame and reads the scale as it stands.
    auto scaleAt = [&](double s) {
        seconds(s - zel::time().time);
        return t.local_scale().x;
    };
    const double t0 = zel::time().time;
    // The tolerance covers frame steps: the scale falls by 0.18 in 0.45 s, about 0.007 a frame.
    EXPECT_NEAR(scaleAt(t0 + 1.5), 0.8f, 0.03f);
    EXPECT_NEAR(scaleAt(t0 + 1.95), 0.62f, 0.03f);
    // Hidden by a revive and shown by the next crash: the same pulse goes on.
    fail().onReviveResult(true);
    crashAgain();
    // Exactly 4 s after the first two readings and with the same values, so the pulse has kept its
    // phase through the hiding.
    EXPECT_NEAR(scaleAt(t0 + 5.5), 0.8f, 0.03f);
    EXPECT_NEAR(scaleAt(t0 + 5.95), 0.62f, 0.03f);
    // A pulse started again by the second showing would make this 2.
    EXPECT_EQ(zel::tweens(*world_).live_count(), 1u);
}

TEST_F(PanelTest, AClipboardThatRefusesIsToldNotCopied) {
    zel::set_clipboard_writer([](const std::string&) { return false; });
    crash(5, 0);
    // Whatever was copied earlier must survive the refused attempt, so it is noted before the tap.
    const std::string before = zel::last_copied();
    ASSERT_TRUE(tap(shareBtn_));
    zel::set_clipboard_writer(nullptr);
    EXPECT_EQ(zel::last_copied(), before);
    ToastView* view = world_->find("Toast")->get_component<ToastView>();
    EXPECT_EQ(view->text()->text(), "Could not copy");
}

// A browser answers a share frames later, through its share sheet or its
// clipboard: the toast tells only what the browser said, and an answer that
// comes after the panel has gone still finds a place to say it.
TEST_F(PanelTest, AShareAnsweredLaterIsToldAsTheBrowserSaid) {
    struct Case {
        zel::Handed how;
        const char* toast;  // nullptr: no toast
    };
    const Case cases[] = {{zel::Handed::Copied, "Copied"},
                          {zel::Handed::Refused, "Could not copy"},
                          {zel::Handed::Shared, nullptr},
                          {zel::Handed::Declined, nullptr}};
    std::function<void(zel::Handed)> pending;
    std::string handed;
    // Stands in for the browser: it keeps the text and the callback, and the test decides when and
    // how to answer.
    zel::set_sharer([&](const std::string& text, std::function<void(zel::Handed)> done) {
        handed = text;
        pending = std::move(done);
    });
    user().BestScore = 40;
    crash(12, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast ? c.toast : "no toast");
        // Clears the previous case's toast, and the frame after it completes the removal, so a
        // toast found later belongs to this case.
        if (zel::GameObject* old = world_->find("Toast")) zel::destroy(old);
        world_->frame(1.0f / 60);
        ASSERT_TRUE(tap(shareBtn_));
        EXPECT_EQ(handed, "I scored 12 in Zelvrin! My best: 40.");
        ASSERT_TRUE(pending);
        EXPECT_EQ(world_->find("Toast"), nullptr) << "nothing is said before the browser answers";
        for (int i = 0; i < 5; ++i) world_->frame(1.0f / 60);
        // Empties pending before calling it, so the check at the top of the next round proves that
        // a new share request came in.
        std::exchange(pending, nullptr)(c.how);
        zel::GameObject* toast = world_->find("Toast");
        if (!c.toast) {
            // Either no toast at all or one with a hidden pill counts as silence.
            EXPECT_TRUE(!toast || !toast->get_component<ToastView>()->pill()->active_in_hierarchy());
            continue;
        }
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->get_component<ToastView>()->text()->text(), c.toast);
    }
    // The panel's button gone before the answer: the toast still shows.
    ASSERT_TRUE(tap(shareBtn_));
    // The frame after this finishes the removal, so the answer reaches a callback whose panel no
    // longer exists.
    zel::destroy(failPanel_);
    world_->frame(1.0f / 60);
    std::exchange(pending, nullptr)(zel::Handed::Copied);
    EXPECT_EQ(world_->find("Toast")->get_component<ToastView>()->text()->text(), "Copied");
    // The sharer refers to this test's local variables, so it must be taken out before they go.
    zel::set_sharer(nullptr);
}
