#pragma once
// The one-time trap turn that a segment's reveal adds to its trap root: one
// turn about the local z axis, then a second one when m_rrVal is not 0,
// played once. The reveal sets the fields before the component starts.
#include <cstdint>

#include "platform/object.h"
#include "platform/tween.h"
#include "platform/tween_ease.h"

class Roata1AnimationZ_a : public zel::Component {
public:
    float m_duration = 1;                  // seconds per turn
    zel::Ease m_Ease = zel::Ease::Linear;
    int32_t m_desiner = 1;                 // factor on both angles
    int32_t m_rVal = 30;                   // first turn, degrees
    int32_t m_rrVal = 0;                   // second turn, degrees; 0 = none
    float m_delay = 0;                     // seconds before turning

    void start() override;
    void doEf();

    // The running sequence; invalid before it starts and once it has ended.
    [[nodiscard]] const zel::Sequence& sequence() const { return m_seq; }

private:
    zel::Sequence m_seq;
};
