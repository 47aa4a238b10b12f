#pragma once
// A full turn about the local y axis per step, resting m_pause after each:
// the shop's ball preview spins with it, and content uses it for spinning
// decorations.
#include "run/motion/RotatorBase.h"

class Roata1AnimationY : public RotatorBase {
public:
    void doEf() override;
};
