// The main menu's rules: what its start builds and sets, the preview ball,
// the bars, the start of a run, the pages and the back key.
#include <gtest/gtest.h>

#include "ads/AndroidControl.h"
#include "platform/ui/selectable.h"
#include "menu_fixture.h"
#include "run/AppConst.h"

namespace {

using menu_test::MenuFixture;

class MainMenuRules : public MenuFixture {};

TEST_F(MainMenuRules, StartLaysTenPlainSegmentsAndShowsTheSkinsInEffect) {
    GameManager::Instance();
    // Each chosen index is paired with the entry of the same index in its purchase array, 3 with 3
    // and 22 with 22, so both picks belong to skins the profile has.
    user().RTunnelInd = 3;
    user().BallCBuyTp[3] = 1;
    user().RBallInd = 22;
    user().BallABuyTp[22] = 1;
    MainMenuView* menu = openMenu();
    ASSERT_NE(menu, nullptr);

    ASSERT_EQ(menu->m_tunnels.size(), 10u);
    for (size_t i = 0; i < menu->m_tunnels.size(); ++i) {
        zel::GameObject* seg = menu->m_tunnels[i].get();
        ASSERT_NE(seg, nullptr);
        EXPECT_EQ(seg->name(), "Tunnel_0");
        EXPECT_EQ(seg->transform().parent(), &menu->m_trapRoot->transform());
        // The row starts one segment length behind the origin: segment 0 lies at -20, segment 1 at
        // 0 and segment 9 at 160.
        EXPECT_FLOAT_EQ(seg->transform().local_position().z, -20.0f + 20.0f * static_cast<float>(i));
        EXPECT_EQ(seg->get_component<TunnelView>()->m_textureInd, 3) << "dressed in the tube skin";
    }
    // The next free place in the row: the last segment is at 160 and each is 20 long, so one more
    // would go to 180.
    EXPECT_EQ(menu->m_tunnelStartZ, 180);
    zel::GameObject* end = world->find("Tunnel_-1");
    ASSERT_NE(end, nullptr);
    // The end piece is built along with the row but stays hidden.
    EXPECT_FALSE(end->active_self());

    EXPECT_EQ(zel::Camera::main()->background_color, AppConst::m_bgColors[3]);
    ASSERT_NE(menu->m_ballObj.get(), nullptr);
    EXPECT_EQ(menu->m_ballObj->name(), "Ball_22");
    EXPECT_EQ(menu->m_ballObj->transform().local_scale(), zel::Vec3(50));
    EXPECT_EQ(menu->m_ballRunEf->get_component<zel::ParticleSystem>()->start_color, AppConst::m_runEfColors[22]);
}

TEST_F(MainMenuRules, ThePreviewBallFollowsTheChoiceAndKeepsAnUnchangedOne) {
    MainMenuView* menu = openMenu();
    // The numbers sit on both sides of the places where the preview scale changes: 26 is shown at
    // 50 and 27 at 1, then 41 at 50 and 42 at 1. An index off by one at either edge would fail
    // here.
    const struct {
        int ind;
        float scale;
    } cases[] = {{7, 1}, {26, 50}, {27, 1}, {32, 50}, {41, 50}, {42, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ind);
        menu->changeBallObj(c.ind);
        // This frame lets the removal of the old model finish before the children are counted.
        frames(1);
        ASSERT_NE(menu->m_ballObj.get(), nullptr);
        EXPECT_EQ(menu->m_ballObj->name(), "Ball_" + std::to_string(c.ind));
        EXPECT_EQ(menu->m_ballObj->transform().local_scale(), zel::Vec3(c.scale));
        EXPECT_EQ(menu->m_ballObjRoot->transform().child_count(), 1u) << "the old ball is gone";
    }
    // A rebuilt ball would carry the same name, so the object's address is compared instead.
    zel::GameObject* shown = menu->m_ballObj.get();
    menu->changeBallObj(42);
    frames(1);
    EXPECT_EQ(menu->m_ballObj.get(), shown) << "the same ball is not made again";

    // 0 asks for a random ball. The draw must stay within 1 to 50 even though prefabs exist up to
    // 51; repeating it 20 times gives a wrong bound a chance to show.
    for (int i = 0; i < 20; ++i) {
        menu->changeBallObj(0);
        EXPECT_GE(menu->m_ballInd, 1);
        EXPECT_LE(menu->m_ballInd, 50);
    }
}

TEST_F(MainMenuRules, EachVisitDrawsTheRandomBallAfreshAndTheRunKeepsIt) {
    GameManager::Instance();
    user().RBallInd = 0;
    // With every ball marked as bought, ownership puts no limit on the draw.
    for (int n = 1; n <= 51; ++n) user().BallABuyTp[n] = 1;
    std::set<int> seen;
    for (int visit = 0; visit < 12; ++visit) {
        // The view is fetched again on each visit, since the previous one went away with its
        // scene.
        MainMenuView* menu = openMenu();
        const int shown = menu->m_ballInd;
        // Comparing with the number kept from the menu catches a second draw made when the profile
        // is asked for the ball.
        EXPECT_EQ(user().BallInd(), shown) << "the run rides the ball the menu showed";
        seen.insert(shown);
        GameManager::Instance().initGame(0);
        frames(1);
    }
    // One ball in all twelve visits would mean the draw was made once and kept. With even odds
    // over 50 balls, chance alone would do that once in 50 to the 11th power.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(MainMenuRules, TheBarsSlideInAndOutAndStartingRunsTheEndlessGameAfterThem) {
    openMenu();
    // Two frames in: the bars are on their way back from 300 units out.
    EXPECT_GT(built.top->transform().local_position().y, 10.0f + 200.0f);
    // The mirror of the upper bar: it comes from about -310 to its rest at -10, and must still be
    // below -210 at this point.
    EXPECT_LT(built.down->transform().local_position().y, -10.0f - 200.0f);
    seconds(0.4f);
    EXPECT_NEAR(built.top->transform().local_position().y, 10.0f, 1e-3);
    EXPECT_NEAR(built.down->transform().local_position().y, -10.0f, 1e-3);

    MainMenuView::Instance()->clickStartGame();
    // Five frames are about 83 ms, well inside the slide out, so no scene change may be requested
    // yet. The 21 frames that follow cover the rest of the slide and the load.
    frames(5);
    EXPECT_TRUE(world->pending_scene().empty()) << "the run waits for the bars";
    seconds(0.35f);
    EXPECT_EQ(world->scene_name(), "MainView");
    EXPECT_EQ(GameManager::Instance().m_gameTp, 0);
}

TEST_F(MainMenuRules, TheFingerSwingsBetweenTheTwoSides) {
    MainMenuView* menu = openMenu();
    // Both extremes start at the middle, so each side has to be reached within the 240 frames, or
    // 4 seconds, sampled here. The tolerance of 8 allows for a turning point that falls between
    // two frames.
    float low = 0, high = 0;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        const float x = menu->m_finger->transform().local_position().x;
        low = std::min(low, x);
        high = std::max(high, x);
    }
    EXPECT_NEAR(high, 200, 8);
    EXPECT_NEAR(low, -200, 8);
}

TEST_F(MainMenuRules, TheLevelSelectReopensOnTheNextVisitUnlessItsOwnBackButtonClosedIt) {
    MainMenuView* menu = openMenu();
    menu->clickMisson();
    EXPECT_TRUE(menu->m_missonView->active_self());
    // Leaving through a level shows that the flag set by clickMisson survives the change of scene:
    // it is static, while the page object is built anew.
    GameManager::Instance().initGame(7);
    frames(1);
    menu = openMenu();
    EXPECT_TRUE(menu->m_missonView->active_self()) << "back from a level, on the level select";

    world->input().push_key(zel::Key::Escape, true);
    frames(1);
    // The key is released after a single frame, because each further held frame would count as
    // another step back.
    world->input().push_key(zel::Key::Escape, false);
    frames(1);
    EXPECT_FALSE(menu->m_missonView->active_self());
    EXPECT_EQ(MainMenuView::m_showPage, 1) << "the back key keeps the flag";
    GameManager::Instance().initGame(0);
    frames(1);
    // The page was closed by the key but the flag is still 1, so a new visit opens it again.
    menu = openMenu();
    EXPECT_TRUE(menu->m_missonView->active_self());

    MainMenuView::m_showPage = 0;  // what the page's own back button does
    menu->m_missonView->set_active(false);
    GameManager::Instance().initGame(0);
    frames(1);
    menu = openMenu();
    EXPECT_FALSE(menu->m_missonView->active_self());
}

// The rule is tested in every frame the key is held: each frame closes the
// top page of settings, shop, level select, and with none open asks the host.
TEST_F(MainMenuRules, EachFrameOfAHeldBackKeyClosesTheTopPageThenAsksTheHost) {
    MainMenuView* menu = openMenu();
    menu->m_sysSetView->set_active(true);
    menu->m_shopView->set_active(true);
    menu->m_missonView->set_active(true);
    // The host's calls are a running total, so the test compares against the count at this point
    // and not against zero.
    const int64_t before = AndroidControl::Instance().Calls();
    world->input().push_key(zel::Key::Escape, true);
    frames(1);
    EXPECT_FALSE(menu->m_sysSetView->active_self());
    EXPECT_TRUE(menu->m_shopView->active_self());
    frames(1);
    EXPECT_FALSE(menu->m_shopView->active_self());
    EXPECT_TRUE(menu->m_missonView->active_self());
    frames(1);
    EXPECT_FALSE(menu->m_missonView->active_self());
    // The three frames so far each closed a page, and none of them may also have reached the host.
    EXPECT_EQ(AndroidControl::Instance().Calls(), before);
    frames(1);
    EXPECT_EQ(AndroidControl::Instance().Calls(), before + 1) << "doback in the next held frame";
    // No page is left, so each held frame adds a call: one above and two here make three.
    frames(2);
    EXPECT_EQ(AndroidControl::Instance().Calls(), before + 3);
    world->input().push_key(zel::Key::Escape, false);
    frames(3);
    EXPECT_EQ(AndroidControl::Instance().Calls(), before + 3) << "nothing once it is let go";

    // A press and release that both fall between two frames still counts.
    world->input().push_key(zel::Key::Escape, true);
    world->input().push_key(zel::Key::Escape, false);
    frames(1);
    EXPECT_EQ(AndroidControl::Instance().Calls(), before + 4);
}

// A host that turns the auto-repeat of a held back key into pulses marks
// them: they are no new presses, so a held key steps back once.
TEST_F(MainMenuRules, PulsesOfAHeldBackKeysAutoRepeatStepBackNoFurther) {
    MainMenuView* menu = openMenu();
    menu->m_sysSetView->set_active(true);
    menu->m_shopView->set_active(true);
    const int64_t before = AndroidControl::Instance().Calls();
    // This first pulse is the real press and closes the settings page. The pulses in the loop pass
    // true as second argument, which marks them as repeats.
    world->input().push_key_pulse(zel::Key::Escape);
    // Half a second with no further input also shows that one pulse is not taken for a key held
    // down.
    frames(30);
    for (int i = 0; i < 6; ++i) {
        world->input().push_key_pulse(zel::Key::Escape, true);
        frames(2);
    }
    EXPECT_FALSE(menu->m_sysSetView->active_self());
    EXPECT_TRUE(menu->m_shopView->active_self()) << "an auto-repeat closed a second page";
    EXPECT_EQ(AndroidControl::Instance().Calls(), before);
}

TEST_F(MainMenuRules, ADialogTakesTheBackKeyFirstAndTheSamePressDoesNotAskAgain) {
    MainMenuView* menu = openMenu();
    menu->m_sysSetView->set_active(true);
    // The dialog hangs under the object the view holds as m_secPage, where the back key looks
    // before it turns to the pages.
    auto* dialog = zel::GameObject::create("TipsDialog", &built.secPage->transform());
    int closed = 0;
    auto* close = zel::GameObject::create("close", &dialog->transform());
    close->add_component<zel::Button>()->on_click.add_listener([&] {
        ++closed;
        // The dialog is destroyed by its own button while the key is still down, so the later
        // frames of the press find no dialog. They must not go on to the settings page.
        zel::destroy(dialog);
    });
    const int64_t calls = AndroidControl::Instance().Calls();

    // The first of the six frames closes the dialog. If the other five were treated as a plain
    // held key, they would close the settings page and then call the host four times.
    world->input().push_key(zel::Key::Escape, true);
    frames(6);  // a press of about 100 ms
    world->input().push_key(zel::Key::Escape, false);
    frames(1);
    EXPECT_EQ(closed, 1) << "as its close button, once";
    EXPECT_TRUE(menu->m_sysSetView->active_self()) << "the page under it stays";
    EXPECT_EQ(AndroidControl::Instance().Calls(), calls);

    // A dialog without a close button is taken away.
    auto* plain = zel::GameObject::create("DialogueBox", &built.secPage->transform());
    // The reference turns null once its object is destroyed, which a raw pointer could not show.
    zel::Ref<zel::GameObject> plainRef(plain);
    world->input().push_key(zel::Key::Escape, true);
    frames(1);
    world->input().push_key(zel::Key::Escape, false);
    frames(1);
    EXPECT_EQ(plainRef.get(), nullptr);
    EXPECT_TRUE(menu->m_sysSetView->active_self());
}

TEST_F(MainMenuRules, PagesOpenWithTheirButtonsAndTheLevelButtonSetsTheFlag) {
    MainMenuView* menu = openMenu();
    menu->clickShop();
    EXPECT_TRUE(menu->m_shopView->active_self());
    // Opening the shop leaves the flag at 0; only the level select is meant to reopen on the next
    // visit.
    EXPECT_EQ(MainMenuView::m_showPage, 0);
    menu->clickSysSet();
    EXPECT_TRUE(menu->m_sysSetView->active_self());
    menu->clickMisson();
    EXPECT_TRUE(menu->m_missonView->active_self());
    EXPECT_EQ(MainMenuView::m_showPage, 1);
}

}  // namespace
