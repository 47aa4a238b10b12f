#pragma once
// The spinning obstacle: a full turn about the local z axis, towards negative
// angles, every m_duration seconds, one turn straight after the other
// (m_pause is not read).
#include "run/motion/RotatorBase.h"

class Roata1AnimationZ2 : public RotatorBase {
public:
    void doEf() override;
};
