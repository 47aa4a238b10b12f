#pragma once
// The skin shop, a page of the main menu: three tabs (group A balls, group
// B balls, tubes), a grid of items built from "Prefab/Shop/shopItem", the
// tab's ownership count, the condition panel of a locked ball and the
// purchase panel of a tube. Selecting writes the profile's choice; closing
// the page shows the choice in the menu's preview at once.
//
// The scene builder sets the references; any of them may be null, and the
// part it names is then skipped.
#include <cstdint>
#include <vector>

#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "screens/shop/ShopItemView.h"

class MainMenuView;

class ShopView : public zel::Component {
public:
    static constexpr int32_t kBallCountA = 51;
    static constexpr int32_t kBallCountB = 15;
    static constexpr int32_t kTubeCount = 20;

    zel::Ref<zel::GameObject> m_shopItemBg;  // the grid container
    zel::Ref<zel::GameObject> m_ballInfoView;
    zel::Ref<zel::GameObject> m_skinInfoView;
    zel::Ref<MainMenuView> m_MainMenuView;
    zel::Ref<zel::Image> m_topBtnA, m_topBtnB, m_topBtnC;
    zel::Ref<zel::Image> m_topBtnTxtA, m_topBtnTxtB, m_topBtnTxtC;
    zel::Ref<zel::Text> m_jinduTxt;
    zel::Ref<zel::Slider> m_jindu;
    // Position n holds item n of the tab last built (the other tabs' entries
    // read as null once their items are gone).
    std::vector<zel::Ref<ShopItemView>> m_itemAs, m_itemBs, m_itemCs;
    int32_t m_showPage = 0;  // the tab shown; 0 = none yet

    void start() override;
    // The main camera draws only the interface while the page is up.
    void on_enable() override;
    // Closing the page (its back button, the menu's back key) closes its
    // panels and shows the selection in the menu's preview, as the close
    // starts; so does hiding it by other means.
    void on_disable() override;

    // Shows tab ind (1, 2 or 3); the tab already shown stays as it is.
    void loadGride(int ind);
    void clickItemA(int ind);
    void clickItemB(int ind);
    void clickItemC(int ind);
    // Selects skin ind of group tp (1 or 2 balls, 3 tubes).
    void reflushItem(int tp, int ind);
    // Redraws an item whose ownership changed.
    void reflushItemBuyTp(int tp, int ind);
    void clickSure();
    void clickBuy();
    void clickBack();

private:
    // The close has started: the page is closed for the player.
    void closing();
    void setTab(int tab, bool shown);
    void buildItems(int tp, int first, int last, std::vector<zel::Ref<ShopItemView>>& list);
    void showCount(int tp);
    void clickBall(int tp, int ind);
    std::vector<zel::Ref<ShopItemView>>* items(int tp);
    void redraw(int tp, int ind);
    void showChoiceInMenu();
};
