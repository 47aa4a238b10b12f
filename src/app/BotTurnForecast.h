#pragma once
// How far a trap part will have turned about the tube's axis a few frames
// from now, worked out from the rotators the game puts above it: the
// one-time turn a segment's reveal adds to its trap root
// (Roata1AnimationZ_a), and the swinging and spinning movers
// (Roata1AnimationZ1, Roata1AnimationZ2). Their tweens run on game time and
// advance once per frame after the physics steps, so the physics steps of
// frame j from now see the tweens as they stand after j - 1 more frames.
//
// A rotator that has been added but not started yet (the reveal adds it
// during a frame; it starts at the beginning of the next) is forecast to
// start then; once its sequence runs, its own elapsed time is used.
#include <vector>

#include "platform/object.h"

class Roata1AnimationZ_a;
class RotatorBase;

namespace bot {

class TurnForecast {
public:
    // The rotators on part and on its ancestors below stop (stop excluded).
    void attach(const zel::GameObject* part, const zel::GameObject* stop);

    // Once per bot step, before forecasting: notes which rotators have
    // started or finished since the last step. True when one did, since
    // forecasts made before no longer hold.
    bool observe();

    // Degrees the part will have turned, relative to now, as the physics
    // steps of the frame `frame` ahead see it (frame 1 is the next frame).
    [[nodiscard]] float turn_at(int frame, float dt) const;
    // A rotator is running or about to: the part does not stand still.
    [[nodiscard]] bool moving() const;
    [[nodiscard]] bool empty() const { return once_.empty() && loops_.empty(); }

private:
    struct Once {
        zel::Ref<Roata1AnimationZ_a> rot;
        enum class State { Pending, Running, Done } state = State::Pending;
    };
    struct Loop {
        zel::Ref<RotatorBase> rot;
        bool spin = false;  // Z2; otherwise the Z1 swing
    };
    static float once_angle(const Roata1AnimationZ_a& r, double t);
    static float loop_angle(const RotatorBase& r, bool spin, double t);

    std::vector<Once> once_;
    std::vector<Loop> loops_;
};

}  // namespace bot
