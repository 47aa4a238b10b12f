/*
 * Swings by four relative turns that add up to zero, so the angle runs 50, 0, -50, 0 with
 * m_desiner 1.
 */
#include "run/motion/Roata1AnimationZ1.h"

void Roata1AnimationZ1::doEf() {
    const zel::Vec3 v{0, 0, m_desiner * kSwingDegrees};
    auto seq = zel::tweens(world()).sequence(this);
    seq.append(step(v)).append(step(-v)).append(step(-v)).append(step(v));
    if (m_pause > 0) seq.append_interval(m_pause);
    play(seq);
}
