/*
 * Predicts a part's turn by evaluating the tween formulas of its rotators at a later time. attach
 * fixes the set of rotators, observe notes which one-time turns have started or ended, and turn_at
 * adds up how far each one moves between now and the asked frame. Both turn_at and moving rely on
 * the states left by the last observe, so it has to run first in a step.
 */
#include "app/BotTurnForecast.h"

#include <algorithm>
#include <cmath>

#include "platform/tween_ease.h"
#include "run/motion/Roata1AnimationZ1.h"
#include "run/motion/Roata1AnimationZ2.h"
#include "run/motion/Roata1AnimationZ_a.h"

namespace bot {

void TurnForecast::attach(const zel::GameObject* part, const zel::GameObject* stop) {
    once_.clear();
    loops_.clear();
    for (const zel::GameObject* o = part; o && o != stop; o = o->parent_object()) {
        for (auto* r : o->get_components<Roata1AnimationZ_a>()) once_.push_back({zel::Ref<Roata1AnimationZ_a>(r)});
        for (auto* r : o->get_components<Roata1AnimationZ2>()) loops_.push_back({zel::Ref<RotatorBase>(r), true});
        for (auto* r : o->get_components<Roata1AnimationZ1>()) loops_.push_back({zel::Ref<RotatorBase>(r), false});
    }
}

bool TurnForecast::observe() {
    bool changed = false;
    for (Once& o : once_) {
        const Roata1AnimationZ_a* r = o.rot.get();
        Once::State next = o.state;
        // A lost rotator is tested first because the later branches read through r. A Pending
        // entry whose sequence is not valid yet matches no branch and stays Pending.
        if (!r)
            next = Once::State::Done;
        else if (r->sequence().valid())
            next = Once::State::Running;
        else if (o.state == Once::State::Running)
            next = Once::State::Done;
        changed |= next != o.state;
        o.state = next;
    }
    return changed;
}

bool TurnForecast::moving() const {
    for (const Once& o : once_)
        if (o.state != Once::State::Done) return true;
    for (const Loop& l : loops_)
        if (const RotatorBase* r = l.rot.get(); r && r->sequence().valid()) return true;
    return false;
}

float TurnForecast::once_angle(const Roata1AnimationZ_a& r, double t) {
    if (t <= 0) return 0;
    const float d = std::max(r.m_duration, 1e-4f);
    const float first = static_cast<float>(r.m_desiner * r.m_rVal);
    const float second = static_cast<float>(r.m_desiner * r.m_rrVal);
    // The second turn fills the d seconds after the first. With d = 0.5 and t = 0.75 the first is
    // past its end and the second half way, so the sum counts on zel::ease holding its end values
    // outside 0 to 1.
    float a = first * zel::ease(r.m_Ease, static_cast<float>(t / d));
    if (r.m_rrVal != 0) a += second * zel::ease(r.m_Ease, static_cast<float>((t - d) / d));
    return a;
}

float TurnForecast::loop_angle(const RotatorBase& r, bool spin, double t) {
    const zel::Sequence& seq = r.sequence();
    const float d = std::max(r.m_duration, 1e-4f);
    const float k = static_cast<float>(r.m_desiner);
    const double cycle = spin ? d : 4.0 * d + std::max(0.0f, r.m_pause);
    if (cycle <= 0 || !seq.valid()) return 0;
    double phase = std::fmod(std::max(0.0, t), cycle);
    // The whole loop is eased first, then each step within it.
    const double at = zel::ease(r.m_Ease, static_cast<float>(phase / cycle)) * cycle;
    auto step = [&](int i) { return zel::ease(r.m_Ease, static_cast<float>((at - i * d) / d)); };
    if (spin) return -360.0f * k * step(0);
    const float swing = Roata1AnimationZ1::kSwingDegrees * k;
    // Out, back, out the other way and back: with linear easing and d = 1, at = 1.5 gives 1 - 0.5,
    // half the swing, and at = 3.5 gives 1 - 1 - 1 + 0.5, minus half. Past 4 * d the steps cancel
    // to 0 for the pause.
    return swing * (step(0) - step(1) - step(2) + step(3));
}

float TurnForecast::turn_at(int frame, float dt) const {
    float total = 0;
    for (const Once& o : once_) {
        const Roata1AnimationZ_a* r = o.rot.get();
        if (!r || o.state == Once::State::Done) continue;
        if (o.state == Once::State::Running) {
            const double now = r->sequence().elapsed();
            // Frame 1 adds nothing, as its physics steps run before the tween advances again.
            total += once_angle(*r, now + (frame - 1) * static_cast<double>(dt)) - once_angle(*r, now);
        } else {
            // Starts at the beginning of the next frame and first moves in
            // the frame after; a delay holds it back further.
            total += once_angle(*r, (frame - 2) * static_cast<double>(dt) - r->m_delay);
        }
    }
    for (const Loop& l : loops_) {
        const RotatorBase* r = l.rot.get();
        if (!r || !r->sequence().valid()) continue;
        const double now = r->sequence().elapsed();
        total += loop_angle(*r, l.spin, now + (frame - 1) * static_cast<double>(dt)) - loop_angle(*r, l.spin, now);
    }
    return total;
}

}  // namespace bot
