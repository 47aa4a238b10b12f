#pragma once
// The frame rate over the last half second of real time, shown as
// "FPS:60.00" by the immediate-mode label at the top left of the screen
// while the component is enabled.
#include <string>

#include "platform/object.h"
#include "platform/world.h"

class ShowFPS : public zel::Component {
public:
    float Update_Interval = 0.5f;
    double m_lastInterval = 0;
    int m_frames = 0;
    float m_fps = 0;

    void start() override;
    void update() override;

    // The label's text now.
    [[nodiscard]] std::string Label() const;

    // The frame-rate counter that survives scene switches (the object
    // "FpsCounter"): made and shown on the first call, then hidden and shown
    // again by turns. Returns whether it shows now.
    static bool Toggle(zel::World& w);
};
