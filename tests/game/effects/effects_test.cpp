/*
 * Drives small UI and scene effects frame by frame and checks the state they leave behind:
 * materials, sizes, layers, sorting orders and labels. Each test starts with a new world holding
 * one canvas, and time moves only through frame and frames, so a duration is a frame count times
 * the step. The usual course is to build elements, attach the component, run a frame so that it
 * can set itself up, and then read its public fields or the objects it changed. The spotlight and
 * the particle mask depend on the canvas's name, which is why two tests rename it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/AdaptiveBubble.h"
#include "effects/LinkButton.h"
#include "effects/MyMask.h"
#include "effects/Noise_UI.h"
#include "effects/ParticalDepth.h"
#include "effects/RectGuidanceController.h"
#include "effects/ShowFPS.h"
#include "effects/SkeletonAnimationDressup.h"
#include "effects/UpdateLayer.h"
#include "effects/testdd.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene/scene.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "support/kept_registrations.h"

namespace {

// Gives each test its own world with the UI system and a canvas named "Canvas". Derived objects
// are made through element, or directly with GameObject::create when they do not belong on the
// canvas.
class EffectsTest : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    void SetUp() override {
        world_ = std::make_unique<zel::World>();
        zel::UiSystem::install(*world_);
        canvasObj_ = zel::GameObject::create("Canvas");
        canvas_ = canvasObj_->add_component<zel::Canvas>();
        // Canvas units are screen pixels in this mode, so positions and sizes in the tests can be
        // read as pixels without a scale factor.
        canvas_->scale_mode = zel::ScaleMode::ConstantPixelSize;
    }

    void frame(float dt = 1.0f / 60) { world_->frame(dt); }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // A centre-anchored element: pos is its centre in canvas units from the
    // canvas's centre.
    template <class T = zel::Image>
    T* element(const std::string& name, zel::Vec2 pos, zel::Vec2 size, zel::GameObject* parent = nullptr) {
        // A default argument cannot name a member, so null stands for the canvas here.
        auto* go = zel::GameObject::create(name, &(parent ? parent : canvasObj_)->transform());
        // The rect comes before the component, so T is added to an object that already has its
        // size and place.
        auto* rt = zel::ensure_rect_transform(go);
        rt->size_delta = size;
        rt->set_anchored_position(pos);
        return go->add_component<T>();
    }

    std::unique_ptr<zel::World> world_;
    zel::GameObject* canvasObj_ = nullptr;
    zel::Canvas* canvas_ = nullptr;
};

// ---- Noise_UI ---------------------------------------------------------------

TEST_F(EffectsTest, ShakeFollowsTheCurveAndLeavesTheGraphicPlainAfterItsLastFrame) {
    auto* image = element("Shaken", {0, 0}, {100, 100});
    auto* noise = image->game_object()->add_component<Noise_UI>();
    noise->graphic = image;
    noise->intensity = 2;
    constexpr float kDt = 0.125f;  // exact in binary: 1 s is eight frames
    // Serves two ends: the component gets to make its material, and the world has a last frame
    // time of kDt, which Shake uses for its first step.
    frame(kDt);
    auto material = noise->material_Noice;
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader, zel::ui_shader::kShake);

    noise->Shake();  // the first step runs at once, on the last frame's time
    EXPECT_EQ(image->material(), material);
    EXPECT_FLOAT_EQ(noise->lifeTime, 1);
    EXPECT_FLOAT_EQ(noise->currentTime, kDt);
    frames(3, kDt);  // 0.5 s: the top of the curve
    // Four steps of 0.125 s make 0.5 s of a 1 s life, so the progress is 0.5 and the strength
    // equals the full intensity of 2.
    EXPECT_FLOAT_EQ(material->get_float("_ShakeStrength"), 2);
    EXPECT_FLOAT_EQ(material->get_float("_ProgressRate"), 0.5f);
    frames(4, kDt);  // 1 s reached in this frame
    EXPECT_FLOAT_EQ(noise->currentTime, 1);
    EXPECT_TRUE(noise->IsShaking());
    EXPECT_EQ(image->material(), material);
    // The shake ends one frame after its time is full, so the graphic still wears the material on
    // the frame that reaches 1 s and is plain on the next.
    frame(kDt);
    EXPECT_FALSE(noise->IsShaking());
    EXPECT_EQ(image->material(), nullptr);

    // Again from the start, while a shake is running.
    noise->Shake();
    frames(2, kDt);
    // Three steps have run, so currentTime would go on from 0.375; a restart puts it back to a
    // single step of 0.125.
    noise->Shake();
    EXPECT_FLOAT_EQ(noise->currentTime, kDt);
    // Seven frames take the time from 0.125 to 1 and the eighth takes the material off, which
    // shows that the first shake left nothing running.
    frames(8, kDt);
    EXPECT_EQ(image->material(), nullptr);
}

TEST_F(EffectsTest, ShakeCutShortPutsTheGraphicBack) {
    auto* image = element("Shaken", {0, 0}, {100, 100});
    // The component sits on an object of its own, so the image outlives it and can be checked
    // after the holder is gone.
    auto* holder = zel::GameObject::create("holder");
    auto* noise = holder->add_component<Noise_UI>();
    noise->graphic = image;
    frame();
    noise->Shake();
    // With the step made inside Shake this is six steps of 1/60 s, about 0.1 s of a 1 s shake, so
    // the material can only come off through the deactivation.
    frames(5);
    holder->set_active(false);
    EXPECT_EQ(image->material(), nullptr);
    EXPECT_FALSE(noise->IsShaking());
    holder->set_active(true);
    noise->Shake();
    frames(5);
    // The second way to cut a shake short: the component must put the graphic back while it is
    // being destroyed, as no later update of its own will come.
    zel::destroy(holder);
    frame();
    EXPECT_EQ(image->material(), nullptr);
}

TEST_F(EffectsTest, ShakeWithoutAGraphicDoesNothing) {
    auto* noise = zel::GameObject::create("n")->add_component<Noise_UI>();
    noise->Shake();
    EXPECT_FALSE(noise->IsShaking());
}

// ---- RectGuidanceController -----------------------------------------------

TEST_F(EffectsTest, SpotlightOpensAsLargeAsTheCanvasAndShrinksOntoTheTarget) {
    auto* target = element("Target", {200, 100}, {100, 50});
    auto* mask = element("Mask", {0, 0}, {1280, 720});
    auto* guide = mask->game_object()->add_component<RectGuidanceController>();
    // The controller's material is there after a frame has run, and showGuide writes the hole into
    // it.
    frame();
    ASSERT_TRUE(guide->_material);
    EXPECT_EQ(mask->material(), guide->_material);
    EXPECT_EQ(guide->_material->shader, zel::ui_shader::kRectHole);

    guide->setGuideTarget(target);
    ASSERT_TRUE(guide->showGuide());
    const zel::Vec4 c = guide->_material->get_vector("_Center");
    EXPECT_NEAR(c.x, 200, 1e-3);
    EXPECT_NEAR(c.y, 100, 1e-3);
    // The offsets are half the target's size, 100 by 50, and so the values the sliders close in
    // on.
    EXPECT_NEAR(guide->_targetOffsetX, 50, 1e-3);
    EXPECT_NEAR(guide->_targetOffsetY, 25, 1e-3);
    // Corners 0 and 2 of the canvas size the width, 1 and 3 the height:
    // the farthest of each pair from (200, 100).
    EXPECT_NEAR(guide->_material->get_float("_SliderX"), glm::length(zel::Vec2(840, 460)), 1e-2);
    // The canvas reaches 640 by 360 from its centre. Corner 0 at (-640, -360) is (840, 460) away,
    // about 957.7, against (440, 260) for corner 2. Corner 1 at (-640, 360) is (840, 260) away,
    // about 879.3, against (440, 460), about 636.6, for corner 3.
    EXPECT_NEAR(guide->_material->get_float("_SliderY"), glm::length(zel::Vec2(840, 260)), 1e-2);

    float last = guide->_material->get_float("_SliderX");
    for (int i = 0; i < 30; ++i) {
        frame();
        const float now = guide->_material->get_float("_SliderX");
        // Equal values are allowed, so the hole may stand still for a frame but may not widen
        // again.
        EXPECT_LE(now, last);
        last = now;
    }
    EXPECT_GT(last, 50);  // still on its way at 0.5 s
    frames(180);
    // Another 3 s have passed. The tolerance of half a unit leaves room for a slide that nears its
    // end value without landing on it exactly.
    EXPECT_NEAR(guide->_material->get_float("_SliderX"), 50, 0.5);
    EXPECT_NEAR(guide->_material->get_float("_SliderY"), 25, 0.5);
}

TEST_F(EffectsTest, SpotlightLetsPressesThroughOnlyOverTheTarget) {
    auto* target = element("Target", {200, 100}, {100, 50});
    int targetClicks = 0;
    target->game_object()->add_component<zel::Button>()->on_click.add_listener([&] { ++targetClicks; });
    auto* other = element("Other", {-300, 0}, {100, 50});
    int otherClicks = 0;
    other->game_object()->add_component<zel::Button>()->on_click.add_listener([&] { ++otherClicks; });
    // Made after both buttons and as large as the canvas, so it lies over them and a press has to
    // get past it.
    auto* mask = element("Mask", {0, 0}, {1280, 720});
    mask->game_object()->add_component<GuidanceEventPenetrate>();
    auto* guide = mask->game_object()->add_component<RectGuidanceController>();
    frame();
    guide->setGuideTarget(target);
    ASSERT_TRUE(guide->showGuide());
    // The returned value does not tell who took the press: it is true for the covered button as
    // well. The click counts below decide.
    ASSERT_TRUE(zel::tap_widget(*world_, target->game_object()));
    ASSERT_TRUE(zel::tap_widget(*world_, other->game_object()));
    EXPECT_EQ(targetClicks, 1);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(EffectsTest, SpotlightNeedsATargetAndTheCanvas) {
    auto* mask = element("Mask", {0, 0}, {1280, 720});
    auto* guide = mask->game_object()->add_component<RectGuidanceController>();
    zel::log::Capture log;
    // Refused for want of a target, while the canvas still has its proper name; the second refusal
    // has a target but no canvas, so each condition is tested by itself.
    EXPECT_FALSE(guide->showGuide());
    guide->setGuideTarget(element("Target", {0, 0}, {10, 10}));
    canvasObj_->set_name("Other");
    EXPECT_FALSE(guide->showGuide());
    EXPECT_TRUE(log.contains("no canvas named"));
}

// ---- MyMask -------------------------------------------------------------------

TEST_F(EffectsTest, MaskWritesItsRectangleToEveryParticleMaterialBelowIt) {
    // The factor divides the mask's edges. The mask spans x from 0 to 200 and its top is at 100,
    // which gives 2 and 1 at factor 1. At 960 by 720 the aspect is 1.333, the factor 1.5 / 1.333 =
    // 1.125, and the edges become about 1.778 and 0.889.
    struct Case {
        zel::Vec2 screen;
        float factor;
    };
    for (const Case& k : {Case{{1280, 720}, 1.0f}, Case{{960, 720}, 1.5f / (960.0f / 720.0f)}}) {
        SCOPED_TRACE(k.screen.x);
        // Set before the mask is made, so the edges it works out in its first frame are for this
        // screen.
        world_->input().set_screen_size(k.screen);
        auto* host = element<MyMask>("Mask", {100, 50}, {200, 100});
        auto* shared = zel::GameObject::create("a", &host->transform())->add_component<zel::ParticleSystem>();
        auto mat = std::make_shared<zel::Material>("Particles/Additive");
        shared->set_shared_material(mat);
        // Has no material of its own. The mask must give it one, or its particles would have
        // nowhere to take the edges from.
        auto* bare = zel::GameObject::create("b", &host->transform())->add_component<zel::ParticleSystem>();
        frame();
        EXPECT_NEAR(host->MinX, 0, 1e-4);
        EXPECT_NEAR(host->MaxX, 2 / k.factor, 1e-4);
        EXPECT_NEAR(host->MaxY, 1 / k.factor, 1e-4);
        EXPECT_FLOAT_EQ(mat->get_float("_MaxX"), host->MaxX);
        EXPECT_FLOAT_EQ(mat->get_float("_MaxY"), host->MaxY);
        ASSERT_TRUE(bare->shared_material());
        EXPECT_FLOAT_EQ(bare->shared_material()->get_float("_MaxX"), host->MaxX);
        zel::destroy(host->game_object());
        frame();
    }
}

TEST_F(EffectsTest, MaskWithoutTheCanvasTouchesNothing) {
    // The mask finds the canvas by name. When that fails it must not even give the bare particle
    // system a material.
    canvasObj_->set_name("Other");
    auto* host = element<MyMask>("Mask", {100, 50}, {200, 100});
    auto* ps = zel::GameObject::create("a", &host->transform())->add_component<zel::ParticleSystem>();
    frame();
    EXPECT_EQ(ps->shared_material(), nullptr);
}

// ---- ParticalDepth ----------------------------------------------------------

TEST_F(EffectsTest, DepthRaisesOrdersOnlyWhileBelowAndANegativeOrderPins) {
    // The orders expected after one frame and after three in all; the pair tells a single raise
    // from one repeated each frame.
    struct Case {
        int order;
        int start;
        int afterOne, afterThree;
    };
    // A raise adds the order to the current value, it does not set it: 5 becomes 15. From -20 the
    // three frames give -10, 0 and 10, and 10 is no longer below the order, so it would stay
    // there.
    const Case cases[] = {
        {10, 0, 10, 10},   // raised once to the order, then no longer below it
        {10, 5, 15, 15},   //
        {10, 15, 15, 15},  // already above
        {10, -20, -10, 10},  // raised every frame while below
        {-3, 7, -3, -3},   // pinned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.order << " from " << c.start);
        auto* root = zel::GameObject::create("root");
        root->add_component<ParticalDepth>()->order = c.order;
        auto* fx = zel::GameObject::create("fx", &root->transform());
        auto* ps = fx->add_component<zel::ParticleSystem>();
        // A mesh renderer counts when it lies below a particle system. The one named plain hangs
        // straight from the root and has to keep its order.
        auto* inner = zel::GameObject::create("glow", &fx->transform())->add_component<zel::MeshRenderer>();
        auto* skel = zel::GameObject::create("skel", &root->transform())->add_component<zel::SkeletonAnimation>();
        auto* plain = zel::GameObject::create("plain", &root->transform())->add_component<zel::MeshRenderer>();
        // The list's type is spelled out because the pointers have different types, from which a
        // plain braced list could not deduce one.
        for (zel::Renderer* r : std::initializer_list<zel::Renderer*>{ps, inner, skel, plain})
            r->set_sorting_order(c.start);
        frame();
        for (zel::Renderer* r : std::initializer_list<zel::Renderer*>{ps, inner, skel}) EXPECT_EQ(r->sorting_order(), c.afterOne);
        frames(2);
        for (zel::Renderer* r : std::initializer_list<zel::Renderer*>{ps, inner, skel}) EXPECT_EQ(r->sorting_order(), c.afterThree);
        EXPECT_EQ(plain->sorting_order(), c.start);
        zel::destroy(root);
        frame();
    }
}

// ---- UpdateLayer, UpdatePartical ------------------------------------------------

TEST_F(EffectsTest, LayerKeeperSetsEveryObjectBelowAndSaysOnceWhenTheNameIsUnknown) {
    auto* root = zel::GameObject::create("root");
    auto* keeper = root->add_component<UpdateLayer>();
    keeper->m_layer = "UI";
    auto* hidden = zel::GameObject::create("hidden", &root->transform());
    hidden->set_active(false);
    // Lies below an inactive object, so the walk has to go through inactive branches as well.
    auto* deep = zel::GameObject::create("deep", &hidden->transform());
    frame();
    const int ui = zel::layer_from_name("UI");
    for (auto* go : {root, hidden, deep}) EXPECT_EQ(go->layer(), ui) << go->name();
    // Added after the first pass: the layer is applied again on later frames, not just at the
    // start.
    auto* late = zel::GameObject::create("late", &root->transform());
    frame();
    EXPECT_EQ(late->layer(), ui);

    zel::log::Capture log;
    keeper->m_layer = "NoSuchLayer";
    frames(3);
    // Three frames with the unknown name give one warning, and the objects keep the layer they
    // had.
    EXPECT_EQ(log.count(zel::log::Level::Warning), 1);
    EXPECT_EQ(late->layer(), ui);
}

TEST_F(EffectsTest, ParticlePlacerMovesOnlyParticleObjectsBelowIt) {
    auto* root = zel::GameObject::create("root");
    // The root has a particle system too, so its unchanged scale below shows that the placer
    // leaves its own object out.
    root->add_component<zel::ParticleSystem>();
    root->add_component<UpdatePartical>();
    auto* fx = zel::GameObject::create("fx", &root->transform());
    fx->add_component<zel::ParticleSystem>();
    auto* plain = zel::GameObject::create("plain", &root->transform());
    plain->transform().set_local_position({1, 2, 3});
    frame();
    EXPECT_EQ(fx->transform().local_position(), zel::Vec3(0, 0, -200));
    EXPECT_EQ(fx->transform().local_scale(), zel::Vec3(5));
    EXPECT_EQ(root->transform().local_scale(), zel::Vec3(1));
    EXPECT_EQ(plain->transform().local_position(), zel::Vec3(1, 2, 3));
}

// ---- AdaptiveBubble ---------------------------------------------------------

TEST_F(EffectsTest, BubbleGrowsOnlyForTallText) {
    auto* bubble = element<AdaptiveBubble>("Bubble", {0, 0}, {300, 120});
    auto* label = element<zel::Text>("Content", {0, 0}, {400, 100}, bubble->game_object());
    label->font_size = 30;  // 36 units a line
    bubble->m_Content = label;
    label->set_text("one\ntwo\nthree\nfour\nfive");  // 180: not above
    frame();
    EXPECT_EQ(bubble->game_object()->get_component<zel::RectTransform>()->size(), zel::Vec2(300, 120));
    // Six lines of 36 units make 216, above the limit of 180 that five lines just meet, so the
    // height becomes 216 + 50 = 266 and the width 440.
    label->set_text("one\ntwo\nthree\nfour\nfive\nsix");
    frame();
    EXPECT_EQ(bubble->game_object()->get_component<zel::RectTransform>()->size(),
              zel::Vec2(440, label->preferred_height() + 50));
}

// ---- LinkButton ---------------------------------------------------------------

TEST_F(EffectsTest, LinkGetsAnUnderlineAsWideAsItsTextAndAButtonAfterASecond) {
    struct Case {
        std::string text;
        size_t underscores;
    };
    // The default measure makes every narrow character as wide as "_".
    for (const Case& c : {Case{"Privacy policy", 14}, Case{"", 1}, Case{"i", 1}}) {
        SCOPED_TRACE(c.text);
        auto* label = element<zel::Text>("Link", {0, 0}, {300, 40});
        label->set_text(c.text);
        label->game_object()->add_component<LinkButton>();
        // Half a second in, the link must not be built yet; the 35 frames further down bring the
        // total to 65, about 1.08 s.
        frames(30);
        EXPECT_EQ(label->transform().find("Underline"), nullptr);
        frames(35);
        zel::Transform* line = label->transform().find("Underline");
        ASSERT_NE(line, nullptr);
        auto* t = line->game_object()->get_component<zel::Text>();
        EXPECT_EQ(t->text(), std::string(c.underscores, '_'));
        // The underline takes over the label's own size, so both texts are laid out in the same
        // rectangle.
        EXPECT_EQ(line->game_object()->get_component<zel::RectTransform>()->size(), zel::Vec2(300, 40));
        auto* button = label->game_object()->get_component<zel::Button>();
        ASSERT_NE(button, nullptr);
        zel::log::Capture log;
        button->on_click.invoke();
        EXPECT_TRUE(log.contains("onClick"));
        zel::destroy(label->game_object());
        frame();
    }
}

TEST_F(EffectsTest, LinkHalfwayBetweenCountsRoundsToEven) {
    // 2.5 underscores' worth of text rounds to 2, 3.5 to 4.
    zel::Text::set_measure([](std::string_view s, int size) {
        return s == "_" ? 2.0f : static_cast<float>(s.size()) * 1.0f;
    });
    for (auto [text, n] : {std::pair{"abcde", 2u}, std::pair{"abcdefg", 4u}}) {
        auto* label = element<zel::Text>("Link", {0, 0}, {300, 40});
        label->set_text(text);
        // Called directly, so the link is there at once, without the component's wait of a second.
        LinkButton::CreateLink(label, [] {});
        EXPECT_EQ(label->transform().find("Underline")->game_object()->get_component<zel::Text>()->text().size(), n);
    }
    // The measure is set through a static function and not per label, so it is taken off before
    // other tests count on the default widths.
    zel::Text::set_measure({});
}

// ---- SkeletonAnimationDressup ----------------------------------------------

TEST_F(EffectsTest, DressupReplacesARegionWithTheWholeTexture) {
    zel::Slot slot;
    slot.name = "hat";
    auto old = std::make_shared<zel::RegionAttachment>("hat_red");
    // Values that differ from one another, so a field copied from the wrong place would show up
    // below.
    old->x = 4, old->y = 30, old->rotation = 15, old->scale_x = 2, old->scale_y = 0.5f;
    old->width = 64, old->height = 32, old->path = "hats/red";
    old->region_offset_x = 2, old->region_offset_y = 1;
    slot.attachment = old;
    auto tex = std::make_shared<zel::Texture>(128, 64);
    tex->name = "hat_blue";

    auto mat = SkeletonAnimationDressup::CreateRegionAttachmentByTexture(&slot, tex);
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat->shader, "Sprites/Default");
    EXPECT_EQ(mat->main_texture(), tex);
    auto* now = slot.region();
    ASSERT_NE(now, nullptr);
    // The old attachment is still held by this test, so its address cannot have been reused and
    // differing pointers do mean a new object.
    EXPECT_NE(now, old.get());
    EXPECT_EQ(now->name(), "hat_red");
    EXPECT_EQ(now->path, "hats/red");
    EXPECT_EQ(now->x, 4);
    EXPECT_EQ(now->rotation, 15);
    EXPECT_EQ(now->scale_x, 2);
    // The attachment keeps the old size of 64 by 32 while the region takes the texture's 128 by
    // 64: the new picture is drawn in the old one's place and size.
    EXPECT_EQ(now->width, 64);
    EXPECT_EQ(now->region_offset_x, 2);
    const auto& region = *now->renderer_object;
    EXPECT_EQ(region.width, 128);
    EXPECT_EQ(region.original_height, 64);
    EXPECT_FALSE(region.rotate);
    EXPECT_EQ(region.page->name, "hat_blue");
    EXPECT_EQ(region.page->width, 128);
    EXPECT_EQ(region.page->u_wrap, zel::WrapMode::Clamp);
    // The page carries the returned material, which ties the new attachment to the texture it is
    // drawn with.
    EXPECT_EQ(region.page->renderer_object, mat);
    // u 0 -> 1, v 1 -> 0: the texture's bottom-left pixel at the bottom-left corner.
    EXPECT_EQ(now->uvs, (std::array<float, 8>{0, 0, 0, 1, 1, 1, 1, 0}));
}

TEST_F(EffectsTest, DressupRefusesWhatItCannotDress) {
    auto tex = std::make_shared<zel::Texture>(4, 4);
    zel::Slot empty;
    zel::Slot other;
    other.attachment = std::make_shared<zel::Attachment>("bounding box");
    zel::Slot region;
    region.attachment = std::make_shared<zel::RegionAttachment>("r");
    // In turn: no slot, a slot without an attachment, an attachment that is not a region, and no
    // texture. Each gives a null material.
    EXPECT_EQ(SkeletonAnimationDressup::CreateRegionAttachmentByTexture(nullptr, tex), nullptr);
    EXPECT_EQ(SkeletonAnimationDressup::CreateRegionAttachmentByTexture(&empty, tex), nullptr);
    EXPECT_EQ(SkeletonAnimationDressup::CreateRegionAttachmentByTexture(&other, tex), nullptr);
    EXPECT_EQ(SkeletonAnimationDressup::CreateRegionAttachmentByTexture(&region, nullptr), nullptr);
    EXPECT_EQ(region.attachment->name(), "r");
}

// ---- ShowFPS ------------------------------------------------------------------

TEST_F(EffectsTest, FrameRateLabelCountsRealTimeAndShowsOnlyWhileEnabled) {
    auto* fps = zel::GameObject::create("fps")->add_component<ShowFPS>();
    frame(0.02f);
    EXPECT_EQ(fps->Label(), "FPS:0.00");
    // Game time slowed down: the label still counts real frames per real
    // second. The first interval also holds the frame it started in.
    world_->clock().time_scale = 0.25f;
    frames(26, 0.02f);
    // 26 frames of 0.02 s last 0.52 s, and with the starting frame 27 are counted: 27 / 0.52 is
    // about 51.92. Later intervals lack the extra frame and read 50.
    EXPECT_NEAR(fps->m_fps, 27 / 0.52, 0.01);
    frames(30, 0.02f);
    EXPECT_NEAR(fps->m_fps, 50, 0.01);
    EXPECT_EQ(fps->Label(), "FPS:50.00");
    const auto& labels = zel::immediate_gui(*world_).labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "FPS:50.00");
    // Labels are drawn afresh each frame, so a disabled counter leaves the list empty after the
    // next one.
    fps->set_enabled(false);
    frame(0.02f);
    EXPECT_TRUE(zel::immediate_gui(*world_).labels().empty());
}

TEST_F(EffectsTest, CounterToggleMakesOneSurvivingCounterAndShowsItByTurns) {
    EXPECT_TRUE(ShowFPS::Toggle(*world_));
    frame();
    EXPECT_EQ(zel::immediate_gui(*world_).labels().size(), 1u);
    EXPECT_FALSE(ShowFPS::Toggle(*world_));
    frame();
    EXPECT_TRUE(zel::immediate_gui(*world_).labels().empty());
    EXPECT_TRUE(ShowFPS::Toggle(*world_));
    int counters = 0;
    // The comparison adds 1 for a match. A single match after three toggles means the third showed
    // the existing counter again and made no second one.
    for (zel::GameObject* r : world_->roots()) counters += r->name() == "FpsCounter";
    EXPECT_EQ(counters, 1);
    EXPECT_TRUE(world_->find("FpsCounter")->survives_scene_switch());
}

// ---- testdd -------------------------------------------------------------------

TEST_F(EffectsTest, SpawnerDropsTwoCopiesAFrameInsideTheArea) {
    zel::Resources::add_prefab("Prefab/Pool/coin_102", [](zel::Transform* parent) {
        auto* go = zel::GameObject::create("coin_102", parent);
        // A scale other than 1, so the check at the end shows that the spawner resets it.
        go->transform().set_local_scale({3, 3, 3});
        return go;
    });
    auto* parent = zel::GameObject::create("parent");
    // The copies become children of the spawner's parent, beside the spawner itself, so the
    // parent's list is the one to count.
    zel::GameObject::create("spawner", &parent->transform())->add_component<testdd>();
    frames(5);
    const auto& kids = parent->children();
    ASSERT_EQ(kids.size(), 11u);  // the spawner and ten coins
    for (const auto& k : kids) {
        if (k->name() != "coin_102") continue;
        const zel::Vec3 p = k->transform().local_position();
        EXPECT_GE(p.x, -640);
        // The area is 1280 by 720 around the parent's origin, with the lower bounds included and
        // the upper ones not.
        EXPECT_LT(p.x, 640);
        EXPECT_GE(p.y, -360);
        EXPECT_LT(p.y, 360);
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(k->transform().local_scale(), zel::Vec3(1));
    }
}

}  // namespace
