/*
 * Builds the grid for one tab at a time, turns taps on its items into a selection or an info
 * panel, and passes the choice on to the menu. loadGride() empties the grid, rebuilds it and
 * recounts. A tap on an owned skin goes through reflushItem(), which writes the profile before
 * redrawing the old and new items; a tap on a locked one gives its number to a panel and shows it.
 * The page can go by PageHide's close event or by being disabled, and both routes close the panels
 * and update the menu.
 */
#include "screens/shop/ShopView.h"

#include <string>

#include "engine/AudioManager.h"
#include "engine/ResourcesLoad.h"
#include "platform/check.h"
#include "platform/log.h"
#include "platform/ui/selectable.h"
#include "progress/Profile.h"
#include "run/GameManager.h"
#include "screens/MainMenuView.h"
#include "screens/shop/BallInfoView.h"
#include "screens/shop/SkinInfoView.h"
#include "screens/widgets/GridPage.h"
#include "screens/widgets/PageHide.h"

namespace {

constexpr const char* kItemPrefab = "Prefab/Shop/shopItem";

void playTap() { AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false); }

void setSprite(zel::Image* image, const char* path) {
    if (image) image->set_sprite(ResourcesLoad::Load<zel::Sprite>(path));
}

// Counting starts at 1, so entry 0 never adds to the total, and a list shorter than last simply
// ends the loop early. Flags {1, 1, 0, 1} with last 3 give 2.
template <class Flags>
int countOwned(const Flags& flags, int last) {
    int n = 0;
    for (int i = 1; i <= last && static_cast<size_t>(i) < flags.size(); ++i) n += flags[i] == 1;
    return n;
}

// A number outside the list reads as not owned, so its tap leads to the panel and not to a
// selection.
template <class Flags>
bool owned(const Flags& flags, int n) {
    return n >= 0 && static_cast<size_t>(n) < flags.size() && flags[n] != 0;
}

}  // namespace

void ShopView::start() {
    if (auto* hide = game_object()->get_component<PageHide>()) hide->on_close.add_listener([this] { closing(); }, this);
    // m_showPage starts at 0, so this first call gets past the same-tab check and fills the grid.
    loadGride(1);
}

void ShopView::on_enable() { DrawOnlyUi(true); }

void ShopView::closing() {
    // The menu and its scene show through the page as it shrinks away.
    DrawOnlyUi(false);
    // PageHide::begin() calls this while the page is still active, so a panel with its own
    // PageHide can play its close along with the page.
    clickSure();
    showChoiceInMenu();
}

void ShopView::on_disable() {
    DrawOnlyUi(false);
    // Closed by its back button or by the back key alike, the page leaves the
    // menu showing the choice (from the start of its close, see closing()),
    // and comes back without a panel left open. A page going down with its
    // scene (still active itself) has no menu left to tell.
    if (game_object()->active_self()) return;
    // The page is inactive by now, so PageHide::Close() hides a panel still open on the spot and
    // plays no close. After an ordinary close this repeats what closing() did, which does no harm.
    clickSure();
    showChoiceInMenu();
}

// Reads the stored choice afresh on each call, so running twice in one close ends with the same
// preview.
void ShopView::showChoiceInMenu() {
    MainMenuView* menu = m_MainMenuView.get();
    if (!menu || !menu->is_active_and_enabled()) return;
    const UserInfo& u = GameManager::Instance().user();
    menu->changeTunnel(u.TunnelInd());
    menu->flushTunnel();
    menu->changeBallObj(u.BallInd());
}

void ShopView::setTab(int tab, bool shown) {
    // Callers pass only 1 to 3; any other number would land on the third tab's images.
    zel::Image* button = tab == 1 ? m_topBtnA.get() : tab == 2 ? m_topBtnB.get() : m_topBtnC.get();
    zel::Image* label = tab == 1 ? m_topBtnTxtA.get() : tab == 2 ? m_topBtnTxtB.get() : m_topBtnTxtC.get();
    setSprite(button, shown ? "Texture/Ui/menu/bg_2" : "Texture/Ui/menu/bg_3");
    // Both ball tabs wear the same label.
    if (tab == 3)
        setSprite(label, shown ? "Texture/Ui/menu/ziti_3" : "Texture/Ui/menu/ziti_3_3");
    else
        setSprite(label, shown ? "Texture/Ui/menu/ziti_1" : "Texture/Ui/menu/ziti_2");
}

void ShopView::loadGride(int ind) {
    if (ind == m_showPage) return;
    // The old tab gets its unselected sprites before m_showPage is overwritten. On the first load
    // the value is 0 and no button is touched.
    if (m_showPage >= 1 && m_showPage <= 3) setTab(m_showPage, false);
    m_showPage = ind;
    if (ind >= 1 && ind <= 3) setTab(ind, true);

    ClearGrid(m_shopItemBg.get());
    // With the other tabs' lists empty, a later redraw() for a tab not shown finds no position and
    // returns.
    m_itemAs.clear();
    m_itemBs.clear();
    m_itemCs.clear();
    switch (ind) {
        // The last number is included: tab 1 builds items 0 to 51, tab 2 items 1 to 15, tab 3
        // items 0 to 20.
        case 1: buildItems(1, 0, kBallCountA, m_itemAs); break;
        case 2: buildItems(2, 1, kBallCountB, m_itemBs); break;
        case 3: buildItems(3, 0, kTubeCount, m_itemCs); break;
        default: break;
    }
    showCount(ind);
}

void ShopView::buildItems(int tp, int first, int last, std::vector<zel::Ref<ShopItemView>>& list) {
    // One position more than last keeps position and item number equal. Group B gets 16 positions
    // and leaves position 0 null.
    list.assign(static_cast<size_t>(last) + 1, nullptr);
    zel::GameObject* grid = m_shopItemBg.get();
    if (!grid) return;
    auto prefab = ResourcesLoad::Load<PrefabAsset>(kItemPrefab);
    if (!prefab) {
        zel::check_failed(std::string("shop: no item template at ") + kItemPrefab);
        return;
    }
    for (int n = first; n <= last; ++n) {
        zel::GameObject* obj = AddGridItem(*prefab, grid, n);
        if (!obj) continue;
        auto* item = obj->get_component<ShopItemView>();
        if (!item) item = obj->get_component_in_children<ShopItemView>(true);
        if (item) {
            item->m_tp = tp;
            item->m_ind = n;
            list[static_cast<size_t>(n)] = item;
        }
        auto* button = obj->get_component<zel::Button>();
        if (!button) button = obj->get_component_in_children<zel::Button>(true);
        if (button) {
            // The handler is picked once per item and n is captured by value, so each button keeps
            // its own number after the loop moves on.
            void (ShopView::*click)(int) = tp == 1 ? &ShopView::clickItemA
                                         : tp == 2 ? &ShopView::clickItemB
                                                   : &ShopView::clickItemC;
            button->on_click.add_listener([this, click, n] { (this->*click)(n); }, this);
        }
    }
}

void ShopView::showCount(int tp) {
    const UserInfo& u = GameManager::Instance().user();
    int count = 0, total = 0;
    switch (tp) {
        // The argument also sets total, so the limit of the count and the number shown after the
        // slash cannot differ. With 17 owned the label reads "17 / 51" and the bar stands at a
        // third.
        case 1: count = countOwned(u.BallABuyTp, total = kBallCountA); break;
        case 2: count = countOwned(u.BallBBuyTp, total = kBallCountB); break;
        case 3: count = countOwned(u.BallCBuyTp, total = kTubeCount); break;
        // Leaving here keeps a total of 0 away from ShowGridCount(), which divides by it.
        default: return;
    }
    ShowGridCount(m_jinduTxt.get(), m_jindu.get(), count, total);
}

void ShopView::clickItemA(int ind) { clickBall(1, ind); }
void ShopView::clickItemB(int ind) { clickBall(2, ind); }

void ShopView::clickBall(int tp, int ind) {
    const UserInfo& u = GameManager::Instance().user();
    if (tp == 1 ? owned(u.BallABuyTp, ind) : owned(u.BallBBuyTp, ind)) {
        reflushItem(tp, ind);
    } else if (zel::GameObject* panel = m_ballInfoView.get()) {
        // Group B has no balls of its own: ball n of group A stands for it.
        auto* info = panel->get_component<BallInfoView>();
        if (info) info->m_ballInd = ind;
        // If the panel is still playing its close, Show() hides it first, which restores its
        // looks, and then opens it anew.
        PageHide::Show(*panel);
        if (info) info->showView();
    }
    playTap();
}

void ShopView::clickItemC(int ind) {
    const UserInfo& u = GameManager::Instance().user();
    if (owned(u.BallCBuyTp, ind)) {
        reflushItem(3, ind);
    } else if (zel::GameObject* panel = m_skinInfoView.get()) {
        auto* info = panel->get_component<SkinInfoView>();
        // Must come before showView(), which builds the picture's path from this number, and it is
        // also the tube that SkinInfoView::clickBuy() buys.
        if (info) info->m_ballInd = ind;
        PageHide::Show(*panel);
        if (info) info->showView();
    }
    playTap();
}

std::vector<zel::Ref<ShopItemView>>* ShopView::items(int tp) {
    switch (tp) {
        case 1: return &m_itemAs;
        case 2: return &m_itemBs;
        case 3: return &m_itemCs;
        default: return nullptr;
    }
}

// Does nothing for an unknown group, a number out of range or an item that is gone, so callers
// need not check which tab is shown.
void ShopView::redraw(int tp, int ind) {
    std::vector<zel::Ref<ShopItemView>>* list = items(tp);
    if (!list || ind < 0 || static_cast<size_t>(ind) >= list->size()) return;
    if (ShopItemView* item = (*list)[static_cast<size_t>(ind)].get()) item->changeBallView();
}

void ShopView::reflushItem(int tp, int ind) {
    const UserInfo& u = GameManager::Instance().user();
    // The choice is on disk before the marks move, so a game killed now keeps it.
    if (tp == 3) {
        // Read before the selection is written, because afterwards the item that loses its mark
        // could not be found. Going from tube 3 to tube 7 redraws items 3 and 7.
        const int old = u.RTunnelInd;
        // A refused selection leaves both marks where they were.
        if (!Profile::selectTube(ind)) return;
        redraw(3, old);
        redraw(3, ind);
    } else if (tp == 1 || tp == 2) {
        const int old = u.RBallInd;
        if (!Profile::selectBall(ind)) return;
        // The marks follow the selected group, which the shop never changes.
        redraw(u.BallTp, old);
        redraw(u.BallTp, ind);
    }
}

void ShopView::reflushItemBuyTp(int tp, int ind) {
    redraw(tp, ind);
    // The tabs share one count label and bar, so a change in another tab must not overwrite them.
    if (tp == m_showPage) showCount(tp);
}

// Both panels can be asked without knowing which is open, since PageHide::Close() ignores one that
// is hidden or already closing.
void ShopView::clickSure() {
    if (zel::GameObject* panel = m_ballInfoView.get()) PageHide::Close(*panel);
    if (zel::GameObject* panel = m_skinInfoView.get()) PageHide::Close(*panel);
}

// Only closes the tube panel; the purchase itself and the redraw after it run in
// SkinInfoView::clickBuy().
void ShopView::clickBuy() {
    if (zel::GameObject* panel = m_skinInfoView.get()) PageHide::Close(*panel);
}

void ShopView::clickBack() {
    // On a page without a PageHide this hides it at once, and on_disable() does the work of
    // closing().
    PageHide::Close(*game_object());  // which shows the choice in the menu at once
    playTap();
}
