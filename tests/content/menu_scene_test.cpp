// The authored menu scene and the dialog templates: every reference the
// menu view and the pages rely on is wired, every picture their views ask
// for is there, and the menu's buttons work through the real pointer path.
#include <gtest/gtest.h>

#include <cmath>

#include "ads/AdsSetup.h"
#include "content/Content.h"
#include "content/menu/MenuArt.h"
#include "content/menu/MenuNames.h"
#include "content/menu/QuitQuestion.h"
#include "content/scenes/RunSceneNames.h"
#include "platform/resources.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "screens/MainMenuView.h"
#include "platform/log.h"
#include "screens/dialogs/PopDialogControl.h"
#include "screens/dialogs/TipsDialogView.h"
#include "screens/dialogs/UiUtil.h"
#include "screens/settings/HelpPager.h"
#include "screens/settings/HelpView.h"
#include "screens/settings/SysSetView.h"
#include "screens/shop/ShopView.h"
#include "screens/widgets/PageFx.h"
#include "screens/widgets/PageHide.h"
#include "support/fresh_process.h"
#include "engine/text/Texts.h"

namespace {

namespace names = menu_names;
// One test frame is a sixtieth of a second, so frames(30) runs half a second of game time.
constexpr float kDt = 1.0f / 60.0f;

// Gives each test a world of its own with the content, the UI system and the ads manager set up,
// but no scene until open() is called. The tests move time on themselves through frames(), and
// tap() takes two frames of its own.
class MenuScene : public FreshProcessTest {
protected:
    void SetUp() override {
        FreshProcessTest::SetUp();
        // Comes before any scene or template is asked for by name.
        RegisterContent();
        world = std::make_unique<zel::World>();
        zel::UiSystem::install(*world);
        CreateAdsManager();
    }
    void TearDown() override {
        // The world and its objects go before the base fixture is torn down. The page to show is
        // static and would otherwise carry over into the next test.
        world.reset();
        MainMenuView::m_showPage = 0;
        FreshProcessTest::TearDown();
    }
    MainMenuView* open() {
        world->load_scene(names::kScene);
        // Gives the scene time to load and its components to start before the view is handed out.
        // The result may be null, so tests check it before use.
        frames(2);
        return MainMenuView::Instance();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(kDt);
    }
    // Presses and releases at the object's centre, one frame apart. The pointer hits whatever is
    // on top there, so a covered button gets no click.
    void tap(zel::GameObject* obj) {
        // A failed assertion leaves tap() but not the test that called it.
        ASSERT_NE(obj, nullptr);
        const zel::Vec2 at = zel::ensure_rect_transform(obj)->screen_center();
        world->input().push_pointer({zel::PointerEvent::Type::Down, at, 0});
        frames(1);
        world->input().push_pointer({zel::PointerEvent::Type::Up, at, 0});
        frames(1);
    }
    // The first object of that name in root's subtree.
    static zel::GameObject* under(zel::GameObject* root, const std::string& name) {
        // A null root gives null, so one lookup can feed the next. The search goes depth first and
        // does not match root itself.
        if (!root) return nullptr;
        for (auto& c : root->children()) {
            if (c->name() == name) return c.get();
            if (zel::GameObject* hit = under(c.get(), name)) return hit;
        }
        return nullptr;
    }

    std::unique_ptr<zel::World> world;
};

TEST_F(MenuScene, EveryReferenceOfTheMenuIsWired) {
    MainMenuView* m = open();
    ASSERT_NE(m, nullptr);
    // Nine references in one check: a failure tells that one is missing, not which.
    EXPECT_TRUE(m->titleText && m->clickText && m->m_finger && m->m_topBg && m->m_downBg && m->m_trapRoot &&
                m->m_ballObjRoot && m->m_ballRunEf && m->m_secPage);
    EXPECT_EQ(m->m_tunnels.size(), 10u);
    EXPECT_NE(m->m_ballObj.get(), nullptr);
    // Asserted, not expected, because the lines below go through these references.
    ASSERT_TRUE(m->m_shopView && m->m_missonView && m->m_sysSetView);
    EXPECT_EQ(m->m_shopView->name(), "Shop");
    EXPECT_EQ(m->m_missonView->name(), "Levels");
    EXPECT_EQ(m->m_sysSetView->name(), names::kSettings);
    for (zel::GameObject* page : {m->m_shopView.get(), m->m_missonView.get(), m->m_sysSetView.get()})
        EXPECT_FALSE(page->active_self()) << page->name() << " is hidden until asked for";
    // The settings page carries references of its own, for the pictures of its two switches, and
    // they are looked at while the page is still hidden.
    auto* settings = m->m_sysSetView->get_component<SysSetView>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->m_soundSp && settings->m_yaoSp);
    EXPECT_NE(PopDialogControl::FindActive(names::kSecPageCanvas), nullptr);
}

TEST_F(MenuScene, TheBarButtonsOpenTheirPagesThroughThePointer) {
    MainMenuView* m = open();
    frames(30);  // the bars are in
    // Pairs each bar button with the page it must open; the page pointers are read after open(),
    // when the view has them.
    const struct {
        const char* button;
        zel::GameObject* page;
    } cases[] = {{names::kSettingsButton, m->m_sysSetView.get()},
                 {names::kShopButton, m->m_shopView.get()},
                 {names::kLevelButton, m->m_missonView.get()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        tap(world->find(c.button));
        EXPECT_TRUE(c.page->active_self());
        // Hidden again before the next round, as an open page could cover the next button and take
        // its tap.
        c.page->set_active(false);
        frames(1);
    }
    // A run that was asked for shows either as a pending scene or as a changed scene name, so both
    // are checked.
    EXPECT_TRUE(world->pending_scene().empty() && world->scene_name() == names::kScene)
        << "a tap on a bar button does not start a run";
}

TEST_F(MenuScene, TheHelpOpensOncePerTapOverTheSettings) {
    MainMenuView* m = open();
    m->clickSysSet();
    frames(20);
    zel::GameObject* help = under(m->m_sysSetView.get(), names::kHelpButton);
    tap(help);
    tap(help);  // a second tap lands on the open help's mask
    frames(20);
    ASSERT_NE(HelpView::Instance(), nullptr);
    EXPECT_EQ(HelpView::Instance()->m_Point.size(), static_cast<size_t>(names::kHelpPages));
    zel::GameObject* layer = under(m->m_sysSetView->parent_object(), names::kHelpLayer);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->get_components_in_children<HelpPager>().size(), 1u);
    EXPECT_EQ(m->m_sysSetView->get_components_in_children<HelpPager>().size(), 0u)
        << "inside the settings page, where its root's name meets the Help button's";
    // Hiding the settings page takes the help along.
    m->m_sysSetView->set_active(false);
    frames(2);
    EXPECT_EQ(HelpView::Instance(), nullptr);
}

TEST_F(MenuScene, TheDialogTemplatesCarryThePartsTheServiceWiresByName) {
    open();
    // Each row names a template and the children that must exist somewhere below its root. A part
    // renamed in the template fails here, with the path and the part's name in the message.
    const struct {
        const char* path;
        std::vector<const char*> parts;
    } cases[] = {{PopDialogControl::kDialogueBox, {"tip", "button", "button1", "close"}},
                 {PopDialogControl::kTipsDialog, {"Content", "sure", "close"}},
                 {PopDialogControl::kLoading, {"Spinner"}},
                 {UiUtil::kShowText, {"Text"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        zel::GameObject* obj = zel::Resources::instantiate(c.path);
        ASSERT_NE(obj, nullptr);
        for (const char* part : c.parts) EXPECT_NE(under(obj, part), nullptr) << part;
    }
    // A fresh tips dialog, this time for the references its view holds, which the search by name
    // does not cover.
    zel::GameObject* tips = zel::Resources::instantiate(PopDialogControl::kTipsDialog);
    auto* view = tips->get_component<TipsDialogView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->m_Content && view->m_SureImg);
}

TEST_F(MenuScene, TheRunSceneHasTheDialogLayersToo) {
    // Goes straight into a run without opening the menu, so the layers found next cannot be left
    // over from the menu scene.
    GameManager::Instance().initGame(0);
    frames(2);
    EXPECT_NE(PopDialogControl::FindActive(PopDialogControl::kDialogLayer), nullptr);
    EXPECT_NE(PopDialogControl::FindActive(PopDialogControl::kOverlayLayer), nullptr);
    // The loading dialog must find a place in this scene as well, and be active at once.
    PopDialogControl::Instance().OpenLoading();
    EXPECT_NE(PopDialogControl::FindActive(PopDialogControl::kLoadingName), nullptr);
}

TEST_F(MenuScene, TheQuitQuestionAnswersOnceAndNoWhenItGoesAwayUnanswered) {
    std::vector<bool> answers;
    std::function<void(bool)> answer = [&](bool yes) { answers.push_back(yes); };
    EXPECT_FALSE(content::AskQuitInGame(answer)) << "no scene, no dialog layer";
    ASSERT_TRUE(answer) << "left to the caller";

    MainMenuView* m = open();
    ASSERT_TRUE(content::AskQuitInGame(answer));
    frames(20);
    zel::GameObject* dialog = under(m->m_secPage.get(), names::kTipsDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(under(dialog, "Content")->get_component<zel::Text>()->text(), text::Get(text::T::QuitQuestion));
    tap(under(dialog, "close"));
    tap(under(dialog, "sure"));  // the closing dialog answers nothing more
    frames(30);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(under(m->m_secPage.get(), names::kTipsDialog), nullptr) << "no closes it";

    answer = [&](bool yes) { answers.push_back(yes); };
    ASSERT_TRUE(content::AskQuitInGame(answer));
    frames(2);
    GameManager::Instance().initGame(0);  // the scene goes, the question with it
    frames(2);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));

    // The game ending with the question open answers nothing: the host
    // activity that would hear "no" is going too.
    open();
    answer = [&](bool yes) { answers.push_back(yes); };
    ASSERT_TRUE(content::AskQuitInGame(answer));
    frames(2);
    zel::log::Capture log;
    world->shutdown();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(log.contains("no AndroidHelper")) << "an answer with nobody to hear it";
}

TEST_F(MenuScene, EveryPictureTheViewsAskForIsPainted) {
    for (const char* path : {SysSetView::kSoundOn, SysSetView::kSoundOff, SysSetView::kShockOn, SysSetView::kShockOff,
                             HelpView::kDotCurrent, HelpView::kDotOther, menu_art::kTopBar, menu_art::kBottomBar,
                             menu_art::kHelpSteer, menu_art::kHelpTraps, menu_art::kHelpPickups,
                             menu_art::kHelpRevive, menu_art::kHelpWheel}) {
        auto sprite = zel::Resources::load<zel::Sprite>(path);
        // Asserted because the next line uses the sprite; the first picture that is missing ends
        // the test and names its path.
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_GT(sprite->texture()->width(), 0) << path;
    }
    // The two states of a switch are the same size, so the page does not jump.
    EXPECT_EQ(zel::Resources::load<zel::Sprite>(SysSetView::kShockOn)->texture()->width(),
              zel::Resources::load<zel::Sprite>(SysSetView::kShockOff)->texture()->width());
}

}  // namespace

namespace {

// The first arrow shows the focus on the tap-anywhere start: its frame goes
// round the prompt, not round the whole screen.
TEST_F(MenuScene, TheStartsFocusFrameGoesRoundItsPrompt) {
    MainMenuView* m = open();
    frames(30);
    world->input().push_key(zel::Key::Down, true);
    frames(1);
    world->input().push_key(zel::Key::Down, false);
    frames(1);
    const zel::Navigation& nav = world->system<zel::UiSystem>()->navigation();
    ASSERT_TRUE(nav.visible());
    ASSERT_EQ(nav.focused()->game_object()->name(), names::kStartButton);
    const auto ring = nav.highlight();
    ASSERT_TRUE(ring.has_value());
    const zel::Rect prompt = m->clickText->rect_transform()->screen_rect();
    EXPECT_LT(ring->width, world->input().screen_size().x / 2) << "the frame wraps the screen";
    EXPECT_TRUE(ring->contains(prompt.center()));
}

}  // namespace

namespace {

// Over a page or a dialog nothing of the menu's own face shows: not through
// the mask, not above the card.
TEST_F(MenuScene, NothingOfTheMenuShowsWhileAPageOrADialogIsOverIt) {
    MainMenuView* m = open();
    frames(30);
    auto face = [&] {
        std::vector<zel::GameObject*> parts{m->titleText->game_object(), m->clickText->game_object(), m->m_finger.get(),
                                            m->m_topBg.get(), m->m_downBg.get()};
        int shown = 0;
        for (zel::GameObject* g : parts) shown += g->active_in_hierarchy();
        return shown;
    };
    ASSERT_EQ(face(), 5);
    for (void (MainMenuView::*open)() : {&MainMenuView::clickShop, &MainMenuView::clickMisson, &MainMenuView::clickSysSet}) {
        (m->*open)();
        frames(1);
        EXPECT_EQ(face(), 0);
        for (zel::GameObject* page : {m->m_shopView.get(), m->m_missonView.get(), m->m_sysSetView.get()})
            page->set_active(false);
        frames(30);
        EXPECT_EQ(face(), 5);
    }
    std::function<void(bool)> answer = [](bool) {};
    ASSERT_TRUE(content::AskQuitInGame(answer));
    frames(1);
    EXPECT_EQ(face(), 0) << "the quit question";
}

// The finger's sweep stays in the open space above the bottom bar: it never
// lies over one of the bar's buttons, at any window shape.
TEST_F(MenuScene, TheFingerSweepsClearOfTheBarsButtons) {
    for (zel::Vec2 screen : {zel::Vec2{1280, 720}, zel::Vec2{720, 1280}, zel::Vec2{1080, 2340}, zel::Vec2{2560, 1080},
                             zel::Vec2{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
        world->input().set_screen_size(screen);
        MainMenuView* m = open();
        frames(30);  // the bars slide in
        std::vector<zel::Rect> buttons;
        for (const char* name : {names::kLevelButton, names::kShopButton, names::kSettingsButton})
            buttons.push_back(zel::ensure_rect_transform(under(m->m_downBg.get(), name))->screen_rect());
        for (int i = 0; i < 150; ++i) {  // more than one whole swing
            frames(1);
            const zel::Rect f = zel::ensure_rect_transform(m->m_finger.get())->screen_rect();
            for (const zel::Rect& b : buttons)
                ASSERT_FALSE(f.intersect(b).width > 0.5f && f.intersect(b).height > 0.5f)
                    << "frame " << i << ": the finger lies over a button of the bar";
        }
    }
}

}  // namespace

namespace {

// Every page of the menu opens with the one pop-in: its card grows from
// nothing to 1.1 in 0.17 s and settles at 1 in 0.1 s, while its mask
// darkens from clear to 0.7 in 0.23 s.
TEST_F(MenuScene, EveryPageOpensWithTheOnePopIn) {
    MainMenuView* m = open();
    frames(30);
    zel::GameObject* shop = m->m_shopView.get();
    const struct {
        const char* page;
        std::function<zel::GameObject*()> show;
    } pages[] = {
        {"Shop", [&] { m->clickShop(); return shop; }},
        {"Levels", [&] { m->clickMisson(); return m->m_missonView.get(); }},
        {"Settings", [&] { m->clickSysSet(); return m->m_sysSetView.get(); }},
        {"BallInfo", [&] { m->clickShop(); zel::GameObject* p = under(shop, "BallInfo"); p->set_active(true); return p; }},
        {"SkinInfo", [&] { m->clickShop(); zel::GameObject* p = under(shop, "SkinInfo"); p->set_active(true); return p; }},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        zel::GameObject* root = p.show();
        ASSERT_NE(root, nullptr);
        zel::Image* mask = root->get_component<zel::Image>();
        ASSERT_NE(mask, nullptr);
        // The card: the one child carrying the page's picture.
        zel::GameObject* card = nullptr;
        for (auto& c : root->children())
            if (c->get_component<zel::Image>() && (!card)) card = c.get();
        ASSERT_NE(card, nullptr);
        frames(1);
        EXPECT_LT(card->transform().local_scale().x, 0.2f) << "it starts from nothing";
        EXPECT_LT(mask->get_color().a, 0.1f);
        frames(9);  // 0.17 s in
        EXPECT_NEAR(card->transform().local_scale().x, 1.1f, 0.05f);
        frames(8);
        EXPECT_NEAR(card->transform().local_scale().x, 1.0f, 0.01f);
        EXPECT_NEAR(mask->get_color().a, 0.7f, 0.02f);
        for (zel::GameObject* g : {m->m_shopView.get(), m->m_missonView.get(), m->m_sysSetView.get(), root})
            g->set_active(false);
        frames(2);
    }
}

// Every page the menu shows again closes as the pages made for one use do:
// its card shrinks to half in 0.17 s while its pieces fade, then its mask
// clears, and 0.4 s on it is hidden. From the start of the close it is
// closed for the player: it takes no taps, the back key does not close it
// again nor reach the menu, and its next show finds it as it was built; a
// show during the close brings it back whole.
TEST_F(MenuScene, EveryPageClosesWithThePageClose) {
    MainMenuView* m = open();
    frames(30);
    zel::GameObject* shop = m->m_shopView.get();
    auto* shopView = shop->get_component<ShopView>();
    auto escape = [&] {
        world->input().push_key_pulse(zel::Key::Escape);
        frames(1);
    };
    const struct {
        const char* page;
        std::function<zel::GameObject*()> show;
        std::function<void()> close;
    } pages[] = {
        {"Shop", [&] { m->clickShop(); return shop; }, escape},
        {"Levels", [&] { m->clickMisson(); return m->m_missonView.get(); }, escape},
        {"Settings", [&] { m->clickSysSet(); return m->m_sysSetView.get(); }, escape},
        {"Records", [&] { m->clickRecords(); return m->m_recordsView.get(); }, escape},
        {"BallInfo", [&] { m->clickShop(); zel::GameObject* p = under(shop, "BallInfo"); PageHide::Show(*p); return p; },
         [&] { shopView->clickSure(); frames(1); }},
        {"SkinInfo", [&] { m->clickShop(); zel::GameObject* p = under(shop, "SkinInfo"); PageHide::Show(*p); return p; },
         [&] { shopView->clickBuy(); frames(1); }},
    };
    const int closeFrames = static_cast<int>(std::ceil(PageFx::kClosedAfter / kDt)) + 1;
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        zel::GameObject* root = p.show();
        ASSERT_NE(root, nullptr);
        frames(30);
        zel::Image* mask = root->get_component<zel::Image>();
        zel::GameObject* card = nullptr;
        for (auto& c : root->children())
            if (c->get_component<zel::Image>() && !card) card = c.get();
        ASSERT_NE(card, nullptr);
        zel::Image* face = card->get_component<zel::Image>();
        const zel::Color faceColor = face->get_color();
        zel::Button* button = card->get_components_in_children<zel::Button>().front();
        zel::Graphic* buttonFace = button->game_object()->get_component<zel::Graphic>();
        ASSERT_TRUE(buttonFace && buttonFace->raycast_target);

        p.close();
        EXPECT_FALSE(PageHide::Open(root)) << "closed for the player as the close starts";
        EXPECT_TRUE(root->active_self()) << "on screen while it closes";
        EXPECT_FALSE(buttonFace->raycast_target) << "its controls take no taps while it closes";
        EXPECT_TRUE(mask->raycast_target) << "the menu behind takes none either";
        escape();  // a second back press is spent on the closing page
        EXPECT_EQ(under(m->m_secPage.get(), names::kTipsDialog), nullptr) << "the back key asked nothing";
        frames(8);  // 0.17 s into the close
        EXPECT_NEAR(card->transform().local_scale().x, 0.5f, 0.05f);
        EXPECT_LT(face->get_color().a, 0.1f);
        EXPECT_GT(mask->get_color().a, 0.6f) << "the mask clears once the card has shrunk";
        frames(closeFrames - 12);
        EXPECT_TRUE(root->active_self()) << "not hidden before its close has played";
        EXPECT_LT(mask->get_color().a, 0.3f);
        frames(4);
        EXPECT_FALSE(root->active_self()) << "hidden 0.4 s after the close started";
        frames(2);

        // Shown again, and shown again during a close: whole each time.
        for (const int into : {0, 6}) {
            SCOPED_TRACE(into);
            if (into > 0) {
                p.close();
                frames(into);
            }
            p.show();
            EXPECT_TRUE(PageHide::Open(root));
            frames(closeFrames + 20);
            EXPECT_TRUE(root->active_self()) << "a close cut short does not hide it later";
            EXPECT_NEAR(card->transform().local_scale().x, 1.0f, 0.01f);
            EXPECT_NEAR(mask->get_color().a, 0.7f, 0.02f);
            EXPECT_EQ(face->get_color(), faceColor);
            EXPECT_TRUE(buttonFace->raycast_target);
        }
        for (zel::GameObject* g : {m->m_shopView.get(), m->m_missonView.get(), m->m_sysSetView.get(), m->m_recordsView.get(), root})
            g->set_active(false);
        frames(2);
    }
}

}  // namespace

namespace {

// The help closes as a page made from a template does: its card shrinks to
// half while its mask fades, and 0.4 s on the page is gone; the back key
// meanwhile closes the settings under it, not the closing help again.
TEST_F(MenuScene, TheHelpShrinksAwayWhenClosed) {
    MainMenuView* m = open();
    m->clickSysSet();
    frames(20);
    tap(under(m->m_sysSetView.get(), names::kHelpButton));
    frames(30);
    HelpView* help = HelpView::Instance();
    ASSERT_NE(help, nullptr);
    zel::Ref<zel::GameObject> page(help->game_object()->parent_object());
    tap(under(page.get(), names::kHelpClose));
    frames(6);
    ASSERT_TRUE(page.get());
    const float scale = help->transform().local_scale().x;
    EXPECT_LT(scale, 0.95f);
    EXPECT_GT(scale, 0.5f);
    frames(30);
    EXPECT_FALSE(page.get()) << "gone 0.4 s after the close";
    EXPECT_TRUE(m->m_sysSetView->active_self());

    tap(under(m->m_sysSetView.get(), names::kHelpButton));
    frames(30);
    ASSERT_NE(HelpView::Instance(), nullptr);
    HelpView::Instance()->ClickBack();
    frames(3);
    world->input().push_key_pulse(zel::Key::Escape);
    frames(2);
    EXPECT_FALSE(PageHide::Open(m->m_sysSetView.get())) << "the back key went to the closing help";
}

}  // namespace
