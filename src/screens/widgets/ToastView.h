#pragma once
// A short word to the player ("Copied") in a pill, for a second and a half
// of real time; a second word replaces the first. It stands over the control
// it answers, else below or beside it, else low (or high) in the middle of
// the screen: the first of those places that covers no other shown button
// (the fail panel's revive above the share button). It lives on its own
// surviving canvas over the scenes' (below the save notice) and catches no
// pointer.
#include <string>

#include "platform/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "engine/text/Texts.h"

class ToastView : public zel::Component {
public:
    static constexpr int kSortingOrder = 30050;
    static constexpr double kShowSeconds = 1.5;  // real seconds

    // Shows text, making the toast's object on first use; null when no world
    // is current.
    static ToastView* Show(::text::T words, const zel::RectTransform* near = nullptr);

    void awake() override;
    void late_update() override;

    // The parts, for tests; null until awake ran.
    [[nodiscard]] zel::GameObject* pill() const { return m_pill.get(); }
    [[nodiscard]] zel::Text* text() const { return m_text.get(); }

private:
    void show(::text::T words, const zel::RectTransform* near);
    void place(const zel::RectTransform* near);

    zel::Ref<zel::GameObject> m_pill;
    zel::Ref<zel::Text> m_text;
    double m_hideAt = -1;
};
