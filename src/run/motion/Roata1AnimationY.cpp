/*
 * Loops one relative turn and an optional rest; m_desiner -1 makes the turn -360 degrees.
 */
#include "run/motion/Roata1AnimationY.h"

void Roata1AnimationY::doEf() {
    auto seq = zel::tweens(world()).sequence(this);
    seq.append(step({0, m_desiner * 360.0f, 0}));
    if (m_pause > 0) seq.append_interval(m_pause);
    play(seq);
}
