#pragma once
// Shakes an interface graphic through its material: Shake() gives `graphic`
// the shake material and, frame by frame for the length of `curve` (1 s by
// default), sets "_ShakeStrength" = curve(time) x intensity and
// "_ProgressRate" = time / length on it; the frame after the time runs out
// the graphic goes back to the default material. The shader is the
// backend's ui_shader::kShake. Shaking again restarts the shake.
//
// Without a material_Noice set, the component makes its own at creation.
// Switched off or destroyed mid-shake, it puts the graphic back at once
// rather than leave it frozen askew.
#include <memory>
#include <string>

#include "platform/curve.h"
#include "platform/object.h"
#include "platform/scene/material.h"
#include "platform/ui/graphic.h"

class Noise_UI : public zel::Component {
public:
    zel::Ref<zel::Graphic> graphic;
    float intensity = 1;
    zel::AnimationCurve curve{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}};
    std::shared_ptr<zel::Material> material_Noice;
    // Property ids, looked up at creation.
    std::string shakeStrength;
    std::string progressRate;
    float lifeTime = 0;
    float currentTime = 0;

    void awake() override;
    void on_disable() override;
    void Shake();
    [[nodiscard]] bool IsShaking() const { return m_running; }

private:
    zel::Routine ShakeRoutine();
    int m_routine = 0;
    bool m_running = false;
};
