#pragma once
// Contract (for the panels that carry it): the click sound of a control.
// Pointer down plays "button" once per press (nothing while sound is off, as
// AudioManager decides); a press held past `delay` seconds of game time logs
// "长按" once. AddBtnPressComponent puts one on every button and toggle of a
// panel; a template may also place it by hand. Needs a UiSystem in the world
// for the pointer events.
#include "screens/widgets/ButtonPress.h"

class OnButtonAudio : public ButtonPress {
public:
    void on_pointer_down(const zel::PointerEventData&) override;
};
