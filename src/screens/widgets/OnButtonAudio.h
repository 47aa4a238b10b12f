#pragma once
// Contract (for the panels that carry it): the click sound of a control.
// Pointer down plays "button" once per press (nothing while sound is off, as
// AudioManager decides); a press held past `delay` seconds of game time logs
// "长按" once. AddBtnPressComponent puts one on every button and toggle of a
// panel; a template may also place it by hand. Needs a UiSystem in the world
// for the pointer events.
#include "platform/object.h"
#include "platform/ui/events.h"

// The long-press log shared by the press components: once a press has been
// held longer than delay, log "长按" and end the press, so it is logged once.
void TickLongPress(float delay, bool& isDown, float& lastIsDownTime);
// Game time in seconds, as the press components store it.
float ButtonGameTime();

class OnButtonAudio : public zel::Component,
                      public zel::PointerDownHandler,
                      public zel::PointerUpHandler,
                      public zel::PointerExitHandler {
public:
    float delay = 0.2f;
    bool isDown = false;
    float lastIsDownTime = 0;

    void on_pointer_down(const zel::PointerEventData&) override;
    void on_pointer_up(const zel::PointerEventData&) override;
    void on_pointer_exit(const zel::PointerEventData&) override;
    void update() override;
};
