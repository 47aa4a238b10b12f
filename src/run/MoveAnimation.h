#pragma once
// The forward mover of the run's rig (and of the menu's preview rig). It
// moves on fixed steps so that the ball's trigger sweeps see every step of
// its path, whatever the frame rate; its object is drawn between the steps
// (an Interpolation, added with the mover), so the picture moves every frame.
#include <cstdint>

#include "platform/object.h"
#include "platform/tween_ease.h"

namespace zel {
class Rigidbody;
}

class MoveAnimation : public zel::Component {
public:
    bool m_isStart = false;
    // Forward speed in units per second, despite the name; the track builder
    // raises it as the run goes on.
    float m_duration = 10;
    // Kept for the scenes that set them; the mover does not read them.
    zel::Ease m_Ease = zel::Ease::Linear;
    int32_t m_desiner = 1;
    float m_delay = 0;
    zel::Ref<zel::Rigidbody> m_rigid;

    void awake() override;
    void fixed_update() override;
};
