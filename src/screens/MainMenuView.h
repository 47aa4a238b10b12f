#pragma once
#include "platform/object.h"

// The main menu screen. The game manager comes into being when the menu is
// shown, and the profile is saved whenever the menu is switched off.
//
// Of the menu's start only the profile and sound steps are here so far: the
// random skin picks are cleared so this visit draws afresh, and the sound
// switch follows the profile. The preview, bars, hint and pages are not built.
class MainMenuView : public zel::Component {
public:
    void on_enable() override;
    void start() override;
    void on_disable() override;
};
