#pragma once
// Clips the particles below an interface element to the element's
// rectangle: at start it writes the rectangle, in the canvas named
// "Canvas"'s units / 100 (the world units of a camera canvas at 100 units a
// unit), to "_MinX", "_MinY", "_MaxX", "_MaxY" of the shared material of
// every particle system below it; the backend's particle shader discards
// what falls outside (render/scene_pass.h). A particle system without a
// material gets one of its own first. Screens narrower than 3:2 shrink the
// world the same way the canvas does, by 1.5 / aspect.
#include "platform/object.h"

class MyMask : public zel::Component {
public:
    // The rectangle written, for whoever wants to read it back.
    float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;

    void awake() override;
    void start() override;
};
