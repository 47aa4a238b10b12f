#pragma once
// Contract (for the panels that carry it): the press feedback of a button.
// Pointer down shrinks the control to 0.92 (keeping a mirrored control
// mirrored) and triggers "COMMON_CLOSEBUTTON_CLICK" on the event bus when the
// object is named exactly "close", else "COMMON_BUTTON_CLICK", with the
// control's GameObject* as the argument. Pointer up restores full size
// (z = 1); leaving the control ends the press but keeps the size until the
// release. A press held past `delay` logs "长按" once. Needs a UiSystem.
#include "screens/widgets/ButtonPress.h"

class OnButtonPressed : public ButtonPress {
public:
    void on_pointer_down(const zel::PointerEventData&) override;
    void on_pointer_up(const zel::PointerEventData&) override;

private:
    // The current x and y signs applied to size, z as given.
    void scaleKeepingSigns(float size, float z);
};
