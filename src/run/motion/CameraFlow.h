#pragma once
// Follows a target's position at the distance it had when this started,
// never its rotation: a camera following the rig does not turn with the drag.
#include "platform/math.h"
#include "platform/object.h"

class CameraFlow : public zel::Component {
public:
    zel::Ref<zel::GameObject> target;  // set in the scene
    zel::Vec3 offset{0, 0, 0};         // target minus own position, taken at start
    bool m_isRun = true;               // kept for the scenes; the follower does not read it

    void start() override;
    // After every frame's movement, so a target moved in any update is followed
    // within the same frame.
    void late_update() override;
};
