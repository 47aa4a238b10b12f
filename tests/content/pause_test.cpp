// The run's pause on the authored run scene: the keys and a lost focus stop
// the world's time and show the panel, Resume lets it run on, Home books the
// run and pays its gems once, and a run that is over (or under an ad) does
// not pause.
#include <gtest/gtest.h>

#include "content/menu/MenuNames.h"
#include "content/menu/MenuPages.h"
#include "content/panels/Panels.h"
#include "content/scenes/RunSceneNames.h"
#include "platform/prefs.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run_scene_fixture.h"
#include "screens/PauseView.h"
#include "support/temp_dir.h"

namespace {

namespace names = run_scene_names;

// Each test sends input to the world, runs frames, then reads three things that must agree: the
// PauseView, the panel in the scene and the world's clock. The view and pause pointers belong to
// the scene of the latest startRun, so a test that needs another run goes through startRun again
// to fetch both.
class PauseTest : public run_scene_test::RunSceneFixture {
protected:
    // Hides the fixture's startRun, which it calls to start the run and step two frames. A failed
    // ASSERT only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop before
    // they use a null pause.
    void startRun(int tp) {
        view = RunSceneFixture::startRun(tp);
        zel::GameObject* root = world->find(names::kRoot);
        ASSERT_NE(root, nullptr) << "the run scene was not built";
        pause = root->get_component<PauseView>();
        ASSERT_NE(pause, nullptr);
    }
    // The frame after the pulse lets the world handle the key, so a test can check the effect as
    // soon as this returns.
    void press(zel::Key k) {
        world->input().push_key_pulse(k);
        frames(1);
    }
    // Invokes the button's handler directly, with no pointer event and no frame. Two calls in a
    // row therefore land in the same frame, and whatever waits for the next frame needs a
    // frames(1) from the caller.
    void click(const char* name) {
        zel::GameObject* panel = world->find(panel_names::kPausePanel);
        ASSERT_NE(panel, nullptr);
        zel::Transform* t = panel->transform().find(std::string(panel_names::kCard) + "/" + name);
        ASSERT_NE(t, nullptr) << name;
        t->game_object()->get_component<zel::Button>()->on_click.invoke();
    }
    // A missing panel counts as hidden, and so does an active panel under an inactive parent.
    bool panelShown() const {
        zel::GameObject* panel = world->find(panel_names::kPausePanel);
        return panel && panel->active_in_hierarchy();
    }
    float rigZ() const { return view->m_ballBgObj->transform().local_position().z; }
    // The raw angle, without the wrap to negative values, because the tests only compare it for
    // equality.
    float turn() const { return view->m_ballBgObj->transform().local_euler_angles().z; }

    MainView* view = nullptr;
    PauseView* pause = nullptr;
};

}  // namespace

// Every key gets a run of its own, so a key that fails to resume cannot leave its pause to the
// next one.
TEST_F(PauseTest, EachPauseKeyStopsTheRunAndTheSameKeysLetItRunOn) {
    for (zel::Key k : {zel::Key::Escape, zel::Key::P, zel::Key::Pause}) {
        SCOPED_TRACE(static_cast<int>(k));
        ASSERT_NO_FATAL_FAILURE(startRun(0));
        frames(10);
        press(k);
        ASSERT_TRUE(pause->isPaused());
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(world->clock().time_scale, 0.0f);

        // Nothing moves or turns while it stands, from the keys or a drag.
        const float z = rigZ(), t = turn();
        // The clock's time advances by scaled steps. At scale 0 each step adds exactly nothing,
        // which is why the checks below can ask for equality instead of a tolerance.
        const double gameTime = world->clock().time;
        // Holds a steering key and a drag together across 60 frames, with the 300 pixel move
        // halfway, so both ways of steering get their chance to leak through the pause.
        world->input().push_key(zel::Key::Right, true);
        zel::push_pointer_down(world->input(), {600, 300});
        frames(30);
        world->input().push_pointer({zel::PointerEvent::Type::Move, {900, 300}});
        frames(30);
        // Both inputs are released and handled while the pause still stands, so nothing held
        // carries over into the resumed run.
        world->input().push_key(zel::Key::Right, false);
        zel::push_pointer_up(world->input(), {900, 300});
        frames(1);
        EXPECT_EQ(rigZ(), z);
        EXPECT_EQ(turn(), t);
        EXPECT_EQ(world->clock().time, gameTime);

        press(k);
        EXPECT_FALSE(pause->isPaused());
        EXPECT_FALSE(panelShown());
        EXPECT_EQ(world->clock().time_scale, 1.0f);
        frames(10);
        EXPECT_GT(rigZ(), z);
        // Ends this run before the loop starts the next one.
        gm->endGame(false);
    }
}

// A run of type 3 waits for a first touch, unlike type 0, which moves at once.
TEST_F(PauseTest, ResumeButtonAndALevelWaitingForItsFirstTouch) {
    ASSERT_NO_FATAL_FAILURE(startRun(3));
    ASSERT_FALSE(gm->m_isGameStart);
    press(zel::Key::Escape);
    ASSERT_TRUE(pause->isPaused()) << "a waiting level can be left through the pause";
    // The keys that start a waiting level do nothing under the panel.
    press(zel::Key::Space);
    EXPECT_FALSE(gm->m_isGameStart);
    click(panel_names::kResumeBtn);
    frames(1);
    EXPECT_FALSE(pause->isPaused());
    EXPECT_FALSE(panelShown());
    // The same key now starts the level, which shows that the pause held it back before and that
    // Resume gave it free again.
    press(zel::Key::Space);
    EXPECT_TRUE(gm->m_isGameStart);
}

// Seven single points must book as a best score and experience of 7, and a score of 3 as three
// gold. A second payment would leave gold + 6.
TEST_F(PauseTest, HomeBooksTheRunAndPaysItsGemsOnce) {
    ASSERT_NO_FATAL_FAILURE(startRun(0));
    const int64_t gold = gm->user().Gold;
    for (int i = 0; i < 7; ++i) gm->addPoin(1);
    gm->addScore(3);
    press(zel::Key::P);
    click(panel_names::kPauseHomeBtn);
    click(panel_names::kPauseHomeBtn);  // a second tap in the same frame
    // Booking and the clock's restart are checked before any frame runs, so they must happen
    // inside the click. The change of scene is only looked for after the next frame.
    EXPECT_FALSE(gm->m_isGameStart);
    EXPECT_EQ(gm->user().BestScore, 7);
    EXPECT_EQ(gm->user().LvExp, 7);
    EXPECT_EQ(gm->user().Gold, gold + 3);
    EXPECT_EQ(world->clock().time_scale, 1.0f) << "the menu must not inherit a stopped clock";
    frames(1);
    EXPECT_EQ(world->scene_name(), "MainMenuView");
    // Passes when the root is gone or when it no longer carries a PauseView.
    EXPECT_FALSE(world->find(names::kRoot) && world->find(names::kRoot)->get_component<PauseView>());
}

TEST_F(PauseTest, ARunThatIsOverDoesNotPause) {
    // On the fail panel.
    ASSERT_NO_FATAL_FAILURE(startRun(0));
    gm->endGame(false);
    press(zel::Key::Escape);
    EXPECT_FALSE(pause->isPaused());
    // After a win, on the way home.
    ASSERT_NO_FATAL_FAILURE(startRun(3));
    // The waiting level has to be started first, or the win below would end a run that never
    // began.
    press(zel::Key::Space);
    gm->endGame(true);
    press(zel::Key::P);
    EXPECT_FALSE(pause->isPaused());
}

TEST_F(PauseTest, EscapeOnAnAdClosesItAndDoesNotPauseTheRunBelow) {
    SetAdsMode(AdsMode::Local);
    ASSERT_NO_FATAL_FAILURE(startRun(0));
    frames(180);  // the local networks load
    int paid = 0;
    // The callback adds 1 only when it is told the video counted, so paid stays 0 both for a
    // refusal and for no call at all.
    ASSERT_TRUE(IAdsManager::instance.get()->PlayRewardAd([&](bool ok) { paid += ok; }));
    frames(1);
    ASSERT_TRUE(AdOverlay().visible);
    press(zel::Key::Escape);
    EXPECT_FALSE(AdOverlay().visible);
    EXPECT_EQ(paid, 0) << "a skipped video pays nothing";
    EXPECT_FALSE(pause->isPaused());
}

TEST_F(PauseTest, LosingTheFocusPausesWhileTheSettingIsOnAndTheSettingIsKept) {
    TempDir dir;
    zel::install_prefs(zel::Prefs(dir.path()));
    EXPECT_TRUE(PauseView::PauseOnFocus()) << "on by default";

    ASSERT_NO_FATAL_FAILURE(startRun(0));
    world->input().push_focus(false);
    frames(1);
    EXPECT_TRUE(pause->isPaused());
    world->input().push_focus(true);
    frames(1);
    EXPECT_TRUE(pause->isPaused()) << "coming back leaves the choice to the player";
    // The returning focus did not resume the run, so the key does it here.
    press(zel::Key::Escape);

    // A level waiting for its first touch has nothing to lose to another window.
    gm->endGame(false);
    ASSERT_NO_FATAL_FAILURE(startRun(3));
    world->input().push_focus(false);
    frames(1);
    EXPECT_FALSE(pause->isPaused());
    // Back to a running type 0: a waiting level would not pause in any case, so it could not show
    // that the setting is off.
    ASSERT_NO_FATAL_FAILURE(startRun(0));

    ASSERT_TRUE(PauseView::SetPauseOnFocus(false));
    world->input().push_focus(false);
    frames(1);
    EXPECT_FALSE(pause->isPaused());

    // A second Prefs on the same folder has to load the stored value, where the one installed
    // before could answer from memory.
    zel::install_prefs(zel::Prefs(dir.path()));
    EXPECT_FALSE(PauseView::PauseOnFocus()) << "read back from disk";
    zel::install_prefs(zel::Prefs{});  // the folder goes before the scene's last save
}

TEST_F(PauseTest, TheSettingsPageSwitchShowsAndStoresTheFocusSetting) {
    // Builds a new page at each call and looks the switch up by name, inactive children included.
    // Returns null when the page has no such switch.
    auto page = [&] {
        auto* canvas = zel::GameObject::create("Canvas");
        zel::GameObject* settings = content::BuildSettingsPage(*canvas);
        for (zel::Toggle* t : settings->get_components_in_children<zel::Toggle>(true))
            if (t->game_object()->name() == menu_names::kPauseOnFocus) return t;
        // The cast gives both returns the same type, which a lambda without a declared return type
        // needs.
        return static_cast<zel::Toggle*>(nullptr);
    };
    zel::Toggle* toggle = page();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->is_on()) << "on by default";
    toggle->set_is_on(false);
    EXPECT_FALSE(PauseView::PauseOnFocus());
    zel::Toggle* again = page();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->is_on()) << "a page built later shows the stored choice";
}
