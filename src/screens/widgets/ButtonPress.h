#pragma once
// What the press components of a button share: the pointer handlers, the
// press they track, and the "长按" log of a press held past `delay` seconds of
// game time, logged once. Pointer down is each component's own; it starts the
// press with beginPress(). Needs a UiSystem in the world for the events.
#include "platform/object.h"
#include "platform/ui/events.h"

// Game time in seconds, as the press components store it.
float ButtonGameTime();

class ButtonPress : public zel::Component,
                    public zel::PointerDownHandler,
                    public zel::PointerUpHandler,
                    public zel::PointerExitHandler {
public:
    float delay = 0.2f;
    bool isDown = false;
    float lastIsDownTime = 0;

    void on_pointer_up(const zel::PointerEventData&) override { isDown = false; }
    void on_pointer_exit(const zel::PointerEventData&) override { isDown = false; }
    void update() override;

protected:
    void beginPress();
};
