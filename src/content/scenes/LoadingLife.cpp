#include "content/scenes/LoadingLife.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"
#include "engine/text/LocalizedText.h"

namespace {

// Where a ring of phase f (0 far, 1 past the player) sits: its size grows
// as it nears, as rings of a tube do, and it fades in from the far end and
// out as it passes.
struct RingPose {
    float size;
    float alpha;
};

RingPose ringAt(float f) {
    const float size = 40.0f * std::exp(f * 3.4f);
    const float alpha = std::min(1.0f, f * 4) * (1 - std::clamp((f - 0.75f) * 4, 0.0f, 1.0f));
    return {size, alpha};
}

}  // namespace

size_t LoadingLife::TipAt(float t) {
    return static_cast<size_t>(std::max(0.0f, t) / kTipSeconds) % kTips.size();
}

float LoadingLife::TipAlpha(float t) {
    const float into = std::fmod(std::max(0.0f, t), kTipSeconds);
    return std::clamp(std::min(into, kTipSeconds - into) / kTipFade, 0.0f, 1.0f);
}

void LoadingLife::update() {
    m_time += zel::time().delta_time;
    for (size_t i = 0; i < rings.size(); ++i) {
        zel::Image* ring = rings[i].get();
        if (!ring) continue;
        const float f = std::fmod(m_time / kRingSeconds + static_cast<float>(i) / kRings, 1.0f);
        const RingPose pose = ringAt(f);
        ring->rect_transform()->size_delta = {pose.size, pose.size};
        ring->set_color(ring->get_color().with_alpha(0.5f * pose.alpha));
    }
    if (zel::Image* b = ball.get()) {
        // Steered this way and that, rolling over the tube's floor.
        const float sway = std::sin(m_time * 1.7f) * 0.9f;
        b->rect_transform()->set_anchored_position(kTubeCentre + zel::Vec2(std::sin(sway), -std::cos(sway)) * kBallPath);
        b->transform().set_local_euler_angles({0, 0, -glm::degrees(sway)});
    }
    if (zel::Text* t = tip.get()) {
        const text::T line = kTips[TipAt(m_time)];
        if (t->text() != text::Get(line)) text::Localize(t, line);
        t->set_color(t->get_color().with_alpha(TipAlpha(m_time)));
    }
}
