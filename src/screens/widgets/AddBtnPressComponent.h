#pragma once
// Contract (for the panels that carry it): put one on the root of a panel.
// Every frame each button and toggle among the panel's active objects (the
// root included) that has no OnButtonAudio gets one, so every control of the
// panel plays "button" on pointer down, also controls shown later (from the
// frame they become active).
#include "platform/object.h"

class AddBtnPressComponent : public zel::Component {
public:
    void update() override;

private:
    uint64_t seen_revision_ = ~uint64_t{0};
};
