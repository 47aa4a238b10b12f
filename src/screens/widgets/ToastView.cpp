#include "screens/widgets/ToastView.h"

#include <algorithm>
#include <optional>

#include "engine/util/OverlayCanvas.h"
#include "platform/log.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"
#include "engine/text/LocalizedText.h"

namespace {

constexpr const char* kObjectName = "Toast";
const zel::Color kBack = zel::Color::rgb255(20, 24, 40, 230);
const zel::Color kInk = zel::Color::rgb255(255, 255, 255);
constexpr zel::Vec2 kPillSize{200, 56};
constexpr float kGap = 10;

zel::Ref<ToastView>& current() {
    static zel::Ref<ToastView> view;
    return view;
}

}  // namespace

ToastView* ToastView::Show(::text::T words, const zel::RectTransform* near) {
    ToastView* view = current().get();
    if (!view) {
        if (!zel::World::current()) {
            zel::log::error("ToastView: no world to show '" + ::text::Get(words) + "' in");
            return nullptr;
        }
        view = CreateSurvivingOverlay<ToastView>(kObjectName);
        current().reset(view);
    }
    view->show(words, near);
    return view;
}

void ToastView::awake() {
    SetUpOverlayCanvas(*game_object(), kSortingOrder);

    auto* pill = zel::GameObject::create("ToastPill", &transform());
    pill->add_component<zel::RectTransform>()->size_delta = {kPillSize.x, kPillSize.y};
    auto* back = pill->add_component<zel::Image>();
    back->set_color(kBack);
    back->raycast_target = false;

    auto* label = zel::GameObject::create("ToastText", &pill->transform());
    label->add_component<zel::RectTransform>()->stretch_to_parent();
    auto* text = label->add_component<zel::Text>();
    text->font_size = 28;
    text->font_style = zel::FontStyle::Bold;
    text->alignment = zel::TextAnchor::MiddleCenter;
    text->set_color(kInk);
    text->raycast_target = false;

    m_pill.reset(pill);
    m_text.reset(text);
    pill->set_active(false);
}

void ToastView::place(const zel::RectTransform* near) {
    zel::GameObject* pill = m_pill.get();
    auto* root = game_object()->get_component<zel::RectTransform>();
    if (!pill || !root) return;
    auto* rt = pill->get_component<zel::RectTransform>();
    std::optional<zel::Vec2> above, below;
    if (near) {
        const zel::Rect r = near->screen_rect();
        above = root->screen_to_local({r.center().x, r.max().y});
        below = root->screen_to_local({r.center().x, r.min().y});
    }
    const zel::Vec2 half = root->size() / 2.0f;
    rt->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (above && above->y + kGap + kPillSize.y <= half.y) {
        rt->pivot = {0.5f, 0};
        rt->set_anchored_position({above->x, above->y + kGap});
    } else if (below && below->y - kGap - kPillSize.y >= -half.y) {
        rt->pivot = {0.5f, 1};
        rt->set_anchored_position({below->x, below->y - kGap});
    } else {
        // Above the bottom band, where a banner may sit.
        rt->pivot = {0.5f, 0.5f};
        rt->set_anchored_position({0, -0.3f * root->size().y});
    }
    // Kept whole on the screen.
    const zel::Vec2 at = rt->anchored_position();
    const float room = std::max(0.0f, half.x - kPillSize.x / 2);
    rt->set_anchored_position({std::clamp(at.x, -room, room), at.y});
}

void ToastView::show(::text::T words, const zel::RectTransform* near) {
    place(near);
    ::text::Localize(m_text.get(), words);
    if (zel::GameObject* p = m_pill.get()) p->set_active(true);
    m_hideAt = world().clock().unscaled_time + kShowSeconds;
}

void ToastView::late_update() {
    if (m_hideAt < 0 || world().clock().unscaled_time < m_hideAt) return;
    m_hideAt = -1;
    if (zel::GameObject* p = m_pill.get()) p->set_active(false);
}
