#pragma once
#include "platform/object.h"

// The main menu screen. The game manager comes into being when the menu is
// shown, and the profile is saved whenever the menu is switched off.
class MainMenuView : public zel::Component {
public:
    void on_enable() override;
    void on_disable() override;
};
