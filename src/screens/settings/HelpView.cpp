/*
 * Swaps the dots' sprites as pages turn and takes the help's page away, with the shrinking close
 * or at once; both ways set m_closing, which turns later back clicks into nothing.
 */
#include "screens/settings/HelpView.h"

#include "platform/object.h"
#include "screens/widgets/SecPageClose.h"

void HelpView::onChangePage(int index) {
    for (size_t i = 0; i < m_Point.size(); ++i)
        if (zel::Image* dot = m_Point[i].get())
            dot->load_sprite(static_cast<int>(i) == index ? kDotCurrent : kDotOther);
}

void HelpView::ClickBack() {
    if (m_closing) return;
    zel::GameObject* page = game_object()->parent_object();
    if (!page) return;
    // Set only once a page was found.
    m_closing = true;
    if (auto* close = page->get_component_in_children<SecPageClose>()) {
        close->onClick();  // which takes the page away when it has shrunk
        return;
    }
    zel::destroy(page);
}

void HelpView::Dismiss() {
    m_closing = true;
    if (zel::GameObject* page = game_object()->parent_object()) zel::destroy(page);
}
