/*
 * Checks the small widget components by running them on a bare canvas and sampling scale, colour
 * and lifetime at chosen times. PagesTest builds a typical page with page(), attaches a pop or
 * close component, presses the button where there is one and steps the clock with frame() and
 * seconds(). Waits add up within a test, so each check belongs to a moment counted from the start
 * of the animation. CoinViewTest covers labels that follow the balance through an event.
 */
#include <cmath>
#include <string>
#include <vector>

#include "progress/SaveDataManager.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/skeleton.h"
#include "platform/ui/input_field.h"
#include "run/GameManager.h"
#include "screens/widgets/CoinView.h"
#include "screens/widgets/PopRewardEff.h"
#include "screens/widgets/RewardDialogView.h"
#include "screens/widgets/ScoreShowView.h"
#include "screens/widgets/SecPageClose.h"
#include "screens/widgets/SecPagePop.h"

#include "widgets_fixture.h"

namespace {

using widgettest::WidgetTest;

class PagesTest : public WidgetTest {
protected:
    // A page as the templates build it: a root with the mask image, the
    // panel (an image) inside, and on the panel a label, a particle system, a
    // skeleton and a close button.
    struct Page {
        // The tests outlive many of these objects. A Ref becomes false when its target is
        // destroyed, so it can be tested afterwards where a raw pointer would dangle.
        zel::Ref<zel::GameObject> root, panel, label, particles, close;
        zel::Ref<zel::InputField> field;
        zel::Ref<zel::Image> mask, panelImage;
        zel::Ref<zel::SkeletonAnimation> skeleton;
    };
    // With active false the page stays asleep, so a test can add a component and set its fields
    // before it wakes.
    Page page(bool active = true) {
        Page p;
        p.root = element("Page", {0, 0}, nullptr, {1280, 720});
        p.mask = p.root->get_component<zel::Image>();
        // The mask's full darkness: opening has to climb back to an alpha of 0.7, and closing
        // fades down from it.
        p.mask->set_color({0, 0, 0, 0.7f});
        p.root->set_active(active);
        p.panel = element("Panel", {0, 0}, p.root.get(), {600, 400});
        p.panelImage = p.panel->get_component<zel::Image>();
        p.label = zel::GameObject::create("Title", &p.panel->transform());
        p.label->add_component<zel::Text>()->set_text("Shop");
        p.particles = zel::GameObject::create("Sparks", &p.panel->transform());
        p.particles->add_component<zel::ParticleSystem>();
        p.skeleton = zel::GameObject::create("Figure", &p.panel->transform())->add_component<zel::SkeletonAnimation>();
        p.field = element("Name", {0, -100}, p.panel.get())->add_component<zel::InputField>();
        p.field->set_text("Zel");
        p.close = element("close", {250, 150}, p.panel.get());
        p.close->add_component<zel::Button>();
        return p;
    }
    static float sx(zel::GameObject* go) { return go->transform().local_scale().x; }
    // The turning points of the x scale over the next s seconds, then where
    // it ends: the shape of a bounce whatever the easing and frame timing.
    std::vector<float> scaleTurns(zel::GameObject* go, double s) {
        // A pop from 0 to 1.1 and back to 1 gives {1.1, 1.0}: the first falling frame records the
        // peak before it, and the value at the end is added after the loop.
        std::vector<float> turns;
        float prev = sx(go), dir = 0;
        const double until = zel::time().time + s;
        while (zel::time().time < until) {
            frame();
            const float now = sx(go);
            const float d = now - prev;
            // Steps this small are rest or rounding. They neither make a turn nor change the
            // remembered direction, so a pause on the way is not counted.
            if (std::fabs(d) > 1e-6f) {
                // A direction of 0 means nothing has moved yet, so the first movement is not a
                // turn. The peak is the previous sample, since the current one is already past it.
                if (dir != 0 && (d > 0) != (dir > 0)) turns.push_back(prev);
                dir = d;
            }
            prev = now;
        }
        // The last value is added even if nothing moved, so the result is never empty.
        turns.push_back(prev);
        return turns;
    }
};

void expectNear(const std::vector<float>& got, const std::vector<float>& want, float tol) {
    // The sizes must agree before the loop indexes both lists. ASSERT_EQ leaves only this
    // function, so the calling test goes on after a failure.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << i;
}

TEST_F(PagesTest, PopWithoutAPageDoesNothing) {
    zel::GameObject* host = element("host", {0, 0});
    host->add_component<SecPagePop>();
    frame();
    seconds(0.5);
    EXPECT_EQ(host->transform().local_scale(), zel::Vec3(1));
    // The scale alone could look right with an animation running from 1 to 1; no live tween shows
    // that none was started.
    EXPECT_EQ(zel::tweens(*world_).live_count(), 0u);
}

TEST_F(PagesTest, PageOpensInvisibleThenOvershootsAndSettlesOverADarkeningMask) {
    Page p = page(/*active=*/false);
    p.root->add_component<SecPagePop>()->SecPage = p.panel.get();
    p.root->set_active(true);
    // Checked before any frame has run: the page must be hidden on waking, or it would flash at
    // full size for a frame.
    EXPECT_EQ(p.panel->transform().local_scale(), zel::Vec3(0));
    EXPECT_EQ(p.mask->get_color().a, 0);
    frame();  // start
    EXPECT_EQ(sx(p.panel.get()), 0);
    seconds(0.1);
    const float maskEarly = p.mask->get_color().a;
    EXPECT_GT(maskEarly, 0.1f);
    EXPECT_LT(maskEarly, 0.7f);
    // Sampling starts 0.1 s in, while the panel is still growing, so the only turn is the
    // overshoot at 1.1 before it settles at 1.
    expectNear(scaleTurns(p.panel.get(), 0.3), {1.1f, 1.0f}, 0.01f);
    EXPECT_NEAR(p.mask->get_color().a, 0.7f, 1e-4f);
}

TEST_F(PagesTest, PageAssignedAfterCreationStillPopsFromNothing) {
    Page p = page();
    // The page is already active here, so the component wakes before SecPage is set. The panel can
    // be picked up only at the start in the next frame.
    p.root->add_component<SecPagePop>()->SecPage = p.panel.get();
    frame();
    // A small scale is accepted and not just 0, since the first frame may already have moved the
    // animation on.
    EXPECT_LT(sx(p.panel.get()), 0.2f);
    seconds(0.3);
    EXPECT_NEAR(sx(p.panel.get()), 1.0f, 1e-4f);
}

TEST_F(PagesTest, MaskPopDarkensFromClearBlack) {
    zel::GameObject* mask = element("Mask", {0, 0});
    auto* image = mask->get_component<zel::Image>();
    mask->add_component<SecPageMaskPop>();
    // Clear black replaces the image's own colour as soon as the component is added, before the
    // first frame.
    EXPECT_EQ(image->get_color(), zel::Color(0, 0, 0, 0));
    frame();
    seconds(0.27);
    EXPECT_NEAR(image->get_color().a, 0.7f, 1e-4f);
    EXPECT_EQ(image->get_color().r, 0);
}

TEST_F(PagesTest, SecCloseRemovesLabelsAndParticlesAtOnceFadesTheRestAndDropsThePage) {
    Page p = page();
    p.close->add_component<SecPageClose>()->SecPage = p.panelImage.get();
    frame();
    ASSERT_TRUE(zel::tap_widget(*world_, p.close.get()));
    EXPECT_FALSE(p.label);
    EXPECT_FALSE(p.particles);
    EXPECT_EQ(p.field->text(), "");
    ASSERT_TRUE(p.root);
    // By 0.17 s the first stage is over: the panel and skeleton have faded and the panel has
    // shrunk to half its width, with its z scale at 0.
    seconds(0.17);
    EXPECT_NEAR(p.panelImage->get_color().a, 0, 1e-4f);
    EXPECT_NEAR(p.skeleton->alpha(), 0, 1e-4f);
    EXPECT_NEAR(sx(p.panel.get()), 0.5f, 1e-3f);
    EXPECT_NEAR(p.panel->transform().local_scale().z, 0, 1e-3f);
    EXPECT_GT(p.mask->get_color().a, 0.3f);  // its fade starts after the shrink
    // Now 0.37 s after the tap: the mask is almost clear, but the page must still exist. It goes
    // within the next 0.05 s, once the fade is done.
    seconds(0.2);
    ASSERT_TRUE(p.root);
    EXPECT_LT(p.mask->get_color().a, 0.1f);
    seconds(0.05);
    EXPECT_FALSE(p.root);
}

TEST_F(PagesTest, TrdCloseFadesLabelsKeepsParticleObjectsAndDropsThePage) {
    Page p = page();
    p.close->add_component<TrdPageClose>()->TrdPage = p.panel.get();
    frame();
    ASSERT_TRUE(zel::tap_widget(*world_, p.close.get()));
    ASSERT_TRUE(p.label);
    ASSERT_TRUE(p.particles);
    // This close takes only the particle component and leaves its object, where SecPageClose
    // destroys the whole object.
    EXPECT_EQ(p.particles->get_component<zel::ParticleSystem>(), nullptr);
    EXPECT_EQ(p.field->text(), "Zel");
    seconds(0.17);
    EXPECT_NEAR(p.label->get_component<zel::Text>()->get_color().a, 0, 1e-4f);
    EXPECT_NEAR(sx(p.panel.get()), 0.5f, 1e-3f);
    seconds(0.25);
    EXPECT_FALSE(p.root);
}

TEST_F(PagesTest, CloseWithoutAPanelDoesNothingAndACloseThatDestroysItsOwnButtonStillEndsThePage) {
    Page p = page();
    auto* idle = p.close->add_component<SecPageClose>();
    // SecPage is still null, so the click must return without touching the page.
    idle->onClick();
    // Longer than a whole close takes, so a close begun by mistake would have dropped the page by
    // now.
    seconds(0.5);
    EXPECT_TRUE(p.label);
    EXPECT_TRUE(p.root);

    // The button's own label is one of the labels the close destroys.
    p.close->add_component<zel::Text>()->set_text("X");
    idle->SecPage = p.panelImage.get();
    ASSERT_TRUE(zel::tap_widget(*world_, p.close.get()));
    EXPECT_FALSE(p.close);
    // The button carrying the close component is already gone, yet the rest of the sequence must
    // run to its end and remove the root.
    seconds(0.45);
    EXPECT_FALSE(p.root);
}

TEST_F(PagesTest, RewardPopBouncesAndRests) {
    zel::GameObject* obj = element("reward", {0, 0});
    // An odd starting size shows that the component sets the scale to 1 itself and does not bounce
    // from whatever it finds.
    obj->transform().set_local_scale({3, 3, 3});
    obj->add_component<PopRewardEff>();
    EXPECT_EQ(obj->transform().local_scale(), zel::Vec3(1));
    frame();
    // From 1 the scale rises to 1.35, falls to 0.9, rises to 1.15 and rests at 1: three turns and
    // the end value.
    expectNear(scaleTurns(obj, 0.7), {1.35f, 0.9f, 1.15f, 1.0f}, 0.01f);
    EXPECT_EQ(obj->transform().local_scale(), zel::Vec3(1));
}

TEST_F(PagesTest, FloatingScoreRisesFadesAndDestroysItself) {
    zel::GameObject* obj = element("score", {0, 100});
    auto* label = obj->add_component<zel::Text>();
    label->set_text("+1");
    obj->add_component<ScoreShowView>()->m_Txt = label;
    frame();
    // The label first holds still: at 0.2 s it is where it was placed and fully opaque.
    seconds(0.2);
    EXPECT_NEAR(obj->transform().local_position().y, 100, 1e-3f);
    EXPECT_NEAR(label->get_color().a, 1, 1e-3f);
    // At 0.7 s it is under way, so the height lies between 110 and the final 150 and the alpha is
    // partly gone. Wide ranges keep the check free of the exact easing.
    seconds(0.5);
    const float y = obj->transform().local_position().y;
    EXPECT_GT(y, 110);
    EXPECT_LT(y, 150);
    EXPECT_GT(label->get_color().a, 0.05f);
    EXPECT_LT(label->get_color().a, 0.9f);
    zel::Ref<zel::GameObject> ref(obj);
    // At 1.15 s the label is about 50 units above its start but still exists; the next 0.1 s must
    // destroy it.
    seconds(0.45);
    EXPECT_NEAR(obj->transform().local_position().y, 150, 1.0f);
    seconds(0.1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(canvas_->children().size(), 0u);
}

class CoinViewTest : public WidgetTest {
protected:
    zel::Text* coinLabel(const std::string& name) {
        zel::GameObject* go = element(name, {0, 0});
        auto* t = go->add_component<zel::Text>();
        go->add_component<CoinView>()->m_Txt = t;
        return t;
    }
};

TEST_F(CoinViewTest, EveryLabelFollowsTheBalanceUntilDestroyed) {
    GameManager& gm = GameManager::Instance();
    // Set directly, without an event, so the first texts show that a label reads the balance when
    // it starts.
    SaveDataManager::Instance().getUserInfo().Gold = 1234567;
    zel::Text* a = coinLabel("a");
    zel::Text* b = coinLabel("b");
    frame();
    EXPECT_EQ(a->text(), "1234567");
    EXPECT_EQ(b->text(), "1234567");

    // 1234567 + 33 = 1234600. No frame runs before the checks, so the event must update both
    // labels during addCoin itself.
    ASSERT_TRUE(gm.addCoin(33));
    EXPECT_EQ(a->text(), "1234600");
    EXPECT_EQ(b->text(), "1234600");

    // Taking 2000000 from 1234600 would go below zero, so the call is refused and the shown
    // balance stays.
    EXPECT_FALSE(gm.addCoin(-2000000));
    EXPECT_EQ(a->text(), "1234600");

    zel::destroy(b->game_object());
    frame();
    // Only a's handler may remain. One left behind by b would be called by the next addCoin for a
    // label that no longer exists.
    EXPECT_EQ(EventsMgr::Instance().HandlerCount("Coin_Reflush"), 1u);
    ASSERT_TRUE(gm.addCoin(-600));
    EXPECT_EQ(a->text(), "1234000");
}

TEST_F(CoinViewTest, ALabelNeverShownLeavesTheBusAlone) {
    zel::GameObject* go = element("hidden", {0, 0});
    // Deactivated before CoinView is added, so the component never starts and never subscribes;
    // its destruction then has nothing to take off the bus and must log no warning.
    go->set_active(false);
    go->add_component<CoinView>();
    zel::log::Capture log;
    zel::destroy(go);
    frame();
    EXPECT_EQ(log.count(zel::log::Level::Warning), 0);
}

TEST_F(PagesTest, RewardDialogIsASingleView) {
    auto* first = element("RewardDialog", {0, 0})->add_component<RewardDialogView>();
    EXPECT_EQ(RewardDialogView::Instance(), first);
    zel::log::Capture log;
    // The second view is created without replacing the first: Instance() still returns the earlier
    // one, and the duplicate is reported in the log.
    element("again", {0, 0})->add_component<RewardDialogView>();
    EXPECT_EQ(RewardDialogView::Instance(), first);
    EXPECT_TRUE(log.contains("Can't have two instances of a view"));
}

}  // namespace
