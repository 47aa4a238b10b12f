/*
 * Repaints the dots on a page change, so the former one is reset too; closing without a parent
 * does nothing.
 */
#include "screens/settings/HelpView.h"

#include "platform/object.h"

void HelpView::onChangePage(int index) {
    for (size_t i = 0; i < m_Point.size(); ++i)
        if (zel::Image* dot = m_Point[i].get())
            dot->load_sprite(static_cast<int>(i) == index ? kDotCurrent : kDotOther);
}

void HelpView::ClickBack() {
    if (zel::GameObject* page = game_object()->parent_object()) zel::destroy(page);
}
