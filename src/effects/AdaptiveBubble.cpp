#include "effects/AdaptiveBubble.h"

#include "platform/ui/rect_transform.h"

void AdaptiveBubble::awake() { zel::ensure_rect_transform(game_object()); }

void AdaptiveBubble::update() {
    zel::Text* label = m_Content.get();
    if (!label) return;
    // The height the text takes at its width, whatever its own box is.
    const float h = label->preferred_height();
    if (h <= kTallText) return;
    auto* rt = game_object()->get_component<zel::RectTransform>();
    rt->set_size_with_current_anchors(zel::Axis::Horizontal, 440);
    rt->set_size_with_current_anchors(zel::Axis::Vertical, h + 50);
}
