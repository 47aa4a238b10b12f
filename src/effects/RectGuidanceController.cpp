/*
 * Drives the hole in a guide mask and decides which presses the mask catches. showGuide() measures
 * the target and the canvas, sets the centre and the starting size, and leaves the target size in
 * the offset members. update() then eases the current offsets towards those each frame and writes
 * them to the material, so the two methods meet only through these members.
 */
#include "effects/RectGuidanceController.h"

#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

bool GuidanceEventPenetrate::is_raycast_location_valid(zel::Vec2 screen) const {
    const zel::Image* target = m_target.get();
    // The answer is about the mask itself: false inside the target means the mask is not hit
    // there. Without a target the mask catches presses everywhere.
    return !(target && target->rect_transform()->contains_screen_point(screen));
}

void RectGuidanceController::awake() {
    if (auto* image = game_object()->get_component<zel::Image>()) {
        // The image's own material is kept if it has one; without an image _material stays null,
        // and showGuide() and update() give up.
        if (!image->material()) image->set_material(std::make_shared<zel::Material>(zel::ui_shader::kRectHole));
        _material = image->material();
    }
    _eventPenetrate.reset(game_object()->get_component<GuidanceEventPenetrate>());
}

std::optional<zel::Vec2> RectGuidanceController::WorldToCanvasPos(const zel::Canvas& canvas, const zel::Vec3& world) {
    // An overlay canvas has no camera: its world space is the screen's.
    const auto* rt = canvas.game_object()->get_component<zel::RectTransform>();
    if (!rt) return std::nullopt;
    return rt->screen_to_local({world.x, world.y});
}

bool RectGuidanceController::showGuide() {
    zel::Image* target = Target.get();
    if (!target || !_material) {
        zel::log::warning("RectGuidanceController: no target to guide to");
        return false;
    }
    if (GuidanceEventPenetrate* p = _eventPenetrate.get()) p->SetTargetImage(target);
    zel::GameObject* canvasObj = world().find("Canvas");
    const zel::Canvas* canvas = canvasObj ? canvasObj->get_component<zel::Canvas>() : nullptr;
    if (!canvas) {
        zel::log::warning("RectGuidanceController: no canvas named \"Canvas\"");
        return false;
    }
    const auto screen = target->rect_transform()->screen_corners();
    for (size_t i = 0; i < 4; ++i) {
        const auto p = WorldToCanvasPos(*canvas, {screen[i].x, screen[i].y, 0});
        if (!p) return false;
        _corners[i] = {p->x, p->y, 0};
    }
    // Corners 0 and 3 span the width and 0 and 1 the height. The offsets are half sizes measured
    // from the centre, so a 200 by 100 target gives 100 and 50.
    _targetOffsetX = glm::length(_corners[3] - _corners[0]) / 2;
    _targetOffsetY = glm::length(_corners[1] - _corners[0]) / 2;
    const zel::Vec3 centre = _corners[0] + (_corners[2] - _corners[0]) / 2.0f;
    _center = {centre.x, centre.y, 0, 0};
    _material->set_vector("_Center", {centre.x, centre.y, 0, 0});

    const auto canvasScreen = canvas->game_object()->get_component<zel::RectTransform>()->screen_corners();
    for (size_t i = 0; i < 4; ++i) {
        const auto p = WorldToCanvasPos(*canvas, {canvasScreen[i].x, canvasScreen[i].y, 0});
        if (!p) continue;
        const float d = glm::length(*p - zel::Vec2(centre));
        // Even corners feed X and odd ones Y, each keeping the largest distance from the centre.
        // For canvas corners at (±400, ±300) and a centre at (100, 0), both reach about 583. Since
        // the maximum includes the present offset, a hole still wider than that does not jump
        // smaller.
        float& offset = i % 2 == 0 ? _currentOffsetX : _currentOffsetY;
        offset = std::max(offset, d);
    }
    _material->set_float("_SliderX", _currentOffsetX);
    _material->set_float("_SliderY", _currentOffsetY);
    return true;
}

void RectGuidanceController::update() {
    if (!_material) return;
    const float dt = zel::time().delta_time;
    const float x = zel::smooth_damp(_currentOffsetX, _targetOffsetX, _shrinkVelocityX, _shrinkTime, dt);
    // Steps too small to matter are skipped, so the material is left alone once the hole has
    // settled. The velocity member carries the motion from one frame to the next.
    if (std::fabs(x - _currentOffsetX) > std::numeric_limits<float>::epsilon()) {
        _currentOffsetX = x;
        _material->set_float("_SliderX", _currentOffsetX);
    }
    const float y = zel::smooth_damp(_currentOffsetY, _targetOffsetY, _shrinkVelocityY, _shrinkTime, dt);
    if (std::fabs(y - _currentOffsetY) > std::numeric_limits<float>::epsilon()) {
        _currentOffsetY = y;
        _material->set_float("_SliderY", _currentOffsetY);
    }
}
