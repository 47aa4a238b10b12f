#include "screens/widgets/ToastView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/util/OverlayCanvas.h"
#include "platform/log.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

namespace {

constexpr const char* kObjectName = "Toast";
const zel::Color kBack = zel::Color::rgb255(20, 24, 40, 230);
const zel::Color kInk = zel::Color::rgb255(255, 255, 255);
constexpr zel::Vec2 kPillSize{200, 56};
constexpr float kGap = 10;

// Remembers the toast between calls. When its object is gone this reads null, and Show makes a new
// one.
zel::Ref<ToastView>& current() {
    static zel::Ref<ToastView> view;
    return view;
}

}  // namespace

ToastView* ToastView::Show(const std::string& text, const zel::RectTransform* near) {
    ToastView* view = current().get();
    if (!view) {
        if (!zel::World::current()) {
            zel::log::error("ToastView: no world to show '" + text + "' in");
            return nullptr;
        }
        view = CreateSurvivingOverlay<ToastView>(kObjectName);
        current().reset(view);
    }
    view->show(text, near);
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

namespace {

// The shown buttons of the world, as rectangles in the toast canvas's
// units: the places a toast must not hide.
std::vector<zel::Rect> buttonsToKeepClear(const zel::World& w, const zel::RectTransform& root) {
    std::vector<zel::Rect> out;
    auto toLocal = [&](const zel::Rect& r) -> std::optional<zel::Rect> {
        const auto a = root.screen_to_local(r.min()), b = root.screen_to_local(r.max());
        if (!a || !b) return std::nullopt;
        return zel::Rect{std::min(a->x, b->x), std::min(a->y, b->y), std::abs(b->x - a->x), std::abs(b->y - a->y)};
    };
    std::vector<zel::GameObject*> stack;
    for (zel::GameObject* r : w.roots()) stack.push_back(r);
    while (!stack.empty()) {
        zel::GameObject* g = stack.back();
        stack.pop_back();
        if (!g->active_in_hierarchy()) continue;
        auto* rt = g->get_component<zel::RectTransform>();
        if (auto* b = g->get_component<zel::Button>(); b && b->is_active_and_enabled() && rt)
            if (auto r = toLocal(rt->screen_rect())) out.push_back(*r);
        for (auto& c : g->children()) stack.push_back(c.get());
    }
    return out;
}

bool meets(const zel::Rect& a, const zel::Rect& b) {
    constexpr float kTouch = 0.5f;  // sharing an edge is not covering
    return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width && a.y + kTouch < b.y + b.height &&
           b.y + kTouch < a.y + a.height;
}

}  // namespace

void ToastView::place(const zel::RectTransform* near) {
    zel::GameObject* pill = m_pill.get();
    auto* root = game_object()->get_component<zel::RectTransform>();
    if (!pill || !root) return;
    auto* rt = pill->get_component<zel::RectTransform>();
    const zel::Vec2 half = root->size() / 2.0f;
    const zel::Vec2 pillSize = rt->size_delta;  // grown round a long word by show()
    const zel::Vec2 pillHalf = pillSize / 2.0f;

    // Places for the pill's centre, best first: over the control, under it,
    // beside it, then low in the middle of the screen (above the bottom
    // band, where a banner may sit) and high in the middle. The first that
    // lies whole on the screen and covers no button, its own neither, wins;
    // when none does, the low middle.
    std::vector<zel::Vec2> places;
    if (near) {
        const zel::Rect r = near->screen_rect();
        const auto lo = root->screen_to_local(r.min()), hi = root->screen_to_local(r.max());
        if (lo && hi) {
            const zel::Vec2 c = (*lo + *hi) / 2.0f;
            places.push_back({c.x, hi->y + kGap + pillHalf.y});
            places.push_back({c.x, lo->y - kGap - pillHalf.y});
            places.push_back({lo->x - kGap - pillHalf.x, c.y});
            places.push_back({hi->x + kGap + pillHalf.x, c.y});
        }
    }
    const zel::Vec2 lowMiddle{0, -0.3f * root->size().y};
    places.push_back(lowMiddle);
    places.push_back({0, 0.3f * root->size().y});

    const std::vector<zel::Rect> keepClear = buttonsToKeepClear(world(), *root);
    zel::Vec2 chosen = lowMiddle;
    for (zel::Vec2 at : places) {
        // Kept whole on the screen across; a place off it up or down is out.
        at.x = std::clamp(at.x, -std::max(0.0f, half.x - pillHalf.x), std::max(0.0f, half.x - pillHalf.x));
        if (at.y + pillHalf.y > half.y || at.y - pillHalf.y < -half.y) continue;
        const zel::Rect box{at.x - pillHalf.x, at.y - pillHalf.y, pillSize.x, pillSize.y};
        if (std::none_of(keepClear.begin(), keepClear.end(), [&](const zel::Rect& b) { return meets(box, b); })) {
            chosen = at;
            break;
        }
    }
    rt->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->pivot = {0.5f, 0.5f};
    rt->set_anchored_position(chosen);
}

void ToastView::show(const std::string& text, const zel::RectTransform* near) {
    // The pill grows round a longer word ("Video skipped: no reward").
    if (zel::Text* t = m_text.get()) {
        t->set_text(text);
        if (zel::GameObject* p = m_pill.get())
            p->get_component<zel::RectTransform>()->size_delta.x =
                std::max(kPillSize.x, zel::Text::measure(text, t->font_size) * 1.1f + 40.0f);
    }
    place(near);
    if (zel::GameObject* p = m_pill.get()) p->set_active(true);
    m_hideAt = world().clock().unscaled_time + kShowSeconds;
}

void ToastView::late_update() {
    if (m_hideAt < 0 || world().clock().unscaled_time < m_hideAt) return;
    m_hideAt = -1;
    if (zel::GameObject* p = m_pill.get()) p->set_active(false);
}
