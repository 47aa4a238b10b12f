// The shop and the level select drawn offscreen at both window shapes, each
// frame checked for what it must show. With ZELVRIN_SHOTS set to a folder,
// the frames are also written there as PNGs to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "progress/SaveDataManager.h"
#include "app/window/screenshot.h"
#include "content/Content.h"
#include "content/UiBuild.h"
#include "content/menu/MenuPages.h"
#include "content/menu/ShopNames.h"
#include "engine/AudioManager.h"
#include "engine/EventsMgr.h"
#include "engine/base/Singleton.h"
#include "platform/prefs.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "render_fixture.h"
#include "run/GameManager.h"
#include "screens/MainMenuView.h"

using namespace render_test;
namespace names = shop_names;

namespace {

// Builds the menu's canvas with the shop and level pages in a bare World, draws it offscreen and
// judges the result by the colours found inside each widget's screen rect. A test runs once per
// window shape: build(), then the save data it needs, then the page is switched on, settled,
// tapped and drawn with shoot(). The helpers that look at colours read the frame kept by the last
// shoot(), so it has to come before them. The bounds are shares of an area and not exact pixels,
// which lets the same checks serve both shapes. Each round ends with shutdown(), since the next
// build() fills the same World again.
struct Shape {
    const char* name;
    int w, h;
};
// The two shapes swap width and height. The name marks failures in the trace and ends the
// picture's file name.
constexpr Shape kShapes[] = {{"landscape", 1280, 720}, {"portrait", 720, 1280}};

// A menu scene cut down to its interface: the main camera, the canvas, a
// menu view and the two pages. A red block stands in the 3D scene's place:
// while a page is up the camera draws only the interface, so it must not show.
class ShopShots : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GlContext::get()) GTEST_SKIP() << GlContext::why_not();
        // The reset comes before the preferences and content are set up, because it would
        // otherwise wipe state that they leave in the managers.
        fresh();
        zel::install_prefs(zel::Prefs{});
        RegisterContent();
        world_ = std::make_unique<zel::World>();
        zel::UiSystem::install(*world_);
        ASSERT_TRUE(renderer_.init(gl_loader));
    }
    void TearDown() override {
        // The world goes before the managers are reset, so anything its objects do while being
        // destroyed still meets the managers they ran with.
        world_.reset();
        fresh();
    }
    // Singletons, events and audio live as long as the process, so gold or progress set by one
    // test would otherwise show up in the next. It runs both before and after a test.
    static void fresh() {
        Util::SingletonRegistry::resetAll();
        EventsMgr::ResetForTests();
        AudioManager::ResetForTests();
    }

    void build(const Shape& s) {
        shape_ = s;
        ASSERT_TRUE(renderer_.set_offscreen(s.w, s.h));
        // The interface lays itself out for this size, and it must equal the offscreen size above.
        // Only then does a widget's screen rect name the pixels it was drawn to.
        world_->input().set_screen_size({static_cast<float>(s.w), static_cast<float>(s.h)});
        auto* cam = zel::GameObject::create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform().set_position({0, 0, -10});
        auto* camera = cam->add_component<zel::Camera>();
        camera->background_color = zel::Color::rgb255(40, 120, 90);
        auto* light = zel::GameObject::create("Light");
        light->transform().set_local_euler_angles({35, -20, 0});
        light->add_component<zel::Light>();
        auto* block = zel::GameObject::create("Block");
        block->transform().set_position({0, 0, 0});
        // An unlit material keeps the block's (250, 0, 0) free of the light's shading, so red()
        // can recognise it wherever it shows.
        block->add_component<zel::MeshRenderer>(zel::Mesh::quad(40, 40),
                                                std::make_shared<zel::Material>("Unlit/Color", zel::Color::rgb255(250, 0, 0)));
        zel::Canvas* canvas = content::make_canvas("Canvas");
        menu_ = zel::GameObject::create("MainMenuView")->add_component<MainMenuView>();
        shop_ = content::BuildShopPage(*canvas->game_object(), *menu_);
        levels_ = content::BuildLevelsPage(*canvas->game_object());
        // A few frames let the new components start and the layout settle before a test changes
        // the save data or opens a page.
        frames(3);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->frame(1.0f / 60);
    }
    // 40 frames at 1/60 of a second are about 0.67 seconds of game time.
    void settle() { frames(40); }  // past every pop-in

    // Fails the test with the path in the message, but does not stop it. Callers wrap it in
    // ASSERT_TRUE, since the steps after a tap make no sense without it.
    bool tap(const std::string& path, zel::GameObject* under) {
        zel::Transform* t = under->transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        if (!t) return false;
        const bool ok = zel::tap_widget(*world_, t->game_object());
        EXPECT_TRUE(ok) << path;
        return ok;
    }

    // Draws, keeps the frame, and writes it when asked to.
    void shoot(const std::string& what) {
        renderer_.draw(*world_, shape_.w, shape_.h);
        pixels_ = renderer_.read_pixels(shape_.w, shape_.h);
        // Four bytes per pixel: a landscape frame is 1280 * 720 * 4 = 3686400 bytes. The indexing
        // in at() depends on this size.
        ASSERT_EQ(pixels_.size(), static_cast<size_t>(shape_.w * shape_.h * 4));
        // With the variable unset nothing is written and the checks run just the same. Otherwise a
        // name such as shop-tab1-landscape.png keeps the frames of the two shapes apart.
        if (const char* dir = std::getenv("ZELVRIN_SHOTS")) {
            std::filesystem::create_directories(dir);
            app::window::write_png(std::filesystem::path(dir) / (what + "-" + shape_.name + ".png"), shape_.w,
                                   shape_.h, pixels_);
        }
    }

    // x from the left, y from the bottom (screen pixels).
    Rgba at(int x, int y) const {
        // The buffer starts with the top row while y counts up from the bottom, so y 0 in a 720
        // high frame is row 719. There is no range check; callers keep x and y inside the frame.
        const size_t row = static_cast<size_t>(shape_.h - 1 - y);
        const uint8_t* p = &pixels_[(row * shape_.w + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    zel::Rect rectOf(const std::string& path, zel::GameObject* under) const {
        zel::Transform* t = under->transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        // A missing widget gives an empty rect after the recorded failure, so the test carries on
        // and reports its other findings too.
        return t ? zel::ensure_rect_transform(t->game_object())->screen_rect() : zel::Rect{};
    }
    // The part of the rect's pixels that satisfy pred, from 0 to 1. The rect is cut to the frame
    // first, which keeps at() in range. If nothing is left the result is 0 and not a division by
    // zero, so a check that wants more than some share fails for a widget out of view.
    template <class Pred>
    double share(const zel::Rect& r, Pred pred) const {
        int hits = 0, all = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(shape_.h, static_cast<int>(r.y + r.height)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(shape_.w, static_cast<int>(r.x + r.width)); ++x) {
                ++all;
                hits += pred(at(x, y));
            }
        return all ? static_cast<double>(hits) / all : 0;
    }
    // Counts different colours, each packed into one integer with eight bits per channel. A flat
    // panel gives few, while shaded pictures give hundreds, which tells a drawn picture from an
    // empty box.
    size_t colours(const zel::Rect& r) const {
        std::set<int> seen;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(shape_.h, static_cast<int>(r.y + r.height)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(shape_.w, static_cast<int>(r.x + r.width)); ++x) {
                const Rgba c = at(x, y);
                seen.insert(c.r << 16 | c.g << 8 | c.b);
            }
        return seen.size();
    }
    static bool orange(Rgba c) { return c.r > 200 && c.g > 110 && c.g < 210 && c.b < 110; }
    static bool blue(Rgba c) { return c.b > 180 && c.r < 120 && c.g > 110; }
    static bool navy(Rgba c) { return c.b > 80 && c.b < 160 && c.r < 90 && c.g < 110; }
    // The stand-in for the 3D scene, and the close button's red.
    static bool red(Rgba c) { return c.r > 200 && c.g < 60 && c.b < 60; }
    // Looser than red(), which has to match only the block: a softer (220, 90, 100) passes here
    // but not there, so such a button does not count as the 3D scene showing through.
    static bool closeRed(Rgba c) { return c.r > 190 && c.g < 110 && c.b < 120; }
    static bool green(Rgba c) { return c.g > 140 && c.r < 120 && c.b < 120; }
    // The channels must lie close together at middling brightness, with a little more room for
    // blue. (120, 125, 140) passes, while white text is too bright.
    static bool grey(Rgba c) { return std::abs(c.r - c.g) < 14 && std::abs(c.g - c.b) < 22 && c.r > 80 && c.r < 170; }
    static bool white(Rgba c) { return c.r > 220 && c.g > 220 && c.b > 220; }

    std::unique_ptr<zel::World> world_;
    zel::render::Renderer renderer_;
    std::vector<uint8_t> pixels_;
    Shape shape_{};
    MainMenuView* menu_ = nullptr;
    zel::GameObject* shop_ = nullptr;
    zel::GameObject* levels_ = nullptr;
};

const std::string kCard = names::kCard;
// The pages and the panels above them each hold a card of this name, so the same path leads to
// different widgets depending on the object it is searched under.
std::string cardPart(const std::string& name) { return kCard + "/" + name; }

TEST_F(ShopShots, TheShopsThreeTabs) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        build(s);
        shop_->set_active(true);
        settle();
        // The scroll area is shared by the three tabs, so its rect is taken once; a tap changes
        // what is inside it.
        const zel::Rect grid = rectOf(cardPart("Scroll"), shop_);
        for (int tab = 1; tab <= 3; ++tab) {
            SCOPED_TRACE(tab);
            const std::string name = tab == 1 ? names::kTabA : tab == 2 ? names::kTabB : names::kTabC;
            ASSERT_TRUE(tap(cardPart(name), shop_));
            frames(2);
            shoot(std::string("shop-tab") + std::to_string(tab));
            EXPECT_EQ(share(zel::Rect::from_min_max({0, 0}, {float(s.w), float(s.h)}), red), 0) << "the 3D scene shows";
            // The lit tab must be largely orange and the other two almost free of it. Together
            // these catch a tap that lights the new tab without dimming the old one.
            EXPECT_GT(share(rectOf(cardPart(name), shop_), orange), 0.4) << "the shown tab is lit";
            for (const char* other : {names::kTabA, names::kTabB, names::kTabC})
                if (other != name) {
                    EXPECT_LT(share(rectOf(cardPart(other), shop_), orange), 0.05) << other << " looks shown";
                }
            EXPECT_GT(share(rectOf(cardPart(name) + "/Label", shop_), white), 0.08) << "the tab's word";
            // The skins' pictures make a colourful grid.
            EXPECT_GT(colours(grid), 600u);
        }
        // The objects of this shape have to go before the next build(), or there would be two main
        // cameras and two canvases in one world.
        world_->shutdown();
    }
}

TEST_F(ShopShots, TheConditionPanelsTexts) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        build(s);
        // The progress is set before the page is opened, so the page and its panel are filled from
        // it.
        SaveDataManager::Instance().getUserInfo().AchieveInfos[1] = 37;
        shop_->set_active(true);
        settle();
        ASSERT_TRUE(tap(cardPart("Scroll/Items/Item_4"), shop_));
        // The panel needs its own wait after the tap, as its card pops in like the page's and
        // would be measured at the wrong size.
        settle();
        shoot("shop-condition");
        zel::GameObject* panel = shop_->transform().find(names::kBallInfo)->game_object();
        ASSERT_TRUE(panel->active_self());
        EXPECT_EQ(share(zel::Rect::from_min_max({0, 0}, {float(s.w), float(s.h)}), red), 0) << "the 3D scene shows";
        EXPECT_GT(share(rectOf(cardPart("Condition"), panel), white), 0.03) << "the condition's text";
        EXPECT_GT(share(rectOf(cardPart("Progress"), panel), [](Rgba c) { return c.r > 200 && c.g > 170 && c.b < 140; }),
                  0.02)
            << "the progress in gold";
        world_->shutdown();
    }
}

TEST_F(ShopShots, TheConditionPanelsBallTurnsOnItsDisc) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        build(s);
        shop_->set_active(true);
        settle();
        ASSERT_TRUE(tap(cardPart("Scroll/Items/Item_4"), shop_));
        settle();
        zel::GameObject* panel = shop_->transform().find(names::kBallInfo)->game_object();
        const zel::Rect stage = rectOf(cardPart("Stage"), panel);
        // The middle third of the disc in both directions: a stage 300 wide starting at 0 gives
        // 100 to 200. The ball has to cover this part, whereas the rim shows bare disc either way.
        const zel::Rect middle{stage.center().x - stage.width / 6, stage.center().y - stage.height / 6,
                               stage.width / 3, stage.height / 3};
        shoot("shop-condition-ball");
        // A copy, because the next shoot() replaces pixels_.
        const std::vector<uint8_t> withBall = pixels_;
        // The same frame without the model: the middle of the disc must change.
        zel::GameObject* model = panel->transform().find(cardPart("Stage/Model"))->child(0)->game_object();
        // No world frame runs between the two pictures, so nothing moves or turns in the meantime
        // and each difference comes from the hidden model.
        model->set_active(false);
        shoot("shop-condition-noball");
        int changed = 0, all = 0;
        for (int y = static_cast<int>(middle.y); y < static_cast<int>(middle.y + middle.height); ++y)
            for (int x = static_cast<int>(middle.x); x < static_cast<int>(middle.x + middle.width); ++x) {
                const size_t i = (static_cast<size_t>(s.h - 1 - y) * s.w + static_cast<size_t>(x)) * 4;
                ++all;
                // The sum is compared before it is added, so a pixel counts once when its three
                // channels differ by more than 60 together: 30 + 20 + 15 counts, 20 + 20 + 20 does
                // not.
                changed += std::abs(withBall[i] - pixels_[i]) + std::abs(withBall[i + 1] - pixels_[i + 1]) +
                               std::abs(withBall[i + 2] - pixels_[i + 2]) > 60;
            }
        EXPECT_GT(static_cast<double>(changed) / all, 0.5) << "no ball on the disc";
        world_->shutdown();
    }
}

TEST_F(ShopShots, ThePurchasePanelWithEnoughAndWithTooFewGems) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        // The checks below split at 500, so 499 is the closest case of too little, one gem short,
        // and 1200 is well above.
        for (int64_t gold : {499, 1200}) {
            SCOPED_TRACE(gold);
            build(s);
            // The gold goes in after build() and before the page is shown, so the balance and the
            // button are worked out from it.
            SaveDataManager::Instance().getUserInfo().Gold = gold;
            shop_->set_active(true);
            settle();
            ASSERT_TRUE(tap(cardPart(names::kTabC), shop_));
            frames(2);
            ASSERT_TRUE(tap(cardPart("Scroll/Items/Item_5"), shop_));
            settle();
            shoot(std::string("shop-purchase-") + (gold < 500 ? "short" : "enough"));
            zel::GameObject* panel = shop_->transform().find(names::kSkinInfo)->game_object();
            ASSERT_TRUE(panel->active_self());
            const zel::Rect buy = rectOf(cardPart(names::kBuy), panel);
            if (gold < 500) {
                // Both colours are checked when the gold is short, so a button that is only partly
                // greyed fails as well.
                EXPECT_GT(share(buy, grey), 0.35) << "the greyed button";
                EXPECT_LT(share(buy, green), 0.05);
            } else {
                EXPECT_GT(share(buy, green), 0.35) << "the green button";
            }
            EXPECT_GT(share(rectOf(cardPart(names::kBalance), panel), white), 0.05) << "the balance";
            EXPECT_GT(colours(rectOf(cardPart(names::kTube), panel)), 200u) << "the tube's picture";
            EXPECT_GT(share(rectOf(cardPart(names::kClose), panel), closeRed), 0.3) << "the close button";
            // Inside the inner loop, because each amount of gold gets a scene of its own: four
            // builds over the two shapes.
            world_->shutdown();
        }
    }
}

TEST_F(ShopShots, TheLevelSelectWithAWonLevel) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        build(s);
        // Marks one level as won before the page opens. Item_2 must then carry the frame, while
        // its neighbour Item_3 serves as the unwon one to compare with.
        SaveDataManager::Instance().getUserInfo().ChaPass[2] = 1;
        levels_->set_active(true);
        settle();
        shoot("levels");
        EXPECT_EQ(share(zel::Rect::from_min_max({0, 0}, {float(s.w), float(s.h)}), red), 0) << "the 3D scene shows";
        EXPECT_GT(share(rectOf(cardPart(names::kTab1), levels_), blue), 0.4) << "the shown tab is lit";
        EXPECT_LT(share(rectOf(cardPart(names::kTab2), levels_), blue), 0.05);
        const zel::Rect won = rectOf(cardPart("Scroll/Items/Item_2"), levels_);
        const zel::Rect plain = rectOf(cardPart("Scroll/Items/Item_3"), levels_);
        EXPECT_GT(share(won, orange), 0.3) << "the won level's gold frame";
        EXPECT_LT(share(plain, orange), 0.02);
        // The bound is small because the digits' thin strokes cover only a few hundredths of the
        // tile.
        EXPECT_GT(share(plain, white), 0.025) << "the level's number";
        world_->shutdown();
    }
}

}  // namespace
