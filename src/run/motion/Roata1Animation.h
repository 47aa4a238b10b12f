#pragma once
// The still member of the rotator family: content places it where an
// obstacle is meant to stay put. It schedules its routine when delayed, and
// the routine moves nothing.
#include "run/motion/RotatorBase.h"

class Roata1Animation : public RotatorBase {
public:
    void start() override;
    void doEf() override;
};
