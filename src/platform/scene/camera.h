#pragma once
// Cameras and lights. A camera looks along its transform's forward (+z) with
// its up (+y), left-handed: world +x shows on the right of the screen.
// Screen points are pixels with the origin at the bottom left.
#include <cstdint>
#include <vector>

#include "platform/object.h"
#include "platform/scene/layers.h"
#include "platform/rect.h"

namespace zel {

class World;

enum class ClearFlags : uint8_t { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    Color background_color = Color::rgb255(49, 77, 121);
    ClearFlags clear_flags = ClearFlags::SolidColor;
    uint32_t culling_mask = kAllLayers;
    float field_of_view = 60;  // vertical, degrees
    // The narrowest shape whose horizontal view the camera keeps: on a
    // screen narrower than this (a portrait phone) the vertical view widens
    // so the sides stay in sight. 0 keeps the vertical view whatever the
    // shape.
    float min_view_aspect = 0;
    float near_clip = 0.3f;
    float far_clip = 1000;
    // The camera's own fog, world units from the eye: a scene that wants the
    // distance to melt sooner (or later) than the renderer's look says. An
    // end of 0 keeps the look's range.
    float fog_start = 0;
    float fog_end = 0;
    // Cameras draw in rising depth; a higher one draws over a lower one.
    float depth = 0;
    bool orthographic = false;
    float orthographic_size = 5;  // half the view's height in world units
    // The part of the screen it draws into, as fractions of the screen.
    Rect viewport{0, 0, 1, 1};

    bool renders_layer(int layer) const { return (culling_mask & layer_bit(layer)) != 0; }

    Mat4 view_matrix() const;
    Mat4 projection_matrix(float aspect) const;
    // The vertical field of view, in degrees, on a screen of that aspect.
    float vertical_fov(float aspect) const;
    // The aspect of its viewport on a screen of that size.
    float aspect(Vec2 screen_size) const;
    // x, y in screen pixels; z the distance in front of the camera (negative
    // behind it, where x and y mean nothing).
    Vec3 world_to_screen_point(const Vec3& world, Vec2 screen_size) const;
    // The inverse: a screen pixel at distance z in front of the camera.
    Vec3 screen_to_world_point(const Vec3& screen, Vec2 screen_size) const;

    // The first enabled camera tagged "MainCamera" in the current world, or
    // null when there is none.
    static Camera* main();
    // The enabled cameras of a world, in drawing order (rising depth).
    static std::vector<Camera*> all(const World& w);

    void on_enable() override;
    void on_disable() override;
};

enum class LightType : uint8_t { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;  // point lights only

    // A directional light shines along its transform's forward.
    Vec3 direction() const { return transform().forward(); }

    // The enabled lights of a world, in the order they were enabled.
    static std::vector<Light*> all(const World& w);
    // The light that falls everywhere, added to every lit surface.
    static Color ambient;

    void on_enable() override;
    void on_disable() override;
};

}  // namespace zel
