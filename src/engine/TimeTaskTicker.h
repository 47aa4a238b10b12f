#pragma once
#include "platform/object.h"

// Drives TimeTaskManager::Tick once per frame from an object that survives
// scene switches. It never creates the scheduler: with no scheduler (after a
// reset) it does nothing.
class TimeTaskTicker : public zel::Component {
public:
    // A failing task is logged here: the frame loop must not see it.
    void update() override;
};
