#pragma once
// Keeps every object below it (itself included, hidden ones too) on the
// layer named m_layer, every frame, so that effects added under it at run
// time land where the cameras expect them. An unknown name changes nothing
// and is logged once.
#include <string>

#include "platform/object.h"
#include "platform/scene/camera.h"

class UpdateLayer : public zel::Component {
public:
    std::string m_layer = "Default";
    zel::Ref<zel::Camera> m_mainCamera;

    void update() override;

private:
    std::string m_warnedFor;
};

// Every frame, the particle systems' objects below it (not itself) sit at
// the local position (0, 0, -200) with the local scale (5, 5, 5): the
// placement of particles inside an interface panel.
class UpdatePartical : public zel::Component {
public:
    void update() override;
};
