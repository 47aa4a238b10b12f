// The shop and level-select pages as the menu builds them: the names a
// script reaches them by, the buttons wired to their views, every picture
// they ask for, and a card that fits the window.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "progress/SaveDataManager.h"
#include "content/Content.h"
#include "content/UiBuild.h"
#include "content/menu/MenuPages.h"
#include "content/menu/ShopArt.h"
#include "content/menu/ShopKit.h"
#include "content/menu/ShopNames.h"
#include "content/procedural/Icons.h"
#include "platform/scene/texture.h"
#include "platform/ui/sprite.h"
#include "engine/AudioManager.h"
#include "engine/EventsMgr.h"
#include "engine/base/Singleton.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene/camera.h"
#include "platform/scene/layers.h"
#include "platform/ui/ui.h"
#include "run/AppConst.h"
#include "run/GameManager.h"
#include "run/TunnelView.h"
#include "screens/MainMenuView.h"
#include "screens/levels/MissonView.h"
#include "screens/shop/BallInfoView.h"
#include "screens/shop/ShopView.h"
#include "screens/widgets/AddBtnPressComponent.h"
#include "screens/widgets/OnButtonPressed.h"
#include "screens/widgets/PageFx.h"
#include "screens/widgets/PageHide.h"
#include "support/kept_registrations.h"

namespace {

namespace names = shop_names;

// Fixture for pages built by hand on a bare canvas. SetUp supplies an empty world with a main
// camera. A test then calls build(), which fills the page pointers, or loads a scene of its own.
// Until then the pointers are null.
class ShopPages : public ::testing::Test {
protected:
    // The content is registered for good before the fixture keeps what it
    // finds; a test's stand-in scene is taken back.
    static void SetUpTestSuite() { RegisterContent(); }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it outlasts the
    // re-registering of "MainView" done there.
    KeptRegistrations kept_registrations_;
    void SetUp() override {
        // Singletons are cleared and empty prefs installed before the world exists, so nothing
        // created in it starts from an earlier test's state.
        reset();
        zel::install_prefs(zel::Prefs{});
        RegisterContent();
        world_ = std::make_unique<zel::World>();
        zel::UiSystem::install(*world_);
        auto* cam = zel::GameObject::create("Main Camera");
        cam->set_tag("MainCamera");
        cam->add_component<zel::Camera>();
    }
    // The world goes first, while the singletons its components may use are still there; reset()
    // comes last. m_showPage is static and outlives the world, so it is put back by hand.
    void TearDown() override {
        world_.reset();
        MainMenuView::m_showPage = 0;
        // The authored run scene again, for the tests after this one.
        if (run_) zel::SceneRegistry::add("MainView", std::move(*run_));
        reset();
    }
    // A level tapped loads the run scene: a stand-in keeps the test's world.
    void standInForTheRun() {
        if (const zel::SceneBuilder* was = zel::SceneRegistry::find("MainView")) run_ = *was;
        zel::SceneRegistry::add("MainView", [](zel::World&) {});
    }
    static void reset() {
        Util::SingletonRegistry::resetAll();
        EventsMgr::ResetForTests();
        AudioManager::ResetForTests();
    }
    // The window size is set before anything is built, because the card's shape depends on it.
    // Each call overwrites the page pointers, so a test that builds again shuts the world down
    // first.
    void build(zel::Vec2 screen = {1280, 720}) {
        world_->input().set_screen_size(screen);
        canvas_ = content::make_canvas("Canvas");
        menu_ = zel::GameObject::create("MainMenuView")->add_component<MainMenuView>();
        shop_ = content::BuildShopPage(*canvas_->game_object(), *menu_);
        levels_ = content::BuildLevelsPage(*canvas_->game_object());
        frames(2);
    }
    // Steps of a sixtieth of a second: frames(30) is half a second of play.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->frame(1.0f / 60);
    }
    // Closed for the player at once, hidden once its close has played.
    void expectCloses(zel::GameObject* page) {
        // Call this straight after the tap that closes the page. The first two checks need the
        // moment when PageHide already counts it as closed but the object is still active.
        EXPECT_FALSE(PageHide::Open(page)) << page->name() << " is closed as its close starts";
        EXPECT_TRUE(page->active_self()) << page->name() << " plays its close";
        // The time is rounded up to whole frames, with one to spare: a close of 0.25 seconds would
        // give 15 + 1 = 16 frames.
        frames(static_cast<int>(std::ceil(PageFx::kClosedAfter * 60)) + 1);
        EXPECT_FALSE(page->active_self()) << page->name() << " is hidden once its close has played";
    }
    // A wrong path records a failure and returns null without ending the test. tap() turns that
    // null into false, while callers that use the result directly rely on the path being there.
    zel::GameObject* find(zel::GameObject* root, const std::string& path) {
        zel::Transform* t = root->transform().find(path);
        EXPECT_NE(t, nullptr) << root->name() << "/" << path;
        return t ? t->game_object() : nullptr;
    }
    // False means either that the path is missing or that the widget did not take the tap, so
    // tests wrap it in ASSERT_TRUE before relying on its effect.
    bool tap(zel::GameObject* root, const std::string& path) {
        zel::GameObject* obj = find(root, path);
        return obj && zel::tap_widget(*world_, obj);
    }
    static std::string card(const std::string& name) { return std::string(names::kCard) + "/" + name; }
    // The path is relative to a page and serves both the shop and the level select, whose grids
    // share these names; item(6) ends in "/Item_6".
    static std::string item(int n) { return card(std::string(names::kScroll) + "/" + names::kGrid + "/Item_" + std::to_string(n)); }

    std::unique_ptr<zel::World> world_;
    zel::Canvas* canvas_ = nullptr;
    MainMenuView* menu_ = nullptr;
    zel::GameObject* shop_ = nullptr;
    zel::GameObject* levels_ = nullptr;
    std::optional<zel::SceneBuilder> run_;
};

TEST_F(ShopPages, BothPagesAreBuiltHiddenOnTheInterfaceLayer) {
    build();
    for (zel::GameObject* page : {shop_, levels_}) {
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->active_self());
        EXPECT_EQ(page->transform().parent(), &canvas_->transform());
        // The pages are still hidden here, so the search passes true to take in inactive objects.
        for (auto* image : page->get_components_in_children<zel::Image>(true))
            EXPECT_EQ(image->game_object()->layer(), zel::layer_from_name("UI")) << image->game_object()->name();
    }
    // Every control clicks and shrinks when pressed, the grids' items too.
    for (zel::GameObject* root : {shop_, levels_, find(shop_, names::kBallInfo), find(shop_, names::kSkinInfo)})
        EXPECT_NE(root->get_component<AddBtnPressComponent>(), nullptr) << root->name();
    for (zel::GameObject* page : {shop_, levels_})
        for (auto* button : page->get_components_in_children<zel::Button>(true))
            EXPECT_NE(button->game_object()->get_component<OnButtonPressed>(), nullptr) << button->game_object()->name();
    // Neither page is opened in this test, so the items are checked on a fresh instance of each
    // prefab.
    for (const char* prefab : {names::kShopItemPrefab, names::kLevelItemPrefab}) {
        zel::GameObject* obj = zel::Resources::instantiate(prefab);
        ASSERT_NE(obj, nullptr) << prefab;
        EXPECT_NE(obj->get_component<OnButtonPressed>(), nullptr) << prefab;
        EXPECT_EQ(obj->layer(), zel::layer_from_name("UI")) << prefab;
    }
    EXPECT_EQ(shop_->name(), "Shop");
    EXPECT_EQ(levels_->name(), "Levels");
    EXPECT_EQ(shop_->get_component<ShopView>()->m_MainMenuView.get(), menu_);
}

TEST_F(ShopPages, TheShopsControlsAreWiredUnderTheirNames) {
    build();
    // The gold has to be there before the purchase further down, which must leave BallCBuyTp[6] at
    // 1.
    SaveDataManager::Instance().getUserInfo().Gold = 700;
    shop_->set_active(true);
    frames(30);
    auto* view = shop_->get_component<ShopView>();
    ASSERT_EQ(view->m_showPage, 1);
    EXPECT_EQ(find(shop_, card(std::string(names::kScroll) + "/" + names::kGrid))->transform().child_count(), 52u);
    // Tab C is page 3. Its item numbers are also the indexes into BallCBuyTp, so buying item 6
    // sets entry 6.
    ASSERT_TRUE(tap(shop_, card(names::kTabC)));
    EXPECT_EQ(view->m_showPage, 3);
    frames(2);
    ASSERT_TRUE(tap(shop_, item(6)));
    zel::GameObject* skinInfo = find(shop_, names::kSkinInfo);
    ASSERT_TRUE(skinInfo->active_self());
    frames(30);
    ASSERT_TRUE(tap(skinInfo, card(names::kBuy)));
    EXPECT_EQ(GameManager::Instance().user().BallCBuyTp[6], 1);
    expectCloses(skinInfo);
    // The same panel opens a second time for another item, which shows that it can come back after
    // a purchase and that its close button works as well.
    ASSERT_TRUE(tap(shop_, item(7)));
    frames(30);
    ASSERT_TRUE(tap(skinInfo, card(names::kClose)));
    expectCloses(skinInfo);

    ASSERT_TRUE(tap(shop_, card(names::kTabA)));
    frames(2);
    ASSERT_TRUE(tap(shop_, item(5)));
    zel::GameObject* ballInfo = find(shop_, names::kBallInfo);
    ASSERT_TRUE(ballInfo->active_self());
    // Item 5 of tab A opens the other panel, with the condition as text and a model whose name
    // carries the number in two digits: 5 becomes "Ball_05".
    auto* info = ballInfo->get_component<BallInfoView>();
    EXPECT_EQ(info->m_tiaojianTxt->text(), "Get150Score");
    ASSERT_NE(info->m_ballObj.get(), nullptr);
    EXPECT_EQ(info->m_ballObj->name(), "Ball_05");
    EXPECT_EQ(info->m_Canvas.get(), canvas_);
    frames(30);
    ASSERT_TRUE(tap(ballInfo, card(names::kSure)));
    expectCloses(ballInfo);

    // Back is tapped last because both panels hang under the shop and go out of sight with it.
    ASSERT_TRUE(tap(shop_, card(names::kBack)));
    expectCloses(shop_);
}

TEST_F(ShopPages, TheLevelSelectsControlsAreWiredUnderTheirNames) {
    build();
    // This must be in place before the level is tapped at the end, since that tap loads
    // "MainView".
    standInForTheRun();
    levels_->set_active(true);
    frames(30);
    auto* view = levels_->get_component<MissonView>();
    ASSERT_EQ(view->m_showPage, 1);
    ASSERT_TRUE(tap(levels_, card(names::kTab2)));
    EXPECT_EQ(view->m_showPage, 2);
    EXPECT_EQ(view->m_jinduTxt->text(), "0 / 20");
    ASSERT_TRUE(tap(levels_, card(names::kTab1)));
    frames(2);
    // Set to 1 so that the reset by Back can be seen; with 0 already there the check below would
    // pass even if Back did nothing.
    MainMenuView::m_showPage = 1;
    ASSERT_TRUE(tap(levels_, card(names::kBack)));
    EXPECT_EQ(MainMenuView::m_showPage, 0);
    expectCloses(levels_);

    levels_->set_active(true);
    frames(30);
    // The last use of levels_, because the tap loads another scene. On the first tab the item's
    // number is the level number that lands in m_gameTp.
    ASSERT_TRUE(tap(levels_, item(4)));
    EXPECT_EQ(GameManager::Instance().m_gameTp, 4);
    EXPECT_EQ(world_->scene_name(), "MainView");
}

// Scrolled down a tab, then another tab: it opens at its first row.
TEST_F(ShopPages, ATabOpensScrolledToItsTop) {
    build();
    // Each list ends with the tab it began with, so a tab that was itself left at its bottom is
    // opened again.
    const struct {
        zel::GameObject** page;
        std::vector<const char*> tabs;
    } pages[] = {{&shop_, {names::kTabA, names::kTabB, names::kTabC, names::kTabA}},
                 {&levels_, {names::kTab1, names::kTab2, names::kTab1}}};
    for (const auto& p : pages) {
        zel::GameObject* page = *p.page;
        SCOPED_TRACE(page->name());
        page->set_active(true);
        frames(30);
        auto* scroll = find(page, card(names::kScroll))->get_component<zel::ScrollView>();
        ASSERT_NE(scroll, nullptr);
        for (const char* tab : p.tabs) {
            SCOPED_TRACE(tab);
            ASSERT_TRUE(tap(page, card(tab)));
            frames(2);
            // For the first tab this is just the starting position. From the second on, the turn
            // before has left the view at the bottom, so the tap must have brought it back.
            EXPECT_NEAR(scroll->content_position().y, 0, 0.5f) << "the tab opens scrolled down";
            // Down to its bottom, as a player's wheel or drag takes it.
            scroll->set_normalized_position({NAN, 0});
            frames(2);
            // Makes sure the view really moved; if it had stayed near 0, the next tab's check
            // would prove nothing.
            EXPECT_GT(scroll->content_position().y, 50) << "the grid scrolls";
        }
        // Both pages share one canvas, so the first is put away before the second is tapped.
        page->set_active(false);
        frames(2);
    }
}

TEST_F(ShopPages, EveryPictureThePagesAskForIsPaintedAndEachStateDiffers) {
    const std::pair<const char*, const char*> states[] = {
        {shop_art::kShopTabOn, shop_art::kShopTabOff},       {shop_art::kLevelTabOn, shop_art::kLevelTabOff},
        {shop_art::kBallsLabelOn, shop_art::kBallsLabelOff}, {shop_art::kTubesLabelOn, shop_art::kTubesLabelOff},
        {shop_art::kLevelsLabelOn, shop_art::kLevelsLabelOff}, {shop_art::kTrialsLabelOn, shop_art::kTrialsLabelOff},
        {shop_art::kBuyButton, shop_art::kBuyButtonShort},   {shop_art::kWonFrame, shop_art::kLevelFrame},
    };
    for (auto [on, off] : states) {
        SCOPED_TRACE(on);
        auto a = shop_art::Load(on), b = shop_art::Load(off);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Pixels are compared rather than sprites, so two paths that paint the same picture fail
        // even though they are separate objects.
        EXPECT_NE(a->texture()->pixels(), b->texture()->pixels());
    }
    for (const char* path : {shop_art::kItemFrame, shop_art::kRandom, shop_art::kLock, shop_art::kCheck,
                             shop_art::kPriceTag, shop_art::kWonMark, shop_art::kBackButton, shop_art::kCloseButton,
                             shop_art::kOkButton, shop_art::kModelStage}) {
        auto s = shop_art::Load(path);
        ASSERT_NE(s, nullptr) << path;
        EXPECT_EQ(s->name, path);
    }
}

TEST_F(ShopPages, TheCardIsWideInALandscapeWindowAndTallInAPortraitOne) {
    // A window size and whether the card should be higher than wide in it: 720 by 1280 expects a
    // tall card, 1280 by 720 and 2560 by 1080 a wide one.
    struct Case {
        zel::Vec2 screen;
        bool tall;
    };
    for (const Case& c : {Case{{1280, 720}, false}, Case{{720, 1280}, true}, Case{{2560, 1080}, false}}) {
        SCOPED_TRACE(c.screen.x);
        build(c.screen);
        for (zel::GameObject* page : {shop_, levels_}) {
            page->set_active(true);
            frames(30);
            zel::GameObject* cardObj = find(page, names::kCard);
            const zel::Rect r = zel::ensure_rect_transform(cardObj)->screen_rect();
            EXPECT_EQ(r.height > r.width, c.tall) << page->name();
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x + r.width, c.screen.x);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.y + r.height, c.screen.y);
            // Every tab sits on the card.
            for (const char* tab : {names::kTabA, names::kTabB, names::kTabC, names::kTab1, names::kTab2}) {
                // Looked up directly and not through the fixture's find(), which would report a
                // failure: neither page has all five tabs.
                zel::Transform* t = cardObj->transform().find(tab);
                if (!t) continue;
                const zel::Rect tr = zel::ensure_rect_transform(t->game_object())->screen_rect();
                EXPECT_GE(tr.x, r.x) << tab;
                EXPECT_LE(tr.x + tr.width, r.x + r.width) << tab;
            }
            page->set_active(false);
        }
        // Clears this window's objects before the next build() in the same world; shop_ and
        // levels_ must not be used until then.
        world_->shutdown();
    }
}

}  // namespace

namespace {

// The menu scene itself, with its preview tube and ball.
class ShopInTheMenu : public ShopPages {
protected:
    // Takes the place of build(): the scene makes its own menu and shop. Only menu_ and shop_ are
    // set, so canvas_ and levels_ stay null here. A failed ASSERT leaves this helper alone, not
    // the test that called it.
    void openMenu() {
        world_->load_scene("MainMenuView");
        frames(3);
        menu_ = MainMenuView::Instance();
        ASSERT_NE(menu_, nullptr);
        shop_ = menu_->m_shopView.get();
        ASSERT_NE(shop_, nullptr);
    }
    // Empty slots and segments without a TunnelView are skipped, so the list can be empty.
    std::vector<int> previewSkins() {
        std::vector<int> skins;
        for (auto& seg : menu_->m_tunnels)
            if (seg)
                if (auto* tv = seg->get_component<TunnelView>()) skins.push_back(tv->m_textureInd);
        return skins;
    }
};

TEST_F(ShopInTheMenu, ClosingTheShopDressesThePreviewInTheChosenTubeAndBall) {
    UserInfo& u = SaveDataManager::Instance().getUserInfo();
    // Tube 4 and ball 3 are marked as owned before the menu loads, so that tapping them in the
    // shop chooses them.
    u.BallCBuyTp[4] = 1;
    u.BallABuyTp[3] = 1;
    openMenu();
    // Without this check the loops over the skins would pass on an empty list.
    ASSERT_FALSE(previewSkins().empty());
    for (int s : previewSkins()) EXPECT_EQ(s, 1);
    menu_->clickShop();
    frames(30);
    ASSERT_TRUE(tap(shop_, item(3)));
    ASSERT_TRUE(tap(shop_, card(names::kTabC)));
    frames(2);
    ASSERT_TRUE(tap(shop_, item(4)));
    ASSERT_TRUE(tap(shop_, card(names::kBack)));
    // No frame runs between the tap on Back and these checks, so the preview must change with the
    // tap itself and not once the close has played.
    for (int s : previewSkins()) EXPECT_EQ(s, 4);
    zel::Camera* cam = zel::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->background_color, AppConst::m_bgColors[4]);
    EXPECT_EQ(menu_->m_ballInd, 3);
    // The camera must be drawing every layer again once the shop is left.
    EXPECT_EQ(cam->culling_mask, zel::kAllLayers);
}

}  // namespace

namespace {

TEST_F(ShopPages, TheShopsPicturesArePaintedAheadWhereSomethingDrawsAndHeldOnlyWhereTheShopCanOpen) {
    // 51 balls, 15 of the second group and 20 tubes make 86 skin pictures, followed by the pages'
    // own art.
    std::vector<std::string> paths;
    for (int n = 1; n <= 51; ++n) paths.push_back(icons::kShopBallPrefix + std::to_string(n));
    for (int n = 1001; n <= 1015; ++n) paths.push_back(icons::kShopBallPrefix + std::to_string(n));
    for (int n = 1; n <= 20; ++n) paths.push_back(icons::kShopTubePrefix + std::to_string(n));
    for (const char* p : shop_art::kAllPictures) paths.push_back(p);
    // Headless first: what a window paints ahead is kept for the shop.
    shop_kit::RegisterShopContent();
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "in a window" : "headless");
        // This switch is static and would carry over into later tests, so it is turned off again
        // at the end. Unused pictures are unloaded next, so that each round starts without
        // leftovers.
        zel::Texture::set_drawn_here(drawn);
        zel::Resources::unload_unused();
        world_->load_scene("LoadScene");
        // A little over two seconds, 130 / 60, for the painting ahead to finish; the check after
        // it makes sure the loading scene is still the current one.
        frames(130);
        ASSERT_EQ(world_->scene_name(), "LoadScene");
        // Counts the pictures already painted. Loading a sprite must not paint it, or the headless
        // count could not be 0. Each sprite is dropped at the end of its turn, so counting holds
        // on to none of them.
        auto painted = [&] {
            size_t n = 0;
            for (const std::string& p : paths) {
                auto sprite = zel::Resources::load<zel::Sprite>(p);
                EXPECT_NE(sprite, nullptr) << p;
                if (sprite && sprite->texture()->painted()) ++n;
            }
            return n;
        };
        EXPECT_EQ(painted(), drawn ? paths.size() : 0u);
        // Headless, nothing was painted, so there is nothing to let go or paint again.
        if (!drawn) continue;
        // The run never shows the shop: its pictures are let go with the
        // scene before; back in the menu they are painted again.
        world_->load_scene("MainView");
        frames(3);
        EXPECT_EQ(shop_kit::ShopPicturesHeld(), 0u);
        // The shop itself must hold none, but some of these pictures may still be painted for
        // other uses, so the limit is a quarter: with 100 paths, at most 24.
        EXPECT_LT(painted(), paths.size() / 4) << "the run holds the shop's pictures";
        world_->load_scene("MainMenuView");
        frames(130);
        EXPECT_EQ(painted(), paths.size());
    }
    zel::Texture::set_drawn_here(false);
}

}  // namespace
