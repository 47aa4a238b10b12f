/*
 * Turns rises of a polled points counter into short-lived HUD texts. Each frame update() compares
 * the counter with the last value seen and hands a rise to spawn(), which projects the ball into
 * HUD space and builds a parent object holding a shadow and a label. ScoreShowView is given the
 * label alone, and ShadowFade carries the label's alpha over to the shadow.
 */
#include "content/scenes/PointFloaters.h"

#include <string>

#include "platform/scene/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "screens/widgets/ScoreShowView.h"

namespace {

int32_t currentPoints() { return GameManager::Exists() ? GameManager::Instance().m_gamePoints : 0; }

// A dark copy under the text fades with it, so the gold reads on the pale
// walls as on the dark ones.
class ShadowFade : public zel::Component {
public:
    zel::Ref<zel::Text> source;
    // Runs late so that it copies the alpha left by this frame's updates; a label at alpha 0.5
    // gives a shadow at 0.3.
    void late_update() override {
        if (!world().watched()) return;
        auto* self = game_object()->get_component<zel::Text>();
        if (zel::Text* src = source.get(); self && src) self->set_color({0.05f, 0.05f, 0.1f, 0.6f * src->get_color().a});
    }
};

zel::Text* floatLabel(const char* name, zel::Transform& parent, zel::Vec2 offset, const std::string& text) {
    auto* go = zel::GameObject::create(name, &parent);
    auto* rt = zel::ensure_rect_transform(go);
    rt->stretch_to_parent();
    rt->set_anchored_position(offset);
    auto* label = go->add_component<zel::Text>();
    label->set_text(text);
    label->font_size = PointFloaters::kFontSize;
    label->font_style = zel::FontStyle::Bold;
    label->alignment = zel::TextAnchor::MiddleCenter;
    label->raycast_target = false;
    return label;
}

}  // namespace

// Points already held at the start are not announced.
void PointFloaters::start() { m_last = currentPoints(); }

void PointFloaters::update() {
    const int32_t now = currentPoints();
    // Points gained between two frames share one text: 5 to 7 shows a single "+2".
    if (now > m_last) spawn(now - m_last);
    m_last = now;
}

void PointFloaters::spawn(int32_t points) {
    auto* hud = game_object()->get_component<zel::RectTransform>();
    if (!hud) return;
    zel::Vec2 at{0, -120};
    zel::Camera* cam = zel::Camera::main();
    if (zel::GameObject* b = ball.get(); b && cam) {
        const zel::Vec3 s = cam->world_to_screen_point(b->transform().position(), world().input().screen_size());
        // A ball behind the camera has no usable screen point, so the default position stays.
        if (s.z > 0)
            if (auto local = hud->screen_to_local({s.x, s.y})) at = *local + zel::Vec2(0, kRise);
    }
    // Emptied references go first, so the cap below counts living texts only.
    std::erase_if(m_shown, [](const zel::Ref<zel::GameObject>& r) { return !r; });
    // Stops one below the cap, leaving room for the text added next.
    while (m_shown.size() >= kMaxShown) {
        if (zel::GameObject* old = m_shown.front().get()) zel::destroy(old);
        m_shown.pop_front();
    }
    auto* go = zel::GameObject::create("PointFloat", &transform());
    m_shown.emplace_back(go);
    auto* rt = zel::ensure_rect_transform(go);
    rt->size_delta = {200, 60};
    rt->set_anchored_position(at);
    const std::string text = "+" + std::to_string(points);
    // Created before the label, because later siblings draw on top.
    zel::Text* shadow = floatLabel("Shadow", go->transform(), {2, -3}, text);
    zel::Text* label = floatLabel("Label", go->transform(), {0, 0}, text);
    label->set_color(zel::Color::rgb255(255, 200, 60));
    shadow->game_object()->add_component<ShadowFade>()->source.reset(label);
    go->add_component<ScoreShowView>()->m_Txt = label;
}
