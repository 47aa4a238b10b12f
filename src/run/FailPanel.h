#pragma once
// What the run screen asks of the fail panel its scene is built with. The
// panel's component implements it; the run screen finds it on the panel
// object it holds, so the run does not depend on the screens above it.
#include "platform/object.h"

class FailPanel : public zel::Component {
public:
    // Fills the panel for the run just lost; the panel object is already shown.
    virtual void show() = 0;
};
