/*
 * Overrides the shared start so that without a delay doEf is not called.
 */
#include "run/motion/Roata1Animation.h"

void Roata1Animation::start() {
    if (m_delay > 0) invoke("doEf", m_delay, [this] { doEf(); });
}

void Roata1Animation::doEf() {}
