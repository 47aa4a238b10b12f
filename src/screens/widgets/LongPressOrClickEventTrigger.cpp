/*
 * Times a press from pointer down and lets update() fire the long press; releasing or leaving the
 * control stops the timing.
 */
#include "screens/widgets/LongPressOrClickEventTrigger.h"

#include "screens/widgets/ButtonPress.h"

void LongPressOrClickEventTrigger::on_pointer_down(const zel::PointerEventData&) {
    timePressStarted = ButtonGameTime();
    isPointerDown = true;
    longPressTriggered = false;
}

void LongPressOrClickEventTrigger::on_pointer_up(const zel::PointerEventData&) { isPointerDown = false; }

void LongPressOrClickEventTrigger::on_pointer_exit(const zel::PointerEventData&) { isPointerDown = false; }

void LongPressOrClickEventTrigger::on_pointer_click(const zel::PointerEventData&) {
    // longPressTriggered outlasts the release and is reset by the next pointer down, so the click
    // that ends a long press is swallowed here.
    if (!longPressTriggered) onClick.invoke();
}

void LongPressOrClickEventTrigger::update() {
    if (!isPointerDown || longPressTriggered) return;
    if (ButtonGameTime() - timePressStarted <= durationThreshold) return;
    longPressTriggered = true;
    onLongPress.invoke();
}
