#pragma once
#include "platform/object.h"

// Starts the process-wide services on the first scene.
class AppInit : public zel::Component {
public:
    bool m_isLoad = false;

    void start() override;
    void update() override;
    // Hooks the loading scene schedules; nothing is pooled or logged in yet.
    void LoadPool() {}
    void ToLogin() {}
};
