// The level select's rules: the two tabs' counts and marks, starting a
// level once, and leaving the page.
#include <gtest/gtest.h>

#include "platform/scene/layers.h"
#include "screens/MainMenuView.h"
#include "shop_fixture.h"

namespace {

using shoptest::sprite_name;

// Adds to the shop fixture a reader for the marked levels and the cleanup of the menu's page flag.
class LevelSelect : public shoptest::ShopTest {
protected:
    // m_showPage is static and outlives the world, so a value left by one test would decide which
    // page the next menu opens.
    void TearDown() override {
        MainMenuView::m_showPage = 0;
        ShopTest::TearDown();
    }
    // Collects the numbers of the items whose m_selectSp is on, in child order. It reads the tab
    // that is currently filled, and each child must carry a MissonItemView because the component
    // is used without a null check.
    std::vector<int> marked() {
        std::vector<int> out;
        for (size_t i = 0; i < levels_->m_shopItemBg->transform().child_count(); ++i) {
            auto* item = levels_->m_shopItemBg->transform().child(i)->game_object()->get_component<MissonItemView>();
            if (item->m_selectSp->game_object()->active_self()) out.push_back(item->m_ind);
        }
        return out;
    }
};

// The first tab lists 50 levels and the second 20, and switching replaces the items instead of
// adding to them.
TEST_F(LevelSelect, AFreshProfileShowsNoWonLevelOnEitherTab) {
    openLevels();
    EXPECT_EQ(levels_->m_jinduTxt->text(), "0 / 50");
    EXPECT_EQ(levels_->m_shopItemBg->transform().child_count(), 50u);
    EXPECT_EQ(levelItem(50)->get_component<MissonItemView>()->m_txt->text(), "50");
    EXPECT_TRUE(marked().empty());
    ASSERT_TRUE(tap(levelTabs_[2]));
    frame();
    EXPECT_EQ(levels_->m_jinduTxt->text(), "0 / 20");
    EXPECT_FLOAT_EQ(levels_->m_jindu->value(), 0);
    EXPECT_EQ(levels_->m_shopItemBg->transform().child_count(), 20u);
    EXPECT_TRUE(marked().empty());
}

// One flag set in ChaPass gives 1 of 50, a bar at 0.02, on the first tab. The second tab's count
// stays at 0 of 20 even though its item 7 is marked.
TEST_F(LevelSelect, AWonLevelIsCountedOnTheFirstTabAndMarkedOnBoth) {
    user().ChaPass[7] = 1;
    openLevels();
    EXPECT_EQ(levels_->m_jinduTxt->text(), "1 / 50");
    EXPECT_FLOAT_EQ(levels_->m_jindu->value(), 1.0f / 50);
    EXPECT_EQ(marked(), std::vector<int>{7});
    EXPECT_EQ(sprite_name(levelItem(7)->get_component<zel::Image>()), "Texture/Ui/menu/frame_5");
    EXPECT_NE(sprite_name(levelItem(8)->get_component<zel::Image>()), "Texture/Ui/menu/frame_5");
    EXPECT_EQ(sprite_name(levels_->m_topBtnA.get()), "Texture/Ui/menu/bg_4");
    EXPECT_EQ(sprite_name(levels_->m_topBtnTxtA.get()), "Texture/Ui/menu/ziti_4");

    ASSERT_TRUE(tap(levelTabs_[2]));
    frame();
    EXPECT_EQ(levels_->m_jinduTxt->text(), "0 / 20");
    EXPECT_EQ(marked(), std::vector<int>{7}) << "the second tab's buttons read the same flags";
    EXPECT_EQ(sprite_name(levels_->m_topBtnA.get()), "Texture/Ui/menu/bg_5");
    EXPECT_EQ(sprite_name(levels_->m_topBtnTxtA.get()), "Texture/Ui/menu/ziti_4_4");
    EXPECT_EQ(sprite_name(levels_->m_topBtnTxtB.get()), "Texture/Ui/menu/ziti_5");
    ASSERT_TRUE(tap(levelTabs_[1]));
    // The selected tab's title uses the short sprite name and the other the doubled ending, so
    // ziti_5 turns into ziti_5_5 when the first tab is chosen again.
    EXPECT_EQ(sprite_name(levels_->m_topBtnTxtB.get()), "Texture/Ui/menu/ziti_5_5");
}

// Three taps are queued, on 50, 50 and 3, and the first one wins: m_gameTp stays 50. The screen
// centres are read before the frame because the switch takes the items away.
TEST_F(LevelSelect, ATapStartsItsLevelOnceAndASecondTapDuringTheSwitchDoesNothing) {
    openLevels();
    auto* world = world_.get();
    zel::GameObject* fifty = levelItem(50);
    zel::GameObject* three = levelItem(3);
    // Both taps land in the frame of the first: the switch is still pending.
    zel::Vec2 at50 = zel::ensure_rect_transform(fifty)->screen_center();
    zel::Vec2 at3 = zel::ensure_rect_transform(three)->screen_center();
    for (zel::Vec2 p : {at50, at50, at3}) {
        world->input().push_pointer({zel::PointerEvent::Type::Down, p, 0});
        world->input().push_pointer({zel::PointerEvent::Type::Up, p, 0});
    }
    world->frame(kFrame);
    EXPECT_EQ(gm_->m_gameTp, 50);
    EXPECT_EQ(world->scene_name(), "MainView");
}

// The open page narrows the camera to the UI layer. Closing it must restore all layers, or the
// menu's world would stay undrawn.
TEST_F(LevelSelect, TheBackButtonForgetsThePageAndGivesTheCameraBack) {
    MainMenuView::m_showPage = 1;
    openLevels();
    EXPECT_EQ(camera_->culling_mask, zel::layer_mask({"UI"}));
    ASSERT_TRUE(tap(levelsBack_));
    EXPECT_EQ(MainMenuView::m_showPage, 0);
    EXPECT_FALSE(levelsPage_->active_self());
    EXPECT_EQ(camera_->culling_mask, zel::kAllLayers);
}

}  // namespace
