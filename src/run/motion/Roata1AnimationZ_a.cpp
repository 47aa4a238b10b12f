/*
 * Builds a sequence of one or two relative turns, at once or after m_delay, and keeps its handle
 * in m_seq.
 */
#include "run/motion/Roata1AnimationZ_a.h"

#include "platform/world.h"

void Roata1AnimationZ_a::start() {
    if (m_delay > 0)
        invoke("doEf", m_delay, [this] { doEf(); });
    else
        doEf();
}

void Roata1AnimationZ_a::doEf() {
    auto& tw = zel::tweens(world());
    auto turn = [&](int32_t degrees) {
        return tw.rotate_local_by(transform(), {0, 0, static_cast<float>(m_desiner * degrees)}, m_duration)
            .ease(m_Ease);
    };
    auto seq = tw.sequence(this);
    seq.append(turn(m_rVal));
    // The second turn starts from where the first ended: 30 followed by -30 returns to the
    // starting angle.
    if (m_rrVal != 0) seq.append(turn(m_rrVal));
    m_seq = seq;
}
