#pragma once
// The paged help: marks the page shown with its dot, and closes by taking
// its whole page (this component's parent object) away, with the page close
// of every other page when its template carries one (a SecPageClose on the
// page). The page is made afresh from its template each time the player
// asks for it.
#include <vector>

#include "engine/base/ViewBase.h"
#include "platform/ui/image.h"

class HelpView : public ViewBase<HelpView> {
public:
    static constexpr const char* kDotCurrent = "Texture/UI/Help/point_2";
    static constexpr const char* kDotOther = "Texture/UI/Help/point_1";

    std::vector<zel::Ref<zel::Image>> m_Point;  // one dot per page, in page order

    // The paged view reports the page it now shows; an index outside the
    // dots marks none as current.
    void onChangePage(int index);
    // Closes the page: shrinking away when it has its close, else at once.
    void ClickBack();
    // Takes the page away at once (the page it was opened from is gone).
    void Dismiss();
    // Closing and about to go: no longer what the back key closes.
    [[nodiscard]] bool Closing() const { return m_closing; }

private:
    bool m_closing = false;
};
