/*
 * Keeps one help page active, with the buttons, the help view and the slide in step with it. Arrow
 * keys, swipes, Next and Prev all end in ShowPage, which clamps the index, so they may ask for one
 * page too far at either end.
 */
#include "screens/settings/HelpPager.h"

#include <algorithm>

#include "platform/tween.h"
#include "platform/world.h"

void HelpPager::start() { ShowPage(0); }

bool HelpPager::on_arrow_key(zel::Vec2 direction) {
    if (direction.x == 0) return false;
    ShowPage(m_index + (direction.x > 0 ? 1 : -1));
    return true;
}

void HelpPager::ShowPage(int index) {
    if (m_pages.empty()) return;
    const int last = static_cast<int>(m_pages.size()) - 1;
    index = std::clamp(index, 0, last);
    // The old index gives the side of the slide; when it equals the new one, as at start, nothing
    // slides.
    const int from = m_index;
    m_index = index;
    for (int i = 0; i <= last; ++i)
        if (zel::GameObject* page = m_pages[static_cast<size_t>(i)].get()) page->set_active(i == index);
    if (zel::Button* b = m_prev.get()) b->set_interactable(index > 0);
    if (zel::Button* b = m_next.get()) b->set_interactable(index < last);
    if (HelpView* help = m_help.get()) help->onChangePage(index);
    if (zel::GameObject* page = m_pages[static_cast<size_t>(index)].get(); page && index != from) {
        // The new page slides a little into place from the side it came from.
        auto& tw = zel::tweens(world());
        // Ends a slide still running on this page, which would otherwise pull at the same x.
        tw.kill(page);
        zel::Vec3 at = page->transform().local_position();
        at.x = index > from ? 80.0f : -80.0f;
        page->transform().set_local_position(at);
        tw.move_local_x(page->transform(), 0, 0.2f).ease(zel::Ease::OutQuad);
    }
}

void HelpPager::on_begin_drag(const zel::PointerEventData& e) { m_dragFrom = e.press_position.x; }

void HelpPager::on_end_drag(const zel::PointerEventData& e) {
    const float dx = e.position.x - m_dragFrom;
    // Pressed at x 300 and released at 220, dx is -80 and the next page comes; exactly 60 either
    // way turns nothing.
    if (dx < -kSwipe) Next();
    if (dx > kSwipe) Prev();
}
