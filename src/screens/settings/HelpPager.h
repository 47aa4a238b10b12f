#pragma once
// Turns the help pages: one page shown at a time, by the previous and next
// buttons, the Left and Right keys (a controller's d-pad) or a swipe across
// the page. Each turn reports the page to the help view, which moves
// its dot.
#include <vector>

#include "platform/object.h"
#include "platform/ui/events.h"
#include "platform/ui/selectable.h"
#include "screens/settings/HelpView.h"

class HelpPager : public zel::Component, public zel::BeginDragHandler, public zel::DragHandler,
                  public zel::EndDragHandler, public zel::ArrowKeyHandler {
public:
    // A swipe wider than this, in screen pixels, turns the page.
    static constexpr float kSwipe = 60;

    std::vector<zel::Ref<zel::GameObject>> m_pages;
    zel::Ref<HelpView> m_help;
    zel::Ref<zel::Button> m_prev, m_next;

    void start() override;

    // Clamped to the pages there are.
    void ShowPage(int index);
    void Next() { ShowPage(m_index + 1); }
    void Prev() { ShowPage(m_index - 1); }
    [[nodiscard]] int Index() const { return m_index; }

    void on_begin_drag(const zel::PointerEventData& e) override;
    void on_drag(const zel::PointerEventData&) override {}
    void on_end_drag(const zel::PointerEventData& e) override;
    // Left and Right turn the pages, rather than move the focus frame.
    bool on_arrow_key(zel::Vec2 direction) override;

private:
    int m_index = 0;
    float m_dragFrom = 0;
};
