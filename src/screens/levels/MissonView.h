#pragma once
// The level select, a page of the main menu: two tabs of level buttons
// (levels 1 to 50, and levels 1 to 20 counted against the second pass
// table), built from "Prefab/Shop/missonItem", with the count of won
// levels. Every level can be played at any time.
//
// The scene builder sets the references; any of them may be null, and the
// part it names is then skipped.
#include <cstdint>

#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class MissonView : public zel::Component {
public:
    static constexpr int32_t kLevelCount = 50;
    static constexpr int32_t kSecondTabCount = 20;

    zel::Ref<zel::GameObject> m_shopItemBg;  // the grid container
    zel::Ref<zel::Image> m_topBtnA, m_topBtnB;
    zel::Ref<zel::Image> m_topBtnTxtA, m_topBtnTxtB;
    zel::Ref<zel::Text> m_jinduTxt;
    zel::Ref<zel::Slider> m_jindu;  // progress (jindu) bar
    int32_t m_showPage = 0;  // the tab shown; 0 = none yet

    void start() override;
    // The main camera draws only the interface while the page is up (until
    // its close starts).
    void on_enable() override;
    void on_disable() override;

    // Shows tab ind (1 or 2); the tab already shown stays as it is.
    void loadGride(int ind);
    // Leaves the page; the menu will not reopen it when it next starts.
    void clickBack();

private:
    void setTab(int tab, bool shown);
};
