#pragma once
#include "platform/object.h"

// Marks its object to survive scene switches.
class DontDestroyOnSwitch : public zel::Component {
public:
    void awake() override { game_object()->dont_destroy_on_load(); }
};
