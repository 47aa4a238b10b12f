/*
 * Bounces an object's scale once, through four tweens in a row.
 */
#include "screens/widgets/PopRewardEff.h"

#include "platform/tween.h"

void PopRewardEff::awake() { transform().set_local_scale({1, 1, 1}); }

void PopRewardEff::start() {
    auto& tw = zel::tweens(world());
    zel::Transform& t = transform();
    // The steps add up to kSeconds: 0.17 + 0.13 + 0.13 + 0.17 = 0.6.
    tw.sequence(this)
        .append(tw.scale(t, {1.35f, 1.35f, 1}, 0.17f))
        .append(tw.scale(t, {0.9f, 0.9f, 1}, 0.13f))
        .append(tw.scale(t, {1.15f, 1.15f, 1}, 0.13f))
        .append(tw.scale(t, {1, 1, 1}, 0.17f));
}

void PopRewardEff::Play(zel::GameObject* obj) {
    if (!obj) return;
    // Ends a pop still running, so that two never drive the same scale.
    for (PopRewardEff* old : obj->get_components<PopRewardEff>()) zel::destroy(old);
    obj->add_component<PopRewardEff>();
}
