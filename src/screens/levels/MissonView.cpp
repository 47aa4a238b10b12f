/*
 * Fills the level select page with one button per level for the chosen tab and shows how many of
 * that tab's levels are won. Opening the page and switching tabs both go through loadGride, which
 * relights the tabs, rebuilds the grid and updates the count. DrawOnlyUi is switched on while the
 * page is enabled and off when it closes or is disabled.
 */
#include "screens/levels/MissonView.h"

#include <string>

#include "engine/AudioManager.h"
#include "engine/ResourcesLoad.h"
#include "platform/check.h"
#include "platform/log.h"
#include "platform/ui/selectable.h"
#include "run/GameManager.h"
#include "screens/MainMenuView.h"
#include "screens/levels/MissonItemView.h"
#include "screens/widgets/GridPage.h"
#include "screens/widgets/PageHide.h"

namespace {

constexpr const char* kItemPrefab = "Prefab/Shop/missonItem";

void setSprite(zel::Image* image, const std::string& path) {
    if (image) image->set_sprite(ResourcesLoad::Load<zel::Sprite>(path));
}

}  // namespace

void MissonView::start() {
    // The menu's scene shows through the page as it shrinks away.
    if (auto* hide = game_object()->get_component<PageHide>()) hide->on_close.add_listener([] { DrawOnlyUi(false); }, this);
    loadGride(1);
}

void MissonView::on_enable() { DrawOnlyUi(true); }

// Also covers the page being switched off without its closing animation.
void MissonView::on_disable() { DrawOnlyUi(false); }

void MissonView::setTab(int tab, bool shown) {
    const bool first = tab == 1;
    setSprite(first ? m_topBtnA.get() : m_topBtnB.get(), shown ? "Texture/Ui/menu/bg_4" : "Texture/Ui/menu/bg_5");
    const std::string label = first ? "Texture/Ui/menu/ziti_4" : "Texture/Ui/menu/ziti_5";
    // An unlit tab's label adds its own number once more: "ziti_4" becomes "ziti_4_4" and "ziti_5"
    // becomes "ziti_5_5".
    setSprite(first ? m_topBtnTxtA.get() : m_topBtnTxtB.get(), shown ? label : label + (first ? "_4" : "_5"));
}

void MissonView::loadGride(int ind) {
    // Tapping the tab already shown leaves its grid as it is.
    if (ind == m_showPage) return;
    if (m_showPage == 1 || m_showPage == 2) setTab(m_showPage, false);
    m_showPage = ind;
    // Any tab but the first shows the second table.
    setTab(ind == 1 ? 1 : 2, true);

    const bool first = ind == 1;
    const int total = first ? kLevelCount : kSecondTabCount;
    const UserInfo& u = GameManager::Instance().user();
    int won = 0;
    for (int n = 1; n <= total; ++n) {
        // Levels count from 1 and index the flags directly, so slot 0 is not read. A level beyond
        // the end of a short table counts as not won.
        const int flag = first ? (static_cast<size_t>(n) < u.ChaPass.size() ? u.ChaPass[n] : 0)
                               : (static_cast<size_t>(n) < u.ThmPass.size() ? u.ThmPass[n] : 0);
        won += flag == 1;
    }

    if (zel::GameObject* grid = m_shopItemBg.get()) {
        ClearGrid(grid);
        if (auto prefab = ResourcesLoad::Load<PrefabAsset>(kItemPrefab)) {
            for (int n = 1; n <= total; ++n) {
                zel::GameObject* obj = AddGridItem(*prefab, grid, n);
                if (!obj) continue;
                // The button's start takes its number and won mark from m_ind, so this has to be
                // set before that start runs; otherwise the button would stand for the default,
                // level 1.
                if (auto* item = obj->get_component<MissonItemView>()) item->m_ind = n;
            }
        } else {
            zel::check_failed(std::string("level select: no level template at ") + kItemPrefab);
        }
    }
    ShowGridCount(m_jinduTxt.get(), m_jindu.get(), won, total);
}

void MissonView::clickBack() {
    // This is the menu's process-wide flag, not the page's own m_showPage. Clearing it keeps the
    // level select from reopening when the menu next starts.
    MainMenuView::m_showPage = 0;
    PageHide::Close(*game_object());
    AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
}
