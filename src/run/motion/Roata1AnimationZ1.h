#pragma once
// The swinging obstacle: out to +50 degrees about the local z axis, back,
// out to -50, back, then a rest of m_pause; one cycle lasts
// 4 * m_duration + m_pause seconds. m_desiner scales the swing and its sign
// picks the side it starts to.
#include "run/motion/RotatorBase.h"

class Roata1AnimationZ1 : public RotatorBase {
public:
    static constexpr float kSwingDegrees = 50;
    void doEf() override;
};
