// The drawn stand-in ads: what the full-screen ad and the banner show, that
// the ad swallows the pointer so the game below gets none, and that its close
// button skips the ad through the real pointer path.
#include <string>
#include <vector>

#include "ads/standins/AdStageView.h"
#include "ads_fixture.h"
#include "platform/ui/ui.h"

namespace {

// The run screen's touch area as the run scene builds it: a clear
// full-screen image on a scene canvas, with down and up listeners.
struct TouchArea {
    int downs = 0, ups = 0;
    zel::GameObject* go = nullptr;

    // Builds a canvas with the touch area stretched over it. The image is clear but still has to
    // be there, as it is the graphic that a press can hit; the trigger beside it then counts the
    // press.
    void build(int sortingOrder = 0) {
        auto* canvasGo = zel::GameObject::create("GameCanvas");
        canvasGo->add_component<zel::RectTransform>();
        canvasGo->add_component<zel::Canvas>()->sorting_order = sortingOrder;
        go = zel::GameObject::create("TouchArea", &canvasGo->transform());
        go->add_component<zel::RectTransform>()->stretch_to_parent();
        go->add_component<zel::Image>()->set_color(zel::Color::clear());
        auto* trigger = go->add_component<zel::EventTrigger>();
        // The listeners keep a pointer to this object, so it must stay alive and in place for as
        // long as its canvas can receive presses.
        trigger->pointer_down.add_listener([this](const zel::PointerEventData&) { ++downs; });
        trigger->pointer_up.add_listener([this](const zel::PointerEventData&) { ++ups; });
    }
};

// Adds the UI system and a game touch area to the ads fixture, so that a test can tell whether a
// press was taken by the ad or fell through to the game.
class AdStageViewTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        zel::UiSystem::install(world());
        area_.build();
    }

    // Looks the view up anew from the manager's object and gives null when there is no manager, so
    // tests check the result before they use it.
    AdStageView* view() {
        auto* ads = world().find("IAdsManager");
        return ads ? ads->get_component_in_children<AdStageView>(true) : nullptr;
    }
    zel::Vec2 screen() { return world().input().screen_size(); }
    // A screen point from fractions with the origin at the top left, as the
    // stage's close button is given.
    zel::Vec2 fromTopLeft(float fx, float fy) { return {fx * screen().x, (1 - fy) * screen().y}; }
    // Both halves of the tap are queued before the one frame, which then handles the press and the
    // release together.
    void tapAt(zel::Vec2 p) {
        zel::push_pointer_down(world().input(), p);
        zel::push_pointer_up(world().input(), p);
        frame();
    }

    // Local networks loaded, then a rewarded video on screen and drawn.
    IAdsManager* showReward(int* paid) {
        IAdsManager* ads = start(AdsMode::Local);
        seconds(3);
        EXPECT_TRUE(ads->PlayRewardAd([paid](bool ok) { *paid += ok; }));
        frame();
        return ads;
    }

    TouchArea area_;
};

// Null counts as not active, and an object that is switched on under a hidden parent does too.
bool active(const zel::GameObject* go) { return go && go->active_in_hierarchy(); }

}  // namespace

TEST(AdStageViewText, CountdownRoundsUpToWholeSecondsAndNamesTheReward) {
    struct Case {
        double left;
        bool rewarded;
        const char* text;
    };
    // Time left is rounded up, so 4.2 reads 5 and 0.01 still reads 1, while a whole 4.0 stays 4.
    // Below zero the text stops at 0.
    const std::vector<Case> cases = {
        {5.0, true, "Reward in 5 s"}, {4.2, true, "Reward in 5 s"}, {4.0, false, "Ends in 4 s"},
        {0.01, false, "Ends in 1 s"}, {0.0, true, "Reward in 0 s"}, {-2.0, false, "Ends in 0 s"},
    };
    for (const Case& c : cases) {
        AdOverlayState o;
        o.visible = true;
        o.rewarded = c.rewarded;
        o.duration = 5;
        o.seconds_left = c.left;
        EXPECT_EQ(AdStageView::CountdownText(o), c.text) << c.left;
    }
}

TEST_F(AdStageViewTest, OneStageLivesWithTheOrchestratorOnTopOfEveryCanvas) {
    start(AdsMode::Local);
    // The manager already exists; asking for it again must not add a second stage, which the count
    // of 1 below checks.
    CreateAdsManager();
    AdStageView* v = view();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(world().find("IAdsManager")->get_components_in_children<AdStageView>(true).size(), 1u);
    ASSERT_NE(v->canvas(), nullptr);
    EXPECT_TRUE(v->canvas()->is_root());
    EXPECT_FALSE(active(v->overlayRoot()));
    EXPECT_FALSE(active(v->bannerRoot()));

    // A scene canvas with a high order of its own still draws below the ad.
    TouchArea high;
    high.build(1000);
    int paid = 0;
    seconds(3);
    ASSERT_TRUE(IAdsManager::instance.get()->PlayRewardAd([&](bool ok) { paid += ok; }));
    frame();
    // The list runs from the bottom to the top, so its last entry is what the player sees above
    // everything else.
    const auto list = zel::UiSystem::draw_list(world());
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().canvas, v->canvas());
    // The middle of the screen holds the blocker, not the touch area with order 1000: the ad is on
    // top for presses as well as for drawing.
    EXPECT_EQ(zel::UiSystem::raycast(world(), screen() / 2.0f), v->blocker());
}

TEST_F(AdStageViewTest, ARewardedAdShowsItsNetworkPlacementAndCountdown) {
    int paid = 0;
    showReward(&paid);
    AdStageView* v = view();
    ASSERT_NE(v, nullptr);
    const AdOverlayState& o = AdOverlay();
    ASSERT_TRUE(o.visible);
    EXPECT_TRUE(active(v->overlayRoot()));
    EXPECT_EQ(v->networkText()->text(), o.network);
    EXPECT_EQ(v->placementText()->text(), "placement: " + o.placement);
    EXPECT_EQ(v->kindText()->text(), "Rewarded video: watch to the end for the reward");
    // One frame has already run, so a little under 5 s is left, and rounding up still shows 5.
    EXPECT_EQ(v->countdownText()->text(), "Reward in 5 s");
    EXPECT_NEAR(v->progressFill()->fill_amount(), 0.0f, 0.02f);

    // Half of the 5 s ad: just under 2.5 s is left, which reads 3, and the bar is filled to 2.5 /
    // 5 = 0.5.
    seconds(2.5);
    EXPECT_EQ(v->countdownText()->text(), "Reward in 3 s");
    EXPECT_NEAR(v->progressFill()->fill_amount(), 0.5f, 0.03f);

    seconds(3);
    EXPECT_FALSE(o.visible);
    EXPECT_FALSE(active(v->overlayRoot())) << "hidden in the frame the ad ended";
    EXPECT_EQ(paid, 1);
}

TEST_F(AdStageViewTest, WhileAnAdShowsTheGameBelowGetsNoPointer) {
    start(AdsMode::Local);
    seconds(3);
    const zel::Vec2 centre = screen() / 2.0f;
    // A first tap with no ad on screen proves that the touch area works; without it, the unchanged
    // counts further down would prove nothing.
    tapAt(centre);
    ASSERT_EQ(area_.downs, 1) << "the touch area works while no ad shows";
    ASSERT_EQ(area_.ups, 1);

    ASSERT_TRUE(IAdsManager::instance.get()->PlayVideoAd());
    frame();
    ASSERT_TRUE(AdOverlay().visible);
    tapAt(centre);
    // Near the bottom left corner, to show that the blocker reaches the edges and not just the
    // middle.
    tapAt({5, 5});
    tapAt(fromTopLeft(AdOverlayState::kCloseX - 0.01f, AdOverlayState::kCloseY + 0.02f));  // just off the button
    zel::drag_pointer(world(), {100, 300}, {900, 320}, 6);
    // A second finger alongside the first.
    zel::push_pointer_down(world().input(), centre, 1);
    // The last argument is the pointer's number; a press from another finger must be swallowed
    // just like the first one's.
    zel::push_pointer_down(world().input(), centre + zel::Vec2{50, 0}, 2);
    frame();
    zel::push_pointer_up(world().input(), centre, 1);
    zel::push_pointer_up(world().input(), centre + zel::Vec2{50, 0}, 2);
    frame();
    EXPECT_EQ(area_.downs, 1);
    // Releases are counted apart from presses, since a release that slipped through would reach
    // the game without its press.
    EXPECT_EQ(area_.ups, 1);
    EXPECT_TRUE(AdOverlay().visible) << "no press but one on the button closes the ad";

    seconds(6);
    ASSERT_FALSE(AdOverlay().visible);
    tapAt(centre);
    EXPECT_EQ(area_.downs, 2) << "the game has the pointer back once the ad is gone";
    EXPECT_EQ(area_.ups, 2);
}

TEST_F(AdStageViewTest, TappingTheCloseButtonSkipsTheAd) {
    int paid = 0;
    showReward(&paid);
    seconds(1);
    AdStageView* v = view();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(AdOverlay().visible);
    // Goes through the pointer input to the button's widget, not straight to the stage as the
    // other close tests do.
    ASSERT_TRUE(zel::tap_widget(world(), v->closeButton()->game_object()));
    EXPECT_FALSE(AdOverlay().visible);
    EXPECT_FALSE(active(v->overlayRoot()));
    EXPECT_EQ(area_.downs + area_.ups, 0) << "the close press is the ad's, not the game's";
    // Runs past the time the ad would have ended by itself, so a payment that was only delayed
    // would show up.
    seconds(8);
    EXPECT_EQ(paid, 0) << "a skipped reward pays nothing";

    // The next ad brings its own texts.
    ASSERT_TRUE(IAdsManager::instance.get()->PlayVideoAd());
    frame();
    ASSERT_TRUE(AdOverlay().visible);
    EXPECT_EQ(v->networkText()->text(), AdOverlay().network);
    EXPECT_EQ(v->kindText()->text(), "Video: no reward");
    // The countdown starts again from the full 5 s and does not go on from what the closed ad had
    // left.
    EXPECT_EQ(v->countdownText()->text(), "Ends in 5 s");
}

TEST_F(AdStageViewTest, TheCloseButtonCoversTheStageHitBoxOnAnyScreen) {
    int paid = 0;
    showReward(&paid);
    // Wide, tall and nearly square screens: the stage tests presses by fractions of the screen, so
    // a button laid out in fixed units would drift away from that box as the shape changes.
    const std::vector<zel::Vec2> screens = {{1280, 720}, {1920, 1080}, {720, 1280}, {3440, 1440}, {640, 480}};
    for (zel::Vec2 size : screens) {
        world().input().set_screen_size(size);
        // The layout follows the new size in this frame. Five short frames use up little of the 5
        // s ad, so it is still up after the loop.
        frame();
        AdStageView* v = view();
        ASSERT_NE(v, nullptr);
        const zel::Rect r = v->closeButton()->game_object()->get_component<zel::RectTransform>()->screen_rect();
        // Back to fractions from the top left.
        EXPECT_NEAR(r.x / size.x, AdOverlayState::kCloseX, 1e-3) << size.x << "x" << size.y;
        EXPECT_NEAR(r.width / size.x, AdOverlayState::kCloseSize, 1e-3);
        // The rectangle's y is its lower edge counted from the bottom, so the upper edge is y plus
        // height, and 1 minus its fraction is the distance from the top.
        EXPECT_NEAR(1 - (r.y + r.height) / size.y, AdOverlayState::kCloseY, 1e-3);
        EXPECT_NEAR(r.height / size.y, AdOverlayState::kCloseSize, 1e-3);
        // A press inside the hit box lands on the button, above the card and the blocker.
        const zel::Vec2 inside = fromTopLeft(AdOverlayState::kCloseX + 0.005f, AdOverlayState::kCloseY + 0.005f);
        zel::Graphic* hit = zel::UiSystem::raycast(world(), inside);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->game_object(), v->closeButton()->game_object());
    }
    // And a real press at a corner of the box, on the last screen, closes the ad.
    tapAt(fromTopLeft(AdOverlayState::kCloseX + 0.005f, AdOverlayState::kCloseY + AdOverlayState::kCloseSize - 0.005f));
    EXPECT_FALSE(AdOverlay().visible);
}

TEST_F(AdStageViewTest, TheBannerShowsAtTheBottomCentreWithItsNameInABandThatSwallowsPresses) {
    start(AdsMode::Local);
    seconds(3);
    const AdBannerState& b = AdBanner();
    ASSERT_TRUE(b.visible);
    AdStageView* v = view();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(active(v->bannerRoot()));
    EXPECT_EQ(v->bannerNameText()->text(), b.name);
    // Two empty names would also be equal, so the match above needs this check to mean something.
    EXPECT_FALSE(b.name.empty());
    EXPECT_EQ(v->bannerNetworkText()->text(), b.network);
    EXPECT_EQ(v->bannerUnitText()->text(), b.unit);

    auto* rt = v->bannerRoot()->get_component<zel::RectTransform>();
    zel::Rect r = rt->screen_rect();
    EXPECT_NEAR(r.width, 320, 0.5);
    EXPECT_NEAR(r.height, 50, 0.5);
    EXPECT_NEAR(r.y, 0, 0.5);
    // A 320 wide strip centred on a 1280 wide screen has its middle at 640.
    EXPECT_NEAR(r.center().x, 640, 0.5);
    // It grows with the window, as the interface does.
    world().input().set_screen_size({2560, 1440});
    frame();
    r = rt->screen_rect();
    EXPECT_NEAR(r.width, 640, 0.5);
    EXPECT_NEAR(r.height, 100, 0.5);

    // The band runs the whole width under the banner; a press on either
    // never reaches the game's touch area under them.
    auto* band = v->band()->rect_transform();
    const zel::Rect strip = band->screen_rect();
    EXPECT_NEAR(strip.x, 0, 0.5);
    EXPECT_NEAR(strip.width, 2560, 0.5);
    EXPECT_NEAR(strip.y, 0, 0.5);
    // The band's height is given in units of the 1280x720 layout, and this window is twice that
    // size.
    EXPECT_NEAR(strip.height, AdStageView::kBandHeight * 2, 0.5);
    tapAt(rt->screen_center());
    // The banner now starts at 960 pixels from the left, so this press lands on the band beside
    // it.
    tapAt({5, 5});
    EXPECT_EQ(area_.downs, 0);
    // Far above the strip the touch area still gets its press, so the band blocks no more than the
    // bottom edge.
    tapAt({1280, 1000});
    EXPECT_EQ(area_.downs, 1);
}

TEST_F(AdStageViewTest, BannerSizesAndPositionsPlaceTheStrip) {
    // In this mode no banner of the networks' own is up, so only the states made below are drawn.
    start(AdsMode::Offline);
    AdStageView* v = view();
    ASSERT_NE(v, nullptr);
    struct Case {
        AdSize size;
        AdPosition position;
        int margin;
        zel::Rect expected;  // screen pixels at 1280x720
    };
    // The margin counts from the edge the strip is placed at: top left with margin 10 and height
    // 100 gives y = 720 - 10 - 100 = 610. In the centre it has no effect, as (720 - 250) / 2 = 235
    // even with margin 40. The smart banner takes the whole width.
    const std::vector<Case> cases = {
        {AdSize::Banner, AdPosition::BOTTOM_CENTER, 0, {480, 0, 320, 50}},
        {AdSize::Banner, AdPosition::BOTTOM_CENTER, 20, {480, 20, 320, 50}},
        {AdSize::LargeBanner, AdPosition::TOP_LEFT, 10, {0, 610, 320, 100}},
        {AdSize::MediumRectangle, AdPosition::CENTER, 40, {490, 235, 300, 250}},
        {AdSize::Banner, AdPosition::BOTTOM_RIGHT, 0, {960, 0, 320, 50}},
        {AdSize::SmartBanner, AdPosition::TOP_CENTER, 0, {0, 670, 1280, 50}},
    };
    for (const Case& c : cases) {
        AdBannerState b;
        b.visible = true;
        b.network = "GOOGLE";
        b.name = "strip";
        b.size = c.size;
        b.position = c.position;
        b.margin = c.margin;
        // The made-up state is handed straight to the view and measured before the next frame,
        // which would mirror the real state over it.
        v->Mirror(AdOverlay(), b);
        const zel::Rect r = v->bannerRoot()->get_component<zel::RectTransform>()->screen_rect();
        EXPECT_NEAR(r.x, c.expected.x, 0.5) << static_cast<int>(c.size) << "/" << static_cast<int>(c.position);
        EXPECT_NEAR(r.y, c.expected.y, 0.5) << static_cast<int>(c.size) << "/" << static_cast<int>(c.position);
        EXPECT_NEAR(r.width, c.expected.width, 0.5);
        EXPECT_NEAR(r.height, c.expected.height, 0.5);
    }
    // The frame mirrors the real state again: no banner in offline mode.
    frame();
    EXPECT_FALSE(active(v->bannerRoot()));
}

TEST_F(AdStageViewTest, TheStageSurvivesASceneSwitch) {
    zel::SceneRegistry::add("AdStageTestScene", [](zel::World&) { zel::GameObject::create("SceneRoot"); });
    int paid = 0;
    showReward(&paid);
    // The ad is on screen while the scene is replaced; the stage must live on, with its blocker
    // and its close button still working.
    ASSERT_TRUE(world().load_scene("AdStageTestScene"));
    frames(2);
    ASSERT_EQ(world().scene_name(), "AdStageTestScene");
    AdStageView* v = view();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(active(v->overlayRoot()));
    EXPECT_EQ(zel::UiSystem::raycast(world(), screen() / 2.0f), v->blocker());
    ASSERT_TRUE(zel::tap_widget(world(), v->closeButton()->game_object()));
    EXPECT_FALSE(AdOverlay().visible);
}

TEST_F(AdStageViewTest, EscapeSkipsTheAdOnScreenAndTakesTheKey) {
    int paid = 0;
    showReward(&paid);
    ASSERT_TRUE(AdOverlay().visible);
    world().input().push_key_pulse(zel::Key::Escape);
    frame();
    EXPECT_FALSE(AdOverlay().visible);
    // The key was pressed in this very frame, so it reads as not pressed only because the ad has
    // used it up.
    EXPECT_FALSE(world().input().key_pressed(zel::Key::Escape)) << "the screen below must not go back too";
    seconds(6);
    EXPECT_EQ(paid, 0);
    // With no ad on screen Escape is left to the game.
    world().input().push_key_pulse(zel::Key::Escape);
    frame();
    EXPECT_TRUE(world().input().key_pressed(zel::Key::Escape));
}
