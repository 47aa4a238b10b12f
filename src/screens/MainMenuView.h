#pragma once
// The main menu screen: the title and start prompt, the preview tube in the
// selected tube skin with the selected ball in front of it, the swinging
// finger hint, the bars that slide in and out, and the five ways on (start,
// level select, shop, settings, records). The level select, the shop, the
// settings and the records are pages of this scene shown over it.
//
// The game manager comes into being when the menu is shown, and the profile
// is saved whenever the menu is switched off.
//
// The scene's references are set by the scene builder; any of them may be
// null (a page that is not built), and every operation then skips that part.
#include <cstdint>
#include <vector>

#include "engine/base/ViewBase.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/ui/text.h"

class MainMenuView : public ViewBase<MainMenuView> {
public:
    zel::Ref<zel::Text> titleText;
    zel::Ref<zel::Text> clickText;
    zel::Ref<zel::GameObject> m_finger;
    zel::Ref<zel::GameObject> m_topBg;
    zel::Ref<zel::GameObject> m_downBg;
    zel::Ref<zel::GameObject> m_trapRoot;
    std::vector<zel::Ref<zel::GameObject>> m_tunnels;  // preview segments, in creation order
    int32_t m_tunnelStartZ = -20;                      // local z of the next preview segment
    zel::Ref<zel::GameObject> m_ballObjRoot;
    zel::Ref<zel::GameObject> m_ballObj;  // the preview ball shown, or null
    int32_t m_ballInd = 0;                // ball number of m_ballObj; 0 = none yet
    zel::Ref<zel::GameObject> m_ballRunEf;
    zel::Ref<zel::GameObject> m_missonView;
    zel::Ref<zel::GameObject> m_shopView;
    zel::Ref<zel::GameObject> m_sysSetView;
    zel::Ref<zel::GameObject> m_recordsView;
    // The dialog layer ("SecPage"): a dialog open on it takes the back key
    // before the pages do.
    zel::Ref<zel::GameObject> m_secPage;

    // 1 = reopen the level select when the menu next starts. Lives for the
    // whole process, across scene loads.
    static inline int32_t m_showPage = 0;

    void on_enable() override;
    void start() override;
    void update() override;
    void late_update() override;
    void on_disable() override;

    // Bound to the menu's buttons.
    void clickStartGame();
    void clickMisson();
    void clickShop();
    void clickSysSet();
    void clickRecords();

    // Called by the shop when it closes, so the preview shows the choice at once.
    void changeTunnel(int ind);
    void flushTunnel();
    void changeBallObj(int ind);

    // The back key, once for a frame in which it is held (pressed: it went
    // down in this frame): closes what is on top (a dialog, the help, a
    // page), or hands it to the host activity.
    void onBackKey(bool pressed);

    // A page, the help or a dialog is over the menu.
    [[nodiscard]] bool covered() const;

private:
    // Shows or hides the menu's own face: the title, the prompt, the finger
    // and the bars.
    void showFront(bool on);
    void addTunnel(int tp);
    void setRunEfColor(int ballInd);
    zel::Sequence m_fingerSeq;
    bool m_backTaken = false;  // a dialog or the help took the back key's current press
};
