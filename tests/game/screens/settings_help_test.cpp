// The settings switches, each saved at once, and the paged help.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "progress/SaveDataManager.h"
#include "engine/AudioManager.h"
#include "engine/base/Singleton.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene/camera.h"
#include "platform/scene/layers.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/sprite.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "screens/settings/HelpPager.h"
#include "screens/settings/HelpView.h"
#include "screens/settings/SysSetView.h"
#include "support/kept_registrations.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Registers a white w by h sprite whose name is its path, so a test can tell which sprite a view
// picked by comparing names. The lambda copies path because it is kept as a loader.
void addSprite(const std::string& path, int w, int h) {
    zel::Resources::add_asset(path, [path, w, h] {
        auto s = zel::Sprite::from_texture(std::make_shared<zel::Texture>(w, h, zel::Color::white()));
        s->name = path;
        return s;
    });
}

std::string spriteOf(const zel::Ref<zel::Image>& img) { return img->sprite() ? img->sprite()->name : ""; }

// Reads the profile back from the stored text and not from the live object, so a field that
// changed but was not saved fails the test. Parsing throws when the text is not valid JSON.
nlohmann::json saved() { return nlohmann::json::parse(zel::prefs().get_string("SaveData"))["UserData"]; }

class Settings : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    void SetUp() override {
        fresh();
        zel::install_prefs(zel::Prefs{});
        world = std::make_unique<zel::World>();
        addSprite(SysSetView::kSoundOn, 64, 64);
        addSprite(SysSetView::kSoundOff, 64, 64);
        // Different sizes, so taking the sprite's native size shows.
        addSprite(SysSetView::kShockOn, 80, 70);
        addSprite(SysSetView::kShockOff, 60, 50);
        addSprite(HelpView::kDotCurrent, 8, 8);
        addSprite(HelpView::kDotOther, 8, 8);
        auto* cam = zel::GameObject::create("Main Camera");
        cam->set_tag("MainCamera");
        camera = cam->add_component<zel::Camera>();
    }
    void TearDown() override {
        // The world and its views go before the singletons they use are reset.
        world.reset();
        fresh();
    }
    // Clears AudioManager apart from the registry, because its mute flag is static and would carry
    // over into the next test or the simulated new process.
    static void fresh() {
        Util::SingletonRegistry::resetAll();
        AudioManager::ResetForTests();
    }
    // The page hidden, as the menu keeps it until its button shows it.
    SysSetView* makePage() {
        auto* page = zel::GameObject::create("Settings");
        // Hidden before the component goes on, so both image refs are filled before the page first
        // becomes active.
        page->set_active(false);
        auto* view = page->add_component<SysSetView>();
        view->m_soundSp.reset(zel::GameObject::create("Sound", &page->transform())->add_component<zel::Image>());
        view->m_yaoSp.reset(zel::GameObject::create("Vibration", &page->transform())->add_component<zel::Image>());
        return view;
    }
    void show(SysSetView* v) {
        v->game_object()->set_active(true);
        world->frame(kDt);
    }

    std::unique_ptr<zel::World> world;
    zel::Camera* camera = nullptr;
};

TEST_F(Settings, IconsShowTheSavedStateWhenThePageFirstShows) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        UserInfo& u = SaveDataManager::Instance().getUserInfo();
        u.SoundState = on;
        u.YaoState = on;
        SysSetView* v = makePage();
        show(v);
        EXPECT_EQ(spriteOf(v->m_soundSp), on ? SysSetView::kSoundOn : SysSetView::kSoundOff);
        EXPECT_EQ(spriteOf(v->m_yaoSp), on ? SysSetView::kShockOn : SysSetView::kShockOff);
        EXPECT_EQ(v->m_yaoSp->rect_transform()->size(), on ? zel::Vec2(80, 70) : zel::Vec2(60, 50));
        // Removes this round's page, with a frame to let the destruction happen, before the next
        // round builds its own.
        zel::destroy(v->game_object());
        world->frame(kDt);
    }
}

TEST_F(Settings, SoundSwitchMutesAndIsSavedAtOnceAndAFreshProcessStartsMuted) {
    SysSetView* v = makePage();
    show(v);
    v->clickSound();
    EXPECT_TRUE(static_cast<bool>(AudioManager::m_isStop));
    EXPECT_EQ(spriteOf(v->m_soundSp), SysSetView::kSoundOff);
    EXPECT_EQ(saved()["SoundState"], false) << "written before anything else happens";

    // Killed now: a new process reads the same store.
    const std::string store = zel::prefs().get_string("SaveData");
    world.reset();
    fresh();
    zel::install_prefs(zel::Prefs{});
    // Everything held in memory is gone by now, so the muted state can only come back from this
    // copied text. It has to be in the new store before the first Instance() call below loads the
    // profile.
    zel::prefs().set_string("SaveData", store);
    world = std::make_unique<zel::World>();
    EXPECT_FALSE(GameManager::Instance().user().SoundState);

    v = makePage();
    show(v);
    v->clickSound();
    EXPECT_FALSE(static_cast<bool>(AudioManager::m_isStop));
    EXPECT_EQ(spriteOf(v->m_soundSp), SysSetView::kSoundOn);
    EXPECT_EQ(saved()["SoundState"], true);
}

TEST_F(Settings, VibrationSwitchFlipsItsFlagAndIconAndIsSavedAtOnce) {
    SysSetView* v = makePage();
    show(v);
    // The icon takes its sprite's native size, so 80 by 70 becomes 60 by 50 and the second click
    // brings it back.
    v->clickYao();
    EXPECT_FALSE(GameManager::Instance().user().YaoState);
    EXPECT_EQ(saved()["YaoState"], false);
    EXPECT_EQ(spriteOf(v->m_yaoSp), SysSetView::kShockOff);
    EXPECT_EQ(v->m_yaoSp->rect_transform()->size(), zel::Vec2(60, 50));
    v->clickYao();
    EXPECT_EQ(saved()["YaoState"], true);
    EXPECT_EQ(v->m_yaoSp->rect_transform()->size(), zel::Vec2(80, 70));
}

TEST_F(Settings, TheCameraDrawsOnlyTheInterfaceWhileThePageIsUp) {
    SysSetView* v = makePage();
    show(v);
    EXPECT_EQ(camera->culling_mask, zel::layer_mask({"UI"}));
    // Leaving the page has to undo the mask, or the camera would go on drawing the UI layer alone.
    v->clickBack();
    EXPECT_FALSE(v->game_object()->active_self());
    EXPECT_EQ(camera->culling_mask, zel::kAllLayers);
}

class Help : public Settings {
protected:
    struct Page {
        zel::GameObject* root;
        HelpView* help;
        HelpPager* pager;
    };
    // Builds one dot and one page object for each index. The view sits on a card under the root,
    // the pager on the root itself, and all their refs are filled before the frame that follows.
    Page makeHelp(int pages) {
        auto* root = zel::GameObject::create("HelpPage");
        auto* card = zel::GameObject::create("Card", &root->transform());
        auto* help = card->add_component<HelpView>();
        auto* pager = root->add_component<HelpPager>();
        pager->m_help.reset(help);
        for (int i = 0; i < pages; ++i) {
            help->m_Point.emplace_back(
                zel::GameObject::create("Dot" + std::to_string(i), &card->transform())->add_component<zel::Image>());
            pager->m_pages.emplace_back(zel::GameObject::create("Page" + std::to_string(i), &root->transform()));
        }
        pager->m_prev.reset(zel::GameObject::create("Prev", &root->transform())->add_component<zel::Button>());
        pager->m_next.reset(zel::GameObject::create("Next", &root->transform())->add_component<zel::Button>());
        world->frame(kDt);
        return {root, help, pager};
    }
    // The dot marked current; -1 for none, -2 for more than one.
    static int current(const HelpView& h) {
        // With dots 1 and 3 both marked, found ends at 3 and count at 2, so the result is -2 and
        // not a plausible index.
        int found = -1, count = 0;
        for (size_t i = 0; i < h.m_Point.size(); ++i)
            if (h.m_Point[i]->sprite() && h.m_Point[i]->sprite()->name == HelpView::kDotCurrent) {
                found = static_cast<int>(i);
                ++count;
            }
        return count > 1 ? -2 : found;
    }
};

TEST_F(Help, OneDotMarksThePageShownAndAnIndexOutsideMarksNone) {
    Page p = makeHelp(4);
    EXPECT_EQ(current(*p.help), 0) << "the first page when it opens";
    // With four dots 3 is the last valid index and 4 the first one past it. Going from 0 to -1
    // also shows that the old mark is cleared when no new one is set.
    for (int index : {2, 3, 0, -1, 4, 9}) {
        SCOPED_TRACE(index);
        p.help->onChangePage(index);
        EXPECT_EQ(current(*p.help), index >= 0 && index < 4 ? index : -1);
    }
}

TEST_F(Help, ThePagerTurnsWithinThePagesAndReportsEachTurn) {
    Page p = makeHelp(3);
    EXPECT_FALSE(p.pager->m_prev->interactable());
    p.pager->Prev();
    EXPECT_EQ(p.pager->Index(), 0);
    // From page 0 the three calls go to 1, then 2, and then stay at 2, the last page.
    p.pager->Next();
    p.pager->Next();
    p.pager->Next();
    EXPECT_EQ(p.pager->Index(), 2);
    EXPECT_EQ(current(*p.help), 2);
    EXPECT_FALSE(p.pager->m_next->interactable());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.pager->m_pages[static_cast<size_t>(i)]->active_self(), i == 2);
}

TEST_F(Help, ASwipeWiderThanTheThresholdTurnsOnePage) {
    Page p = makeHelp(3);
    // The swipes run on one pager, so each index builds on the one before: 0, 1, 2, then 2 again
    // at the last page, back to 1, and still 1 after a move of 50. A move of 300 turns one page
    // just as 100 does, so distance beyond the threshold adds nothing.
    const struct {
        float dx;
        int index;
    } swipes[] = {{-40, 0}, {-100, 1}, {-300, 2}, {-100, 2}, {100, 1}, {50, 1}};
    for (const auto& s : swipes) {
        SCOPED_TRACE(s.dx);
        zel::PointerEventData e;
        e.press_position = {400, 300};
        e.position = {400 + s.dx, 300};
        p.pager->on_begin_drag(e);
        p.pager->on_end_drag(e);
        EXPECT_EQ(p.pager->Index(), s.index);
    }
}

TEST_F(Help, ClosingTakesTheWholePageAway) {
    Page p = makeHelp(2);
    // A Ref is kept because it reads null once its object is destroyed, while the raw pointer in p
    // would dangle.
    zel::Ref<zel::GameObject> root(p.root);
    p.help->ClickBack();
    world->frame(kDt);
    EXPECT_EQ(root.get(), nullptr);
    EXPECT_EQ(HelpView::Instance(), nullptr);
}

}  // namespace
