#pragma once
// Contract (for the templates that carry it): tells a long press from a click
// on its control. A press held longer than durationThreshold seconds of game
// time runs onLongPress once, while still held; a click that follows a press
// that did not fire onLongPress runs onClick. A long press never also fires
// onClick. The control needs a raycast-target graphic; needs a UiSystem.
#include "platform/object.h"
#include "platform/ui/events.h"

class LongPressOrClickEventTrigger : public zel::Component,
                                     public zel::PointerDownHandler,
                                     public zel::PointerUpHandler,
                                     public zel::PointerExitHandler,
                                     public zel::PointerClickHandler {
public:
    float durationThreshold = 0.5f;
    zel::UiEvent<> onLongPress;
    zel::UiEvent<> onClick;

    bool isPointerDown = false;
    bool longPressTriggered = false;
    float timePressStarted = 0;

    void on_pointer_down(const zel::PointerEventData&) override;
    void on_pointer_up(const zel::PointerEventData&) override;
    void on_pointer_exit(const zel::PointerEventData&) override;
    void on_pointer_click(const zel::PointerEventData&) override;
    void update() override;
};
