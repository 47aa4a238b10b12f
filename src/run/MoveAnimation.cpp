#include "run/MoveAnimation.h"

#include "platform/interpolation.h"
#include "platform/time.h"

void MoveAnimation::awake() {
    if (!game_object()->get_component<zel::Interpolation>()) game_object()->add_component<zel::Interpolation>();
}

void MoveAnimation::fixed_update() {
    if (!m_isStart) return;
    // Along the rig's own z: the steering turns the rig about that axis only,
    // so the direction of travel never changes.
    transform().translate({0, 0, m_duration * zel::time().delta_time}, zel::Space::Self);
}
