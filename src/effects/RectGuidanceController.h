#pragma once
// A tutorial spotlight: a full-screen mask image whose material (the
// backend's ui_shader::kRectHole) leaves a rectangular hole over a target.
// showGuide() opens the hole as large as the canvas named "Canvas" and it
// shrinks onto the target with a critically damped move of about
// _shrinkTime seconds. With a GuidanceEventPenetrate on the same object,
// presses inside the target pass through the mask to what lies under it.
//
// Coordinates: the corners of interface elements are taken in screen
// pixels (the world space of an overlay canvas) and the hole's "_Center",
// "_SliderX" and "_SliderY" are in the canvas's local units, as the shader
// reads them. The mask's image gets a hole material at creation when it has
// none.
#include <array>
#include <memory>

#include "platform/object.h"
#include "platform/scene/material.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

// Lets presses through where the target image is, and nowhere else.
class GuidanceEventPenetrate : public zel::Component, public zel::RaycastFilter {
public:
    void SetTargetImage(zel::Image* target) { m_target.reset(target); }
    bool is_raycast_location_valid(zel::Vec2 screen) const override;

private:
    zel::Ref<zel::Image> m_target;
};

class RectGuidanceController : public zel::Component {
public:
    zel::Ref<zel::Image> Target;
    std::array<zel::Vec3, 4> _corners{};
    std::array<float, 4> _center{};
    float _targetOffsetX = 0, _targetOffsetY = 0;
    float _currentOffsetX = 0, _currentOffsetY = 0;
    float _shrinkTime = 0.5f;
    float _shrinkVelocityX = 0, _shrinkVelocityY = 0;
    std::shared_ptr<zel::Material> _material;
    zel::Ref<GuidanceEventPenetrate> _eventPenetrate;

    void awake() override;
    void update() override;

    void setGuideTarget(zel::Image* image) { Target.reset(image); }
    // False (logged) without a target or a canvas named "Canvas".
    bool showGuide();

    // A world point's x and y as a screen point, in the canvas rectangle's
    // local units; empty when the canvas cannot take it.
    static std::optional<zel::Vec2> WorldToCanvasPos(const zel::Canvas& canvas, const zel::Vec3& world);
};
