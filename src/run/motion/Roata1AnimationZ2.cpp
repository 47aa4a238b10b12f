/*
 * Loops a single relative turn; m_desiner 2 makes each step -720 degrees.
 */
#include "run/motion/Roata1AnimationZ2.h"

void Roata1AnimationZ2::doEf() {
    auto seq = zel::tweens(world()).sequence(this);
    seq.append(step({0, 0, m_desiner * -360.0f}));
    play(seq);
}
