#pragma once
// The fields and the start-up shared by the looping rotators of obstacles
// and previews (Roata1Animation, Roata1AnimationY, Roata1AnimationZ1,
// Roata1AnimationZ2). Each member builds its own sequence in doEf().
#include <cstdint>

#include "platform/object.h"
#include "platform/tween.h"
#include "platform/tween_ease.h"

class RotatorBase : public zel::Component {
public:
    float m_duration = 1;                   // seconds per rotation step
    float m_pause = 0;                      // rest at the end of each cycle (not read by Z2)
    zel::Ease m_Ease = zel::Ease::Linear;   // of each step and of the cycle as a whole
    int32_t m_desiner = 1;                  // sign: direction; size: angle factor
    float m_delay = 0;                      // seconds before the motion begins

    // Starts the motion now, or schedules it by name after m_delay.
    void start() override;
    // The motion routine: builds the sequence and plays it without end.
    virtual void doEf() = 0;

    // The running sequence; invalid before the motion has begun.
    [[nodiscard]] const zel::Sequence& sequence() const { return m_seq; }

protected:
    // One step turning the object by euler degrees about its own axes.
    zel::Tween step(const zel::Vec3& euler);
    // Loops seq without end, eased as a whole, linked to this component.
    void play(zel::Sequence seq);

    zel::Sequence m_seq;
};
