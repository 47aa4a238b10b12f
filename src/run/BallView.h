#pragma once
// The ball's trigger handler: turns a contact with a tagged volume of the
// track into a call of the game manager. It runs the same way when a volume
// enters the ball's, on every step one stays inside it and when one leaves,
// so a trap still bites if invincibility ends while the ball is inside it.
#include <cstdint>
#include <functional>

#include "platform/object.h"

namespace zel {
class Collider;
}

class BallView : public zel::Component {
public:
    void on_trigger_enter(zel::Collider& other) override { onColl(other); }
    void on_trigger_stay(zel::Collider& other) override { onColl(other); }
    void on_trigger_exit(zel::Collider& other) override { onColl(other); }

    void onColl(zel::Collider& other);

    static constexpr int64_t kDeviceVibrationMs = 400;

    // The device's standard (long) vibration of a crash: what the host
    // installs, else one pulse of kDeviceVibrationMs through the host activity.
    static void SetDeviceVibration(std::function<void()> vibrate);
    static void DeviceVibrate();

private:
    bool m_isTrigger = false;
};
