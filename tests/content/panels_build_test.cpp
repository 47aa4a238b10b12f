// The run scene's panels as the builders make them, pressed through the
// pointer path the way a player presses them.
#include <gtest/gtest.h>

#include "content/ContentParts.h"
#include "content/panels/PanelArt.h"
#include "content/panels/Panels.h"
#include "content/procedural/Icons.h"
#include "game/screens/fail_panel_fixture.h"
#include "screens/widgets/PopRewardEff.h"
#include "support/label_audit.h"

namespace {

using namespace panel_names;

// Follows a slash-separated path down from root and gives null when no object is there. Most
// callers use the result at once, so a renamed or moved part shows up as a crash unless the test
// asserts on it first.
zel::GameObject* findIn(zel::GameObject* root, const std::string& path) {
    zel::Transform* t = root->transform().find(path);
    return t ? t->game_object() : nullptr;
}

// Overrides buildPanels() to hand the fixture the panels from BuildRunPanels, so its taps, crashes
// and frames act on the real layout. Parts are found by path, so the tests depend on the hierarchy
// as well as on the views' fields.
class BuiltPanelTest : public paneltest::PanelTest {
protected:
    // Before the fixture keeps the registrations it finds, so they stay.
    static void SetUpTestSuite() { RegisterBallContent(); }
    void buildPanels() override {
        RunPanels panels = BuildRunPanels(&canvas_->transform());
        failPanel_ = panels.fail;
        winPanel_ = panels.win;
        failView_ = panels.failView;
        winView_ = panels.winView;
    }
    // Looks only under the card. A part nested deeper needs its own path, as with kZhuanPanBg
    // inside kZhuanPanBtn, and something outside the card, such as the gem balance, has to be
    // found from the panel itself.
    zel::GameObject* failPart(const std::string& name) { return findIn(failPanel_, std::string(kCard) + "/" + name); }
    zel::GameObject* winPart(const std::string& name) { return findIn(winPanel_, std::string(kCard) + "/" + name); }
};

}  // namespace

TEST_F(BuiltPanelTest, BothPanelsStartHiddenWithEveryReferenceWired) {
    ASSERT_NE(failView_, nullptr);
    ASSERT_NE(winView_, nullptr);
    EXPECT_EQ(failPanel_->name(), kFailPanel);
    EXPECT_EQ(winPanel_->name(), kWinPanel);
    EXPECT_FALSE(failPanel_->active_self());
    EXPECT_FALSE(winPanel_->active_self());
    EXPECT_EQ(failPanel_->transform().parent(), &canvas_->transform());

    // Each field is compared with the object at its expected path, so a reference wired to another
    // object fails even when it is not null.
    FailView& f = fail();
    EXPECT_EQ(f.m_scoreTxt->game_object(), failPart(kScoreTxt));
    EXPECT_EQ(f.m_scoreMaxTxt->game_object(), failPart(kScoreMaxTxt));
    EXPECT_EQ(f.m_lvTxtWords->game_object(), failPart(kLvTxtWords));
    EXPECT_EQ(f.m_lvTxt->game_object(), failPart(kLvTxt));
    EXPECT_EQ(f.m_lvSlider->game_object(), failPart(kLvSlider));
    EXPECT_EQ(f.m_lvEf.get(), failPart(kLvEf));
    EXPECT_EQ(f.m_ballSp->game_object(), failPart(kBallSp));
    EXPECT_EQ(f.m_zhuanPanBg->game_object(), failPart(std::string(kZhuanPanBtn) + "/" + kZhuanPanBg));
    // The fail view's m_zhuanPan is the whole win panel, which the wheel button opens. The win
    // view's m_zhuanpan, spelled with a small p, is just the turning wheel inside that panel's
    // card.
    EXPECT_EQ(f.m_zhuanPan.get(), winPanel_);
    EXPECT_EQ(f.m_saveBtn->game_object(), failPart(kSaveBtn));
    EXPECT_EQ(f.m_backBtn->game_object(), failPart(kBackBtn));
    EXPECT_EQ(f.m_lvAds.get(), failPart(kLvAdsBtn));
    EXPECT_FALSE(f.m_lvEf->active_self());

    WinView& w = wheel();
    EXPECT_EQ(w.m_zhuanpan.get(), winPart(kZhuanPan));
    EXPECT_EQ(w.m_zhuanBtn->game_object(), winPart(kZhuanBtn));
    EXPECT_EQ(w.m_dblBtn->game_object(), winPart(kDblBtn));
    EXPECT_EQ(w.m_addBg.get(), winPart(kAddBg));
    EXPECT_EQ(w.m_addVal->game_object(), findIn(winPanel_, std::string(kCard) + "/" + kAddBg + "/" + kAddVal));
    EXPECT_FALSE(w.m_addBg->active_self());
    EXPECT_TRUE(w.m_dblBtn->game_object()->active_self());
    ASSERT_NE(winPart(kHomeBtn), nullptr);
}

TEST_F(BuiltPanelTest, EveryPictureIsDrawnAndTheButtonsGetTheirsOnShow) {
    for (const char* path : {panel_art::kReviveButton, panel_art::kHomeButton, panel_art::kWheel, panel_art::kCard,
                             panel_art::kWheelCover, panel_art::kDoubleButton}) {
        SCOPED_TRACE(path);
        auto sprite = panel_art::Load(path);
        ASSERT_NE(sprite, nullptr);
        const auto& px = sprite->texture()->pixels();
        int opaque = 0;
        // A pixel takes four bytes with alpha last, so the loop reads bytes 3, 7, 11 and so on,
        // and counts the pixels whose alpha is above 100. A picture that loads but is fully
        // transparent leaves the count at 0.
        for (size_t i = 3; i < px.size(); i += 4) opaque += px[i] > 100;
        EXPECT_GT(opaque, 0) << "an empty picture";
    }
    // The choice has to be in place before the crash shows the panel. Index 23 must then give the
    // sprite stored under the shop ball prefix followed by "23".
    user().RBallInd = 23;
    crash(3, 1);
    auto* save = fail().m_saveBtn->game_object()->get_component<zel::Image>();
    EXPECT_EQ(save->sprite(), panel_art::Load(panel_art::kReviveButton));
    // The selected ball's picture, not a blank square.
    ASSERT_NE(fail().m_ballSp->sprite(), nullptr);
    EXPECT_EQ(fail().m_ballSp->sprite(), zel::Resources::load<zel::Sprite>(icons::kShopBallPrefix + "23"));
}

TEST_F(BuiltPanelTest, TheWheelLabelsSitOnTheirSectors) {
    // Sector k is 45k degrees clockwise from the pointer at the top, so the
    // turn that rests the wheel at 45k brings label k under the pointer.
    zel::GameObject* wheelObj = winPart(kZhuanPan);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        auto* label = findIn(wheelObj, "Prize" + std::to_string(k))->get_component<zel::Text>();
        // The labels are checked against m_coins, the same table the spin tests read the prize
        // from, so what the wheel shows and what it pays cannot drift apart.
        EXPECT_EQ(label->text(), std::to_string(WinView::m_coins[static_cast<size_t>(k)]));
        // A positive z angle turns the wheel counter-clockwise and undoes the label's clockwise
        // offset: label 2 sits 90 degrees clockwise, and a turn of 90 brings it back to the top.
        wheelObj->transform().set_local_euler_angles({0, 0, 45.0f * k});
        const zel::Vec2 c = label->rect_transform()->screen_center();
        const zel::Vec2 hub = zel::ensure_rect_transform(wheelObj)->screen_center();
        EXPECT_NEAR(c.x, hub.x, 1.0f);
        // Matching x alone would also accept a label straight below the hub, so the label must lie
        // above it too. Screen y grows upwards.
        EXPECT_GT(c.y, hub.y);
    }
}

TEST_F(BuiltPanelTest, WithoutTheReviveButtonTheCardClosesItsGap) {
    // Measures from the centre of the level bar down to the centre of the button below it. Each
    // call also moves time on by half a second, because the pop's scaling would distort the
    // distance.
    auto gapBelowTheBar = [&] {
        seconds(0.5);  // the pop is over
        return failPart(kLvSlider)->get_component<zel::RectTransform>()->screen_center().y -
               failPart(kLvAdsBtn)->get_component<zel::RectTransform>()->screen_center().y;
    };
    auto cardHeight = [&] { return findIn(failPanel_, kCard)->get_component<zel::RectTransform>()->size_delta.y; };
    crash(5, 0);
    const float withRevive = gapBelowTheBar(), fullHeight = cardHeight();
    // Four revives spend the button; the fifth crash shows the card without it.
    for (int revive = 1; revive <= 4; ++revive) {
        ASSERT_TRUE(tap(failPart(kSaveBtn)));
        frame();
        crashAgain();
    }
    ASSERT_FALSE(failPart(kSaveBtn)->active_self());
    const float without = gapBelowTheBar();
    // Both the card and the gap must shrink by more than 100. A shorter card with its buttons left
    // in place would pass this line and fail the next.
    EXPECT_LT(cardHeight(), fullHeight - 100);
    EXPECT_LT(without, withRevive - 100);
    EXPECT_GT(without, 80) << "the buttons stay clear of the bar";
    // Everything still sits on the card and still takes its taps.
    const zel::Vec2 top = findIn(failPanel_, kCard)->get_component<zel::RectTransform>()->screen_center();
    for (const char* part : {kScoreTxt, kBackBtn}) {
        const zel::Vec2 c = failPart(part)->get_component<zel::RectTransform>()->screen_center();
        EXPECT_LT(std::abs(c.y - top.y), cardHeight() / 2) << part;
    }
    ASSERT_TRUE(tap(failPart(kBackBtn)));
    EXPECT_EQ(world_->scene_name(), "MainMenuView");
}

TEST_F(BuiltPanelTest, ACrashReviveFourTimesThenGoHomeWithTheGems) {
    user().Gold = 7;
    crash(20, 9);
    ASSERT_TRUE(failPanel_->active_in_hierarchy());
    for (int revive = 1; revive <= 4; ++revive) {
        ASSERT_TRUE(tap(failPart(kSaveBtn)));
        frame();
        ASSERT_EQ(gm_->m_restartCount, revive);
        crashAgain();
    }
    EXPECT_FALSE(failPart(kSaveBtn)->active_self());
    ASSERT_TRUE(tap(failPart(kBackBtn)));
    // The 7 gems held before plus the run's 9 make 16. The run is paid once, on going home,
    // although the panel was shown five times.
    EXPECT_EQ(user().Gold, 16);
    EXPECT_EQ(world_->scene_name(), "MainMenuView");
    std::vector<std::string> names = eventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "click_Btn_Resurrec"), 4);
    EXPECT_EQ(names.back(), "click_Btn_Restart");
}

TEST_F(BuiltPanelTest, FromTheFailPanelToTheWheelSpinDoubleAndHome) {
    user().Gold = 0;
    crash(20, 9);
    ASSERT_TRUE(tap(failPart(kZhuanPanBtn)));
    ASSERT_TRUE(winPanel_->active_in_hierarchy());
    ASSERT_TRUE(tap(winPart(kZhuanBtn)));
    seconds(5.1);
    // The spin decides where the wheel lands, so the expected prize is looked up from m_gift once
    // the 5.1 seconds have let it finish and pay.
    const int prize = WinView::m_coins[static_cast<size_t>(wheel().m_gift)];
    EXPECT_EQ(user().Gold, prize) << "the run's 9 gems stay unpaid on this way";
    EXPECT_TRUE(winPart(kAddBg)->active_self());
    seconds(1);
    ASSERT_TRUE(tap(winPart(kDblBtn)));
    // The balance doubles with the tap itself, while the label is read a second later. A prize of
    // 50 would give 100 here, and going home must leave it at 100.
    EXPECT_EQ(user().Gold, 2 * prize);
    seconds(1);
    EXPECT_EQ(wheel().m_addVal->text(), std::to_string(2 * prize));
    ASSERT_TRUE(tap(winPart(kHomeBtn)));
    EXPECT_EQ(world_->scene_name(), "MainMenuView");
    EXPECT_EQ(user().Gold, 2 * prize);
}

TEST_F(BuiltPanelTest, TheMaskTakesTapsOffTheRunBelow) {
    // A full-screen listener under the panels stands for the run's touch area.
    auto* area = element("TouchArea", &canvas_->transform(), {0, 0}, {4000, 4000});
    area->add_component<zel::Image>();
    int presses = 0;
    area->add_component<zel::EventTrigger>()->pointer_down.add_listener(
        [&](const zel::PointerEventData&) { ++presses; });
    // Later children draw over earlier ones: put the panels back on top.
    zel::GameObject* holder = zel::GameObject::create("holder");
    for (zel::GameObject* panel : {winPanel_, failPanel_}) {
        // Moving a panel out to the holder and back makes it the canvas's last child, and passing
        // false keeps its local placement. The win panel goes first, so the fail panel ends up on
        // top.
        panel->transform().set_parent(&holder->transform(), false);
        panel->transform().set_parent(&canvas_->transform(), false);
    }
    // The top left corner: the bottom edge is the ad banner's band.
    auto tapCorner = [&] {
        // Screen y is measured from the bottom, so on a window 720 high this point is at y 700, 20
        // pixels under the top edge.
        const zel::Vec2 corner{20, world_->input().screen_size().y - 20};
        zel::push_pointer_down(world_->input(), corner);
        zel::push_pointer_up(world_->input(), corner);
        frame();
    };
    crash(1, 0);
    tapCorner();
    EXPECT_EQ(presses, 0);
    failPanel_->set_active(false);
    tapCorner();
    // The same tap reaches the listener once the panel is hidden. This shows that the earlier
    // count of 0 came from the panel blocking the tap and not from a tap that missed the area.
    EXPECT_EQ(presses, 1);
}

TEST_F(BuiltPanelTest, BothPanelsShowTheBalanceAndTheWheelsPrizePopsAsItIsPaid) {
    user().Gold = 40;
    crash(20, 9);
    zel::GameObject* failBalance = findIn(failPanel_, "GemBalance/GemBalanceTxt");
    ASSERT_NE(failBalance, nullptr);
    frame();
    EXPECT_EQ(failBalance->get_component<zel::Text>()->text(), "40");

    ASSERT_TRUE(tap(failPart(kZhuanPanBtn)));
    zel::GameObject* wheelBalance = findIn(winPanel_, "GemBalance/GemBalanceTxt");
    ASSERT_NE(wheelBalance, nullptr);
    ASSERT_TRUE(tap(winPart(kZhuanBtn)));
    seconds(5.1);
    const int prize = WinView::m_coins[static_cast<size_t>(wheel().m_gift)];
    // Only the prize joins the 40 gems; the run's 9 stay out. The fail panel's label must show the
    // same sum although the wheel was opened from it.
    EXPECT_EQ(wheelBalance->get_component<zel::Text>()->text(), std::to_string(40 + prize));
    EXPECT_EQ(failBalance->get_component<zel::Text>()->text(), std::to_string(40 + prize));
    // The prize card bounces in: past 1.2 within its first quarter second.
    float peak = 0;
    // The scale swings past its final size and comes back, so the largest value over the frames is
    // kept. A single reading could miss the peak.
    for (int i = 0; i < 20; ++i) {
        frame();
        peak = std::max(peak, winPart(kAddBg)->transform().local_scale().x);
    }
    EXPECT_GT(peak, 1.2f);
    seconds(1);
    EXPECT_FLOAT_EQ(winPart(kAddBg)->transform().local_scale().x, 1);
    ASSERT_TRUE(tap(winPart(kDblBtn)));
    EXPECT_EQ(wheelBalance->get_component<zel::Text>()->text(), std::to_string(40 + 2 * prize));
}

TEST_F(BuiltPanelTest, ALevelUpPopsTheLevelNumber) {
    user().Lv = 1;
    // Level 1 starts 10 short of its maximum of 100, so the crash with 10 is enough to raise the
    // level and set off the pop.
    user().LvExp = 90;
    user().LvExpMax = 100;
    crash(10, 0);
    zel::GameObject* lv = failPart(kLvTxt);
    ASSERT_NE(lv->get_component<PopRewardEff>(), nullptr);
    float peak = 0;
    for (int i = 0; i < 45; ++i) {  // the pop takes 0.6 s
        frame();
        peak = std::max(peak, lv->transform().local_scale().x);
    }
    EXPECT_GT(peak, 1.25f);
    EXPECT_FLOAT_EQ(lv->transform().local_scale().x, 1);
}

TEST_F(BuiltPanelTest, AVideoThatBringsNothingShakesItsButtonForASecond) {
    crash(10, 0);
    // Pairs a button with the FailView callback that receives its video's result, so both go
    // through the same checks. The callback is called directly with false, and no video has to
    // play.
    struct Case {
        const char* button;
        void (FailView::*result)(bool);
    };
    for (const Case& c : {Case{kSaveBtn, &FailView::onReviveResult}, Case{kLvAdsBtn, &FailView::onLevelUpResult}}) {
        SCOPED_TRACE(c.button);
        auto* image = failPart(c.button)->get_component<zel::Image>();
        (fail().*c.result)(false);
        ASSERT_NE(image->material(), nullptr);
        EXPECT_EQ(image->material()->shader, zel::ui_shader::kShake);
        seconds(0.5);
        EXPECT_GT(image->material()->get_float("_ShakeStrength"), 1.0f);
        // Together with the half second above this makes 1.1 seconds, just past the one-second
        // shake. The image must then have dropped the shake material and be back to none.
        seconds(0.6);
        EXPECT_EQ(image->material(), nullptr);
    }
    EXPECT_TRUE(failPanel_->active_in_hierarchy());
}

TEST_F(BuiltPanelTest, TheFailPanelAndTheWheelSpeakEveryLanguageAndFit) {
    for (int l = 0; l < text::kLangCount; ++l) {
        const auto lang = static_cast<text::Lang>(l);
        SCOPED_TRACE(std::string(text::Code(lang)));
        // The language is set before the crash so that the panel fills its labels in it when it
        // shows.
        text::SetCurrent(lang);
        user().BestScore = 1234;
        crash(20, 9);
        seconds(1);
        ASSERT_TRUE(failPanel_->active_in_hierarchy());
        ASSERT_TRUE(failPart(kLvTxtWords)->active_in_hierarchy());
        // Each fault is added as a failure of its own and the loop goes on, so one run lists all
        // the labels that do not fit, with the language named by the trace.
        for (const std::string& f : label_audit::Faults(*world_)) ADD_FAILURE() << "fail panel: " << f;
        EXPECT_EQ(fail().m_scoreMaxTxt->text(), text::Format(text::T::FailHighestScore, {"1234"}));
        ASSERT_TRUE(tap(failPart(kZhuanPanBtn)));
        seconds(1);
        ASSERT_TRUE(winPanel_->active_in_hierarchy());
        for (const std::string& f : label_audit::Faults(*world_)) ADD_FAILURE() << "wheel: " << f;
        // Back to a fresh fail panel for the next language.
        winPanel_->set_active(false);
        failPanel_->set_active(false);
    }
    // The current language is shared by the whole process, so English is put back for the tests
    // that run after this one.
    text::SetCurrent(text::Lang::En);
}
