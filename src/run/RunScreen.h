#pragma once
// What the game manager asks of the run screen. The run screen component
// implements it and registers itself with GameManager when it starts.
#include "platform/object.h"

class RunScreen : public zel::Component {
public:
    // Invincibility for the given seconds (the ball blinks meanwhile).
    virtual void wudi(float seconds) = 0;
    // The revive: the ball shows again at the crash and runs on.
    virtual void reStartGame() = 0;
    // Stops the ball and shows the loss, or schedules the way home on a win.
    virtual void endGame(bool isWin) = 0;
    virtual void flushScore() = 0;
    virtual void flushPoint() = 0;
    // A new trap colour for the next endless chunk.
    virtual void randColor() = 0;
    // A gem was taken at this world point (before flushScore counts it):
    // what the player sees of it. Nothing by default.
    virtual void gemTaken(const zel::Vec3& /*at*/) {}
};
