/*
 * Starts a rotator's motion and gives the derived classes their eased step and endless loop.
 */
#include "run/motion/RotatorBase.h"

#include "platform/world.h"

void RotatorBase::start() {
    // A zero or negative delay runs doEf within start itself.
    if (m_delay > 0)
        invoke("doEf", m_delay, [this] { doEf(); });
    else
        doEf();
}

zel::Tween RotatorBase::step(const zel::Vec3& euler) {
    return zel::tweens(world()).rotate_local_by(transform(), euler, m_duration).ease(m_Ease);
}

void RotatorBase::play(zel::Sequence seq) {
    seq.ease(m_Ease).loops(-1).link(this);
    m_seq = seq;
}
