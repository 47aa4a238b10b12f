// The shop's rules: what each tab holds and counts, how items are drawn
// from the profile, selecting, the condition panel, buying a tube, and what
// the page does to the main camera.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/scene/layers.h"
#include "run/motion/Roata1AnimationY.h"
#include "screens/widgets/ToastView.h"
#include "shop_fixture.h"
#include "support/store_writes.h"
#include "support/temp_dir.h"

namespace {

using shoptest::sprite_name;

class Shop : public shoptest::ShopTest {};

TEST_F(Shop, AFreshProfileCountsOneBallNoSecondGroupBallAndOneTube) {
    openShop();
    // Counts leave out item 0, the random choice, so tab 1 has 52 items but counts to 51. Tab 2
    // has no random item: first is 1 and last 15, which gives 15 children, while its list still
    // holds 16 slots with slot 0 null so that item n sits at index n.
    struct Case {
        int tab;
        const char* text;
        float fraction;
        int first, last;
    };
    // Tab 1 comes again last, after other tabs have replaced its items, so a real rebuild is
    // checked; the first tap finds it already shown.
    for (const Case& c : {Case{1, "1 / 51", 1.0f / 51, 0, 51}, Case{2, "0 / 15", 0.0f, 1, 15},
                          Case{3, "1 / 20", 1.0f / 20, 0, 20}, Case{1, "1 / 51", 1.0f / 51, 0, 51}}) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(tap(tabs_[c.tab]));
        EXPECT_EQ(shop_->m_showPage, c.tab);
        EXPECT_EQ(shop_->m_jinduTxt->text(), c.text);
        EXPECT_FLOAT_EQ(shop_->m_jindu->value(), c.fraction);
        // The old tab's items are gone at once, the new ones numbered in order.
        zel::Transform& grid = shop_->m_shopItemBg->transform();
        ASSERT_EQ(grid.child_count(), static_cast<size_t>(c.last - c.first + 1));
        for (int n = c.first; n <= c.last; ++n) {
            ShopItemView* item = grid.child(static_cast<size_t>(n - c.first))->game_object()->get_component<ShopItemView>();
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->m_ind, n);
            EXPECT_EQ(item->m_tp, c.tab);
        }
        const auto& list = c.tab == 1 ? shop_->m_itemAs : c.tab == 2 ? shop_->m_itemBs : shop_->m_itemCs;
        ASSERT_EQ(list.size(), static_cast<size_t>(c.last) + 1);
        EXPECT_EQ(list[0] == nullptr, c.tab == 2) << "only the second group has no item 0";
    }
}

TEST_F(Shop, TheTabShownLightsUpAndChoosingItAgainChangesNothing) {
    openShop();
    // In these checks bg_2 stands behind the tab shown and bg_3 behind one that is not.
    EXPECT_EQ(sprite_name(shop_->m_topBtnA.get()), "Texture/Ui/menu/bg_2");
    EXPECT_EQ(sprite_name(shop_->m_topBtnTxtA.get()), "Texture/Ui/menu/ziti_1");
    ASSERT_TRUE(tap(tabs_[3]));
    EXPECT_EQ(sprite_name(shop_->m_topBtnA.get()), "Texture/Ui/menu/bg_3");
    EXPECT_EQ(sprite_name(shop_->m_topBtnTxtA.get()), "Texture/Ui/menu/ziti_2");
    EXPECT_EQ(sprite_name(shop_->m_topBtnC.get()), "Texture/Ui/menu/bg_2");
    EXPECT_EQ(sprite_name(shop_->m_topBtnTxtC.get()), "Texture/Ui/menu/ziti_3");
    ASSERT_TRUE(tap(tabs_[2]));
    EXPECT_EQ(sprite_name(shop_->m_topBtnTxtC.get()), "Texture/Ui/menu/ziti_3_3");
    EXPECT_EQ(sprite_name(shop_->m_topBtnTxtB.get()), "Texture/Ui/menu/ziti_1") << "both ball tabs share a label";

    zel::GameObject* first = shopItem(1);
    user().BallBBuyTp[3] = 1;  // would change the count if the tab were rebuilt
    ASSERT_TRUE(tap(tabs_[2]));
    frame();
    // The same object, not just an equal one, proves that the tap rebuilt nothing.
    EXPECT_EQ(shopItem(1), first);
    EXPECT_EQ(shop_->m_jinduTxt->text(), "0 / 15");
}

TEST_F(Shop, ItemsShowTheirPictureLockMarkAndPriceFromTheProfile) {
    // The profile is filled before the page opens, as the items are drawn from it then. Ball 3 and
    // tube 5 are made owned and selected; ball 1 and tube 1 come with a fresh profile, so they
    // show as owned without being set here.
    user().BallABuyTp[3] = 1;
    user().BallCBuyTp[5] = 1;
    user().RBallInd = 3;
    user().RTunnelInd = 5;
    openShop();
    // Balls that are not owned are locked and tubes that are not owned carry a price, so locked
    // and priced are never both true in the table.
    struct Case {
        int tab, item;
        const char* picture;  // "<random>" when the random picture stands in its place
        bool locked, marked, priced;
    };
    const Case cases[] = {
        {1, 0, "<random>", false, false, false},
        {1, 1, "Texture/Ui/shop/Ball1", false, false, false},
        {1, 3, "Texture/Ui/shop/Ball3", false, true, false},
        {1, 51, "Texture/Ui/shop/Ball51", true, false, false},
        {1, 7, "Default", true, false, false},  // no picture painted: the template's stays
        {2, 1, "Texture/Ui/shop/Ball1001", true, false, false},
        {2, 3, "Default", true, false, false},  // RBallInd 3 is a group-A choice
        {2, 15, "Texture/Ui/shop/Ball1015", true, false, false},
        {3, 0, "<random>", false, false, false},
        {3, 1, "Texture/Ui/shop/Tube1", false, false, false},
        {3, 5, "Texture/Ui/shop/Tube5", false, true, false},
        {3, 20, "Texture/Ui/shop/Tube20", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + "/" + std::to_string(c.item));
        ASSERT_TRUE(tap(tabs_[c.tab]));
        frame();
        ShopItemView* item = shopItemView(c.item);
        ASSERT_NE(item, nullptr);
        const bool random = std::string(c.picture) == "<random>";
        EXPECT_EQ(item->m_randomBg->active_self(), random);
        EXPECT_EQ(item->m_ballView->game_object()->active_self(), !random);
        // The random item hides its own picture, so there is no sprite name to compare.
        if (!random) { EXPECT_EQ(sprite_name(item->m_ballView.get()), c.picture); }
        EXPECT_FLOAT_EQ(item->m_jinduView->fill_amount(), c.locked ? 1.0f : 0.0f);
        EXPECT_EQ(item->m_checkLogo->active_self(), c.marked);
        EXPECT_EQ(item->m_costBg->active_self(), c.priced);
    }
}

TEST_F(Shop, TappingAnOwnedBallSelectsItMovesTheMarkAndSavesTheChoiceAtOnce) {
    // Owned besides ball 1, so the choice can move from one owned ball to another and the random
    // draw has two balls to pick from.
    user().BallABuyTp[4] = 1;
    openShop();
    ASSERT_TRUE(tap(shopItem(4)));
    EXPECT_EQ(user().RBallInd, 4);
    EXPECT_EQ(user().BallTp, 1);
    EXPECT_FALSE(shopItemView(1)->m_checkLogo->active_self());
    EXPECT_TRUE(shopItemView(4)->m_checkLogo->active_self());
    EXPECT_FALSE(ballInfoPage_->active_self());

    ASSERT_TRUE(tap(shopItem(0)));  // the random ball
    EXPECT_EQ(user().RBallInd, 0);
    EXPECT_TRUE(shopItemView(0)->m_checkLogo->active_self());
    EXPECT_FALSE(shopItemView(4)->m_checkLogo->active_self());
    // The search relies on JSON written without spaces and on another field following RBallInd,
    // hence the comma.
    EXPECT_NE(zel::prefs().get_string("SaveData").find("\"RBallInd\":0,"), std::string::npos)
        << "the choice is stored before the page closes";
    // A choice of 0 is turned into a real ball when BallInd() is asked; it has to be 1 or 4, the
    // owned ones.
    const int drawn = user().BallInd();
    EXPECT_TRUE(drawn == 1 || drawn == 4) << drawn << " is not owned";
}

TEST_F(Shop, ALockedBallOpensItsConditionWithTheTurningModel) {
    // Progress toward the 100 that ball 4 asks for, which the panel shows as 37 / 100.
    user().AchieveInfos[1] = 37;
    openShop();
    ASSERT_TRUE(tap(shopItem(4)));
    EXPECT_EQ(user().RBallInd, 1) << "a locked ball is not selected";
    ASSERT_TRUE(ballInfoPage_->active_self());
    EXPECT_EQ(ballInfo_->m_ballInd, 4);
    EXPECT_EQ(ballInfo_->m_tiaojianTxt->text(), "Get100Score");
    EXPECT_EQ(ballInfo_->m_jinduTxt->text(), "37 / 100");
    zel::GameObject* model = ballInfo_->m_ballObj.get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), "Ball_04");
    EXPECT_EQ(model->transform().parent(), &ballInfo_->m_kuang->transform());
    EXPECT_EQ(model->transform().local_position(), zel::Vec3(0, 0.4f, -1102));
    EXPECT_NE(model->get_component<Roata1AnimationY>(), nullptr);
    // While the page is up the camera draws the UI layer alone, so a model whose child stayed on
    // another layer would not be seen.
    EXPECT_EQ(model->transform().child(0)->game_object()->layer(), zel::layer_from_name("UI"));
    // The interface draws through the camera while the panel is up.
    EXPECT_EQ(canvas_->render_mode, zel::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas_->camera.get(), camera_);

    // Closing has to undo the camera mode too, not just hide the panel.
    ASSERT_TRUE(tap(sure_));
    EXPECT_FALSE(ballInfoPage_->active_self());
    EXPECT_EQ(canvas_->render_mode, zel::RenderMode::ScreenSpaceOverlay);
}

TEST_F(Shop, TheConditionPanelShowsOneModelAtItsScaleAndFallsBackOnBallOne) {
    struct Case {
        int ball;
        const char* model;
        float scale;
    };
    // Ball 30 is not among the fixture's models, so the panel shows Ball_01 in its place at scale
    // 1. Of the others, 22, 26, 32 and 41 are scaled by 50 and the rest by 1.
    const Case cases[] = {{2, "Ball_02", 1},  {22, "Ball_22", 50}, {26, "Ball_26", 50}, {32, "Ball_32", 50},
                          {41, "Ball_41", 50}, {42, "Ball_42", 1},  {51, "Ball_51", 1},  {30, "Ball_01", 1}};
    zel::GameObject* previous = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball);
        // Sets the ball and calls showView directly, so models replace each other with no tap or
        // closing between.
        ballInfo_->m_ballInd = c.ball;
        ballInfo_->showView();
        zel::GameObject* model = ballInfo_->m_ballObj.get();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->name(), c.model);
        EXPECT_EQ(model->transform().local_scale(), zel::Vec3(c.scale));
        // The old model is looked at before the next frame, when it may not be destroyed yet and
        // must at least be inactive. The raw pointer should not be read after that frame.
        if (previous) { EXPECT_FALSE(previous->active_self()) << "two models show"; }
        previous = model;
        frame();
    }
    // After eight rounds one model is left under the frame, so each old one was removed and not
    // only hidden.
    EXPECT_EQ(ballInfo_->m_kuang->transform().child_count(), 1u);
}

TEST_F(Shop, EverySecondGroupItemOpensTheConditionOfTheFirstGroupsBall) {
    openShop();
    ASSERT_TRUE(tap(tabs_[2]));
    frame();
    ASSERT_TRUE(tap(shopItem(2)));
    ASSERT_TRUE(ballInfoPage_->active_self());
    EXPECT_EQ(ballInfo_->m_tiaojianTxt->text(), "Get10Score");
    EXPECT_EQ(ballInfo_->m_ballObj->name(), "Ball_02");
    // The panel covers the grid, so it is closed before the next item is tapped.
    ASSERT_TRUE(tap(sure_));

    ASSERT_TRUE(tap(shopItem(1)));
    ASSERT_TRUE(ballInfoPage_->active_self());
    // Ball 1 of the first group has no condition to show, so both texts are empty; the selection
    // stays as it was.
    EXPECT_EQ(ballInfo_->m_tiaojianTxt->text(), "");
    EXPECT_EQ(ballInfo_->m_jinduTxt->text(), "");
    EXPECT_EQ(user().RBallInd, 1);
}

TEST_F(Shop, TooFewGemsBuyNothingAndKeepThePanelOpen) {
    // One gem below the price of 500, the largest amount that must still be refused.
    user().Gold = 499;
    openShop();
    ASSERT_TRUE(tap(tabs_[3]));
    frame();
    ASSERT_TRUE(tap(shopItem(5)));
    ASSERT_TRUE(skinInfoPage_->active_self());
    EXPECT_EQ(skinInfo_->m_jinduTxt->text(), "499 / 500");
    EXPECT_EQ(sprite_name(skinInfo_->m_buyImage.get()), "Texture/Ui/menu/ui_anniu_zhuans_2");
    EXPECT_EQ(sprite_name(skinInfo_->m_skinView.get()), "Texture/Ui/shop/Tube5");
    ASSERT_TRUE(tap(buy_));
    EXPECT_TRUE(skinInfoPage_->active_self());
    zel::GameObject* toast = world_->find("Toast");
    ASSERT_NE(toast, nullptr) << "the grey button says why it did nothing";
    EXPECT_EQ(toast->get_component<ToastView>()->text()->text(), "Not enough gems");
    EXPECT_EQ(user().Gold, 499);
    EXPECT_EQ(user().BallCBuyTp[5], 0);
    EXPECT_TRUE(shopItemView(5)->m_costBg->active_self());
    // Nothing was stored at all: user() changes memory alone and a refused purchase saves nothing.
    EXPECT_FALSE(zel::prefs().has_key("SaveData"));
    ASSERT_TRUE(tap(close_));
    EXPECT_FALSE(skinInfoPage_->active_self());
}

TEST_F(Shop, BuyingATubeSpendsFiveHundredSavesAndLeavesTheSelection) {
    // Exactly the price, which has to be enough and leaves 0.
    user().Gold = 500;
    openShop();
    ASSERT_TRUE(tap(tabs_[3]));
    frame();
    ASSERT_TRUE(tap(shopItem(5)));
    EXPECT_EQ(sprite_name(skinInfo_->m_buyImage.get()), "Texture/Ui/menu/ui_anniu_zhuans");
    ASSERT_TRUE(tap(buy_));
    EXPECT_FALSE(skinInfoPage_->active_self());
    EXPECT_EQ(user().Gold, 0);
    EXPECT_EQ(user().BallCBuyTp[5], 1);
    EXPECT_EQ(user().AchieveInfos[8], 500) << "gems spent count toward their achievement";
    EXPECT_FALSE(shopItemView(5)->m_costBg->active_self());
    // Buying does not select: tube 1 stays the choice until tube 5 is tapped again below.
    EXPECT_EQ(user().RTunnelInd, 1);
    EXPECT_TRUE(shopItemView(1)->m_checkLogo->active_self());
    EXPECT_EQ(shop_->m_jinduTxt->text(), "2 / 20");
    // A purchase is in storage at once.
    const auto saved = nlohmann::json::parse(zel::prefs().get_string("SaveData"))["UserData"];
    EXPECT_EQ(saved["BallCBuyTp"][5], 1);
    EXPECT_EQ(saved["Gold"], 0);

    // Now owned: a second tap selects it.
    ASSERT_TRUE(tap(shopItem(5)));
    EXPECT_FALSE(skinInfoPage_->active_self());
    EXPECT_EQ(user().RTunnelInd, 5);
    EXPECT_TRUE(shopItemView(5)->m_checkLogo->active_self());
    EXPECT_FALSE(shopItemView(1)->m_checkLogo->active_self());
}

// Counted on the file system: a purchase once wrote the store twice (the
// purchase saved, then the panel saved again).
TEST_F(Shop, ATubePurchaseAndTheSelectionsWriteTheStoreOnceEach) {
    // Declared before the counter that watches the same folder, so it is destroyed after it.
    TempDir dir;
    zel::install_prefs(zel::Prefs(dir.path()));
    // take() gives the writes since the last take(), so each expectation below covers just the
    // steps after the one before it.
    StoreWrites writes(dir.path());
    user().Gold = 500;
    user().BallABuyTp[4] = 1;
    openShop();
    ASSERT_TRUE(tap(shopItem(4)));
    EXPECT_EQ(writes.take(), 1) << "a ball selected";
    ASSERT_TRUE(tap(tabs_[3]));
    frame();
    ASSERT_TRUE(tap(shopItem(5)));
    EXPECT_EQ(writes.take(), 0) << "the purchase panel opened";
    ASSERT_TRUE(tap(buy_));
    EXPECT_EQ(writes.take(), 1) << "the tube bought";
    ASSERT_TRUE(tap(shopItem(5)));
    EXPECT_EQ(writes.take(), 1) << "the tube selected";
    ASSERT_TRUE(tap(back_));
    EXPECT_EQ(writes.take(), 0) << "the page closed: all of it is on disk already";
    // A second Prefs on the same folder reads what is on disk, not what the installed one holds in
    // memory.
    const auto saved = nlohmann::json::parse(zel::Prefs(dir.path()).get_string("SaveData"))["UserData"];
    EXPECT_EQ(saved["RBallInd"], 4);
    EXPECT_EQ(saved["RTunnelInd"], 5);
    EXPECT_EQ(saved["BallCBuyTp"][5], 1);
    EXPECT_EQ(saved["Gold"], 0);
    zel::install_prefs(zel::Prefs{});  // the folder goes with this test
}

TEST_F(Shop, TheRandomTubeDrawsAmongTheOwnedOnes) {
    user().BallCBuyTp[7] = 1;
    openShop();
    ASSERT_TRUE(tap(tabs_[3]));
    frame();
    ASSERT_TRUE(tap(shopItem(0)));
    EXPECT_EQ(user().RTunnelInd, 0);
    EXPECT_TRUE(shopItemView(0)->m_checkLogo->active_self());
    for (int i = 0; i < 20; ++i) {
        // Cleared before each call so that a tube drawn earlier is not given again without a new
        // draw. Twenty draws make it likely that an unowned tube would show up if it could be
        // drawn.
        user().m_RandTunnlInd = 0;
        const int drawn = user().TunnelInd();
        EXPECT_TRUE(drawn == 1 || drawn == 7) << drawn << " is not owned";
    }
}

TEST_F(Shop, APageHiddenUnderAnOpenPanelComesBackWithoutIt) {
    openShop();
    ASSERT_TRUE(tap(shopItem(9)));
    ASSERT_TRUE(ballInfoPage_->active_self());
    ASSERT_EQ(canvas_->render_mode, zel::RenderMode::ScreenSpaceCamera);
    // No frame runs between hiding the page and the check after it, so the render mode must come
    // back with the hiding itself.
    shopPage_->set_active(false);  // as the menu's back key does
    EXPECT_EQ(canvas_->render_mode, zel::RenderMode::ScreenSpaceOverlay);
    openShop();
    EXPECT_FALSE(ballInfoPage_->active_self());
    EXPECT_EQ(canvas_->render_mode, zel::RenderMode::ScreenSpaceOverlay);
    // Had the panel stayed up, it would cover the grid and this tap would fail.
    ASSERT_TRUE(tap(shopItem(3)));  // the grid takes taps again
    EXPECT_TRUE(ballInfoPage_->active_self());
}

TEST_F(Shop, WhileThePageIsUpTheCameraDrawsOnlyTheInterface) {
    EXPECT_EQ(camera_->culling_mask, zel::kAllLayers);
    openShop();
    EXPECT_EQ(camera_->culling_mask, zel::layer_mask({"UI"}));
    ASSERT_TRUE(tap(back_));
    EXPECT_FALSE(shopPage_->active_self());
    EXPECT_EQ(camera_->culling_mask, zel::kAllLayers);
    // Shown again, the page keeps its tab and items.
    zel::GameObject* item = shopItem(3);
    openShop();
    // The pointer was taken while the page was hidden, so a page that rebuilt its grid on every
    // show would fail here.
    EXPECT_EQ(shopItem(3), item);
    EXPECT_EQ(camera_->culling_mask, zel::layer_mask({"UI"}));
}

}  // namespace
