/*
 * Runs the real shop and level pages in a small world so that tests can act as a player does.
 * SetUp empties the singletons and the store, registers the assets and builds both pages hidden; a
 * test then edits the profile through user(), opens a page, taps widgets and reads the views, the
 * profile or the store. The profile belongs to SaveDataManager and is shared by the views and the
 * test, so edits that should show in the items are made before the page opens. TearDown drops the
 * world before it clears the singletons again.
 */
#pragma once
// A menu scene cut down to what the shop and the level select touch: a
// world with the interface system, a main camera, a canvas, the game
// manager over an in-memory store, and both pages built from plain widgets
// with small item templates, so every rule can be driven by taps. Sprites
// are registered under the paths the views ask for, each named by its path.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "progress/SaveDataManager.h"
#include "engine/AudioManager.h"
#include "engine/EventsMgr.h"
#include "engine/base/Singleton.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene/camera.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "screens/levels/MissonItemView.h"
#include "screens/levels/MissonView.h"
#include "screens/shop/BallInfoView.h"
#include "screens/shop/ShopItemView.h"
#include "screens/shop/ShopView.h"
#include "screens/shop/SkinInfoView.h"
#include "support/kept_registrations.h"

namespace shoptest {

// Ball models that exist in the fixture; any other number is missing.
inline const std::set<int> kModels = {1, 2, 4, 22, 26, 32, 41, 42, 51};

// A null image and an image without a sprite both give the same marker text, so a comparison fails
// with a readable value where a null access would crash.
inline std::string sprite_name(const zel::Image* image) {
    return image && image->sprite() ? image->sprite()->name : std::string("<none>");
}

class ShopTest : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        reset();
        // The empty store goes in before GameManager and SaveDataManager are first used, so the
        // profile starts fresh and not from what another test left.
        zel::install_prefs(zel::Prefs{});
        registerAssets();
        world_ = std::make_unique<zel::World>();
        zel::UiSystem::install(*world_);
        zel::SceneRegistry::add("MainView", [](zel::World&) {});
        gm_ = &GameManager::Instance();

        auto* cam = zel::GameObject::create("Main Camera");
        // The pages get no pointer to this camera, so it is tagged as the main one for them to
        // find.
        cam->set_tag("MainCamera");
        camera_ = cam->add_component<zel::Camera>();
        canvasObj_ = zel::GameObject::create("Canvas");
        canvas_ = canvasObj_->add_component<zel::Canvas>();
        zel::ensure_rect_transform(canvasObj_);
        buildShop();
        buildLevels();
        frame();
    }
    void TearDown() override {
        world_.reset();
        reset();
    }
    // EventsMgr and AudioManager have resets of their own besides the registry's; leaving one out
    // could let a test inherit state from the test before it.
    static void reset() {
        Util::SingletonRegistry::resetAll();
        EventsMgr::ResetForTests();
        AudioManager::ResetForTests();
    }

    void frame() { world_->frame(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Taps through the interface system, so a widget covered by another cannot be reached. A
    // failure is recorded here with the widget's name, and the returned flag lets the caller stop
    // with ASSERT_TRUE.
    bool tap(zel::GameObject* widget) {
        const bool ok = widget && zel::tap_widget(*world_, widget);
        EXPECT_TRUE(ok) << "cannot tap " << (widget ? widget->name() : "a missing widget");
        return ok;
    }
    bool tap(zel::Component* c) { return tap(c ? c->game_object() : nullptr); }

    // The live profile, not a copy: a change made here is what the views read next, but it reaches
    // the store only when something saves.
    UserInfo& user() { return SaveDataManager::Instance().getUserInfo(); }

    void openShop() {
        shopPage_->set_active(true);
        frame();
    }
    void openLevels() {
        levelsPage_->set_active(true);
        frame();
    }
    // The grid item named Item_n, or null.
    zel::GameObject* shopItem(int n) const { return child(shop_->m_shopItemBg.get(), "Item_" + std::to_string(n)); }
    ShopItemView* shopItemView(int n) const {
        zel::GameObject* obj = shopItem(n);
        return obj ? obj->get_component<ShopItemView>() : nullptr;
    }
    zel::GameObject* levelItem(int n) const {
        return child(levels_->m_shopItemBg.get(), "Item_" + std::to_string(n));
    }
    static zel::GameObject* child(zel::GameObject* parent, const std::string& name) {
        if (!parent) return nullptr;
        zel::Transform* t = parent->transform().find(name);
        return t ? t->game_object() : nullptr;
    }

    // ---- the two pages ------------------------------------------------------

    static zel::GameObject* element(const std::string& name, zel::Transform* parent, zel::Vec2 pos,
                                    zel::Vec2 size = {60, 30}) {
        auto* go = zel::GameObject::create(name, parent);
        auto* rt = zel::ensure_rect_transform(go);
        rt->size_delta = size;
        rt->set_anchored_position(pos);
        return go;
    }
    template <class Fn>
    static zel::Button* button(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Component* owner,
                               Fn fn) {
        auto* go = element(name, parent, pos);
        // The image is what a tap hits and what the views give a new sprite, so it sits on the
        // same object as the button.
        go->add_component<zel::Image>();
        auto* b = go->add_component<zel::Button>();
        b->on_click.add_listener(fn, owner);
        return b;
    }
    static zel::Text* text(const std::string& name, zel::Transform* parent, zel::Vec2 pos) {
        auto* t = element(name, parent, pos)->add_component<zel::Text>();
        // Text can lie over other widgets, as the number does on a level item, so it must not
        // catch the tap meant for them.
        t->raycast_target = false;
        return t;
    }
    static zel::GameObject* grid(zel::Transform* parent) {
        // Small cells that all fit on the screen, so any item can be tapped.
        auto* go = element("Items", parent, {0, -100}, {1200, 400});
        auto* layout = go->add_component<zel::GridLayout>();
        // Cells are 22 apart with the spacing, so a width of 1200 has room for 54 of them, enough
        // for the 52 items of the first shop tab.
        layout->cell_size = {18, 18};
        layout->spacing = {4, 4};
        return go;
    }
    zel::GameObject* hiddenPage(const char* name) {
        auto* root = zel::GameObject::create(name, &canvasObj_->transform());
        // Made inactive before any view is added, so the build functions can fill the view's
        // fields before it first becomes active.
        root->set_active(false);
        zel::ensure_rect_transform(root)->stretch_to_parent();
        return root;
    }

    void buildShop() {
        shopPage_ = hiddenPage("Shop");
        zel::Transform* t = &shopPage_->transform();
        auto* v = shopPage_->add_component<ShopView>();
        shop_ = v;
        // The tabs land at x = -80, 40 and 160. Each listener captures its own n by value, since
        // the loop variable is gone when the tab is tapped.
        for (int n = 1; n <= 3; ++n) {
            zel::Button* b = button("Tab" + std::to_string(n), t, {-200.0f + 120 * n, 300}, v, [v, n] { v->loadGride(n); });
            auto* label = element("Label", &b->transform(), {0, 0})->add_component<zel::Image>();
            label->raycast_target = false;
            tabs_[n] = b;
            (n == 1 ? v->m_topBtnA : n == 2 ? v->m_topBtnB : v->m_topBtnC) = b->game_object()->get_component<zel::Image>();
            (n == 1 ? v->m_topBtnTxtA : n == 2 ? v->m_topBtnTxtB : v->m_topBtnTxtC) = label;
        }
        v->m_jinduTxt = text("Count", t, {0, 250});
        v->m_jindu = element("Progress", t, {200, 250})->add_component<zel::Slider>();
        v->m_shopItemBg = grid(t);
        back_ = button("Back", t, {0, -320}, v, [v] { v->clickBack(); });

        // The panels cover the page as in the game, so a tap cannot reach the
        // grid under them.
        ballInfoPage_ = hiddenPage("BallInfo");
        // Moved under the page, so hiding the page takes the panel off the screen with it.
        ballInfoPage_->transform().set_parent(t, false);
        ballInfoPage_->add_component<zel::Image>();
        auto* bi = ballInfoPage_->add_component<BallInfoView>();
        ballInfo_ = bi;
        // The panel needs the canvas because it changes the render mode while it is open and puts
        // it back when it closes.
        bi->m_Canvas = canvas_;
        bi->m_kuang = element("Frame", &ballInfoPage_->transform(), {0, 100});
        bi->m_kuang->set_layer(5);
        bi->m_tiaojianTxt = text("Condition", &ballInfoPage_->transform(), {0, 0});
        bi->m_jinduTxt = text("Progress", &ballInfoPage_->transform(), {0, -50});
        // Handled by the page and not by the panel: the page closes the panel it opened.
        sure_ = button("Sure", &ballInfoPage_->transform(), {0, -150}, v, [v] { v->clickSure(); });
        v->m_ballInfoView = ballInfoPage_;

        skinInfoPage_ = hiddenPage("SkinInfo");
        skinInfoPage_->transform().set_parent(t, false);
        skinInfoPage_->add_component<zel::Image>();
        auto* si = skinInfoPage_->add_component<SkinInfoView>();
        skinInfo_ = si;
        si->m_shopView = v;
        si->m_skinView = element("Tube", &skinInfoPage_->transform(), {0, 100})->add_component<zel::Image>();
        si->m_jinduTxt = text("Balance", &skinInfoPage_->transform(), {0, 0});
        buy_ = button("Buy", &skinInfoPage_->transform(), {0, -100}, si, [si] { si->clickBuy(); });
        // The buy button's own image is handed over because its sprite tells whether the player
        // can pay.
        si->m_buyImage = buy_->game_object()->get_component<zel::Image>();
        // Two methods share the name clickBuy. The one on the panel, behind Buy, makes the
        // purchase; this one on the page closes the panel.
        close_ = button("Close", &skinInfoPage_->transform(), {200, 200}, v, [v] { v->clickBuy(); });
        v->m_skinInfoView = skinInfoPage_;
    }

    void buildLevels() {
        levelsPage_ = hiddenPage("Levels");
        zel::Transform* t = &levelsPage_->transform();
        auto* v = levelsPage_->add_component<MissonView>();
        levels_ = v;
        for (int n = 1; n <= 2; ++n) {
            zel::Button* b = button("Tab" + std::to_string(n), t, {-200.0f + 120 * n, 300}, v, [v, n] { v->loadGride(n); });
            auto* label = element("Label", &b->transform(), {0, 0})->add_component<zel::Image>();
            label->raycast_target = false;
            levelTabs_[n] = b;
            (n == 1 ? v->m_topBtnA : v->m_topBtnB) = b->game_object()->get_component<zel::Image>();
            (n == 1 ? v->m_topBtnTxtA : v->m_topBtnTxtB) = label;
        }
        v->m_jinduTxt = text("Count", t, {0, 250});
        v->m_jindu = element("Progress", t, {200, 250})->add_component<zel::Slider>();
        v->m_shopItemBg = grid(t);
        levelsBack_ = button("Back", t, {0, -320}, v, [v] { v->clickBack(); });
    }

    // ---- resources ----------------------------------------------------------

    static void addSprite(const std::string& path) {
        // The loader runs when the path is asked for, after this call has returned, so it holds a
        // copy of the path. The name it sets is what sprite_name gives to the tests.
        zel::Resources::add_asset(path, [path] {
            auto s = zel::Sprite::from_texture(std::make_shared<zel::Texture>(2, 2));
            s->name = path;
            return s;
        });
    }

    static void registerAssets() {
        for (const char* id : {"ButtonTAp"})
            zel::Resources::add_asset(std::string("Audio/") + id, [] { return zel::AudioClip::silent(3); });
        for (const char* p : {"bg_2", "bg_3", "bg_4", "bg_5", "ziti_1", "ziti_2", "ziti_3", "ziti_3_3", "ziti_4",
                              "ziti_4_4", "ziti_5", "ziti_5_5", "frame_5", "ui_anniu_zhuans", "ui_anniu_zhuans_2"})
            addSprite(std::string("Texture/Ui/menu/") + p);
        // Pictures of some skins only: the others are missing.
        for (const char* p : {"Ball1", "Ball3", "Ball51", "Ball1001", "Ball1015", "Tube1", "Tube5", "Tube20"})
            addSprite(std::string("Texture/Ui/shop/") + p);
        // The item template's picture, which stays in place when a skin has no picture of its own.
        addSprite("Default");

        zel::Resources::add_prefab("Prefab/Shop/shopItem", [](zel::Transform* parent) {
            auto* root = element("Item", parent, {0, 0}, {18, 18});
            root->add_component<zel::Image>();
            // No listener is added here, unlike in the level item below, so the tap has to be
            // wired by the shop's own code.
            root->add_component<zel::Button>();
            auto* v = root->add_component<ShopItemView>();
            auto* picture = element("Picture", &root->transform(), {0, 0})->add_component<zel::Image>();
            picture->set_sprite(zel::Resources::load<zel::Sprite>("Default"));
            picture->raycast_target = false;
            v->m_ballView = picture;
            auto* lock = element("Lock", &root->transform(), {0, 0})->add_component<zel::Image>();
            // The lock is shown by fill amount: 1 covers the picture of a locked ball and 0 leaves
            // it open, so the image must be of the filled type.
            lock->type = zel::ImageType::Filled;
            lock->set_fill_amount(0);
            lock->raycast_target = false;
            v->m_jinduView = lock;
            // The first letter picks the field: Check goes to m_checkLogo, Price to m_costBg and
            // anything else to m_randomBg. A further part added to this list would therefore
            // overwrite one of these three.
            for (const char* part : {"Check", "Price", "Random"}) {
                auto* obj = element(part, &root->transform(), {0, 0});
                obj->set_active(false);
                (part[0] == 'C' ? v->m_checkLogo : part[0] == 'P' ? v->m_costBg : v->m_randomBg) = obj;
            }
            return root;
        });
        zel::Resources::add_prefab("Prefab/Shop/missonItem", [](zel::Transform* parent) {
            auto* root = element("Item", parent, {0, 0}, {18, 18});
            root->add_component<zel::Image>();
            auto* b = root->add_component<zel::Button>();
            auto* v = root->add_component<MissonItemView>();
            v->m_txt = text("Number", &root->transform(), {0, 0});
            auto* mark = element("Won", &root->transform(), {0, 0})->add_component<zel::Image>();
            mark->raycast_target = false;
            v->m_selectSp = mark;
            b->on_click.add_listener([v] { v->ClickStart(); }, v);
            return root;
        });
        for (int n : kModels) {
            // Names use two digits, so 4 gives Ball_04 and 22 gives Ball_22. A number not in
            // kModels gets no prefab, which lets a test see the fallback model.
            const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
            zel::Resources::add_prefab("Mesh_Object/Ball_Prefab/Ball_" + nn, [nn](zel::Transform* parent) {
                auto* root = zel::GameObject::create("Ball_" + nn, parent);
                zel::GameObject::create("Ball", &root->transform());
                return root;
            });
        }
    }

    // Owns the scene objects: the raw widget and view pointers below are valid until TearDown
    // resets it.
    std::unique_ptr<zel::World> world_;
    GameManager* gm_ = nullptr;
    zel::Camera* camera_ = nullptr;
    zel::GameObject* canvasObj_ = nullptr;
    zel::Canvas* canvas_ = nullptr;

    zel::GameObject* shopPage_ = nullptr;
    zel::GameObject* ballInfoPage_ = nullptr;
    zel::GameObject* skinInfoPage_ = nullptr;
    ShopView* shop_ = nullptr;
    BallInfoView* ballInfo_ = nullptr;
    SkinInfoView* skinInfo_ = nullptr;
    // Indexed by tab number, so slot 0 stays null.
    zel::Button* tabs_[4] = {};
    zel::Button* back_ = nullptr;
    zel::Button* sure_ = nullptr;
    zel::Button* buy_ = nullptr;
    zel::Button* close_ = nullptr;

    zel::GameObject* levelsPage_ = nullptr;
    MissonView* levels_ = nullptr;
    zel::Button* levelTabs_[3] = {};
    zel::Button* levelsBack_ = nullptr;
    // Constructed with the fixture, before SetUp, so it also captures what is logged while the
    // pages are built and torn down.
    zel::log::Capture log_;
};

}  // namespace shoptest
