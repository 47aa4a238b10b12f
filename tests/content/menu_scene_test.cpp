// The authored menu scene and the dialog templates: every reference the
// menu view and the pages rely on is wired, every picture their views ask
// for is there, and the menu's buttons work through the real pointer path.
#include <gtest/gtest.h>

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
#include "screens/dialogs/PopDialogControl.h"
#include "screens/dialogs/TipsDialogView.h"
#include "screens/dialogs/UiUtil.h"
#include "screens/settings/HelpPager.h"
#include "screens/settings/HelpView.h"
#include "screens/settings/SysSetView.h"
#include "support/fresh_process.h"
#include "engine/text/Texts.h"

namespace {

namespace names = menu_names;
constexpr float kDt = 1.0f / 60.0f;

class MenuScene : public FreshProcessTest {
protected:
    void SetUp() override {
        FreshProcessTest::SetUp();
        RegisterContent();
        world = std::make_unique<zel::World>();
        zel::UiSystem::install(*world);
        CreateAdsManager();
    }
    void TearDown() override {
        world.reset();
        MainMenuView::m_showPage = 0;
        FreshProcessTest::TearDown();
    }
    MainMenuView* open() {
        world->load_scene(names::kScene);
        frames(2);
        return MainMenuView::Instance();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(kDt);
    }
    void tap(zel::GameObject* obj) {
        ASSERT_NE(obj, nullptr);
        const zel::Vec2 at = zel::ensure_rect_transform(obj)->screen_center();
        world->input().push_pointer({zel::PointerEvent::Type::Down, at, 0});
        frames(1);
        world->input().push_pointer({zel::PointerEvent::Type::Up, at, 0});
        frames(1);
    }
    // The first object of that name in root's subtree.
    static zel::GameObject* under(zel::GameObject* root, const std::string& name) {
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
    EXPECT_TRUE(m->titleText && m->clickText && m->m_finger && m->m_topBg && m->m_downBg && m->m_trapRoot &&
                m->m_ballObjRoot && m->m_ballRunEf && m->m_secPage);
    EXPECT_EQ(m->m_tunnels.size(), 10u);
    EXPECT_NE(m->m_ballObj.get(), nullptr);
    ASSERT_TRUE(m->m_shopView && m->m_missonView && m->m_sysSetView);
    EXPECT_EQ(m->m_shopView->name(), "Shop");
    EXPECT_EQ(m->m_missonView->name(), "Levels");
    EXPECT_EQ(m->m_sysSetView->name(), names::kSettings);
    for (zel::GameObject* page : {m->m_shopView.get(), m->m_missonView.get(), m->m_sysSetView.get()})
        EXPECT_FALSE(page->active_self()) << page->name() << " is hidden until asked for";
    auto* settings = m->m_sysSetView->get_component<SysSetView>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->m_soundSp && settings->m_yaoSp);
    EXPECT_NE(PopDialogControl::FindActive(names::kSecPageCanvas), nullptr);
}

TEST_F(MenuScene, TheBarButtonsOpenTheirPagesThroughThePointer) {
    MainMenuView* m = open();
    frames(30);  // the bars are in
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
        c.page->set_active(false);
        frames(1);
    }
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
    EXPECT_EQ(m->m_sysSetView->get_components_in_children<HelpPager>().size(), 1u);
}

TEST_F(MenuScene, TheDialogTemplatesCarryThePartsTheServiceWiresByName) {
    open();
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
    zel::GameObject* tips = zel::Resources::instantiate(PopDialogControl::kTipsDialog);
    auto* view = tips->get_component<TipsDialogView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->m_Content && view->m_SureImg);
}

TEST_F(MenuScene, TheRunSceneHasTheDialogLayersToo) {
    GameManager::Instance().initGame(0);
    frames(2);
    EXPECT_NE(PopDialogControl::FindActive(PopDialogControl::kDialogLayer), nullptr);
    EXPECT_NE(PopDialogControl::FindActive(PopDialogControl::kOverlayLayer), nullptr);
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
}

TEST_F(MenuScene, EveryPictureTheViewsAskForIsPainted) {
    for (const char* path : {SysSetView::kSoundOn, SysSetView::kSoundOff, SysSetView::kShockOn, SysSetView::kShockOff,
                             HelpView::kDotCurrent, HelpView::kDotOther, menu_art::kTopBar, menu_art::kBottomBar,
                             menu_art::kHelpSteer, menu_art::kHelpTraps, menu_art::kHelpPickups,
                             menu_art::kHelpRevive, menu_art::kHelpWheel}) {
        auto sprite = zel::Resources::load<zel::Sprite>(path);
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_GT(sprite->texture()->width(), 0) << path;
    }
    // The two states of a switch are the same size, so the page does not jump.
    EXPECT_EQ(zel::Resources::load<zel::Sprite>(SysSetView::kShockOn)->texture()->width(),
              zel::Resources::load<zel::Sprite>(SysSetView::kShockOff)->texture()->width());
}

}  // namespace
