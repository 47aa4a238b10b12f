/*
 * Builds left-handed view and projection matrices from a camera's transform and lens settings, and
 * uses them to map points between world and screen. Screen points carry view-space depth in z,
 * which is what screen_to_world_point() needs to reverse the mapping. Cameras and lights join
 * process-wide lists when enabled and leave them when disabled; lookups filter those lists by
 * world.
 */
#include "platform/scene/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace zel {
namespace {
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> list;
    return list;
}
std::vector<Light*>& lights() {
    static std::vector<Light*> list;
    return list;
}
template <class T>
std::vector<T*> of_world(const std::vector<T*>& list, const World& w) {
    std::vector<T*> out;
    for (T* c : list)
        if (&c->world() == &w) out.push_back(c);
    return out;
}
}  // namespace

Color Light::ambient = Color(0.2f, 0.2f, 0.2f, 1);

Mat4 Camera::view_matrix() const {
    const Transform& t = transform();
    Vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Mat4 Camera::projection_matrix(float aspect_ratio) const {
    if (aspect_ratio <= 0) aspect_ratio = 1;
    if (orthographic) {
        // orthographic_size is half the view's height: 5 at aspect 2 shows 20 by 10 units.
        float h = orthographic_size, w = h * aspect_ratio;
        return glm::orthoLH_NO(-w, w, -h, h, near_clip, far_clip);
    }
    return glm::perspectiveLH_NO(glm::radians(vertical_fov(aspect_ratio)), aspect_ratio, near_clip, far_clip);
}

// Below min_view_aspect the vertical angle widens so that the horizontal extent stays what it is
// at that aspect. With a field of view of 60, a minimum of 1 and an aspect of 0.5, the half-angle
// tangent doubles from 0.577 to 1.155, giving about 98 degrees.
float Camera::vertical_fov(float aspect_ratio) const {
    if (aspect_ratio <= 0 || min_view_aspect <= 0 || aspect_ratio >= min_view_aspect) return field_of_view;
    const float half = std::tan(glm::radians(field_of_view) / 2) * min_view_aspect / aspect_ratio;
    return glm::degrees(2 * std::atan(half));
}

float Camera::aspect(Vec2 screen_size) const {
    float w = screen_size.x * viewport.width, h = screen_size.y * viewport.height;
    return h > 0 ? w / h : 1.0f;
}

Vec3 Camera::world_to_screen_point(const Vec3& world, Vec2 screen) const {
    Vec4 clip = projection_matrix(aspect(screen)) * view_matrix() * Vec4(world, 1.0f);
    Vec3 view = Vec3(view_matrix() * Vec4(world, 1.0f));
    // In perspective, w is the view depth, so a point level with the eye has no projection to
    // divide out.
    if (clip.w == 0) return {0, 0, view.z};
    Vec2 ndc = Vec2(clip) / clip.w;
    Vec2 origin{viewport.x * screen.x, viewport.y * screen.y};
    Vec2 size{viewport.width * screen.x, viewport.height * screen.y};
    Vec2 px = origin + (ndc * 0.5f + 0.5f) * size;
    return {px.x, px.y, view.z};
}

Vec3 Camera::screen_to_world_point(const Vec3& screen, Vec2 screen_size) const {
    Vec2 origin{viewport.x * screen_size.x, viewport.y * screen_size.y};
    Vec2 size{viewport.width * screen_size.x, viewport.height * screen_size.y};
    // The floor on size keeps an empty viewport from dividing by zero.
    Vec2 ndc = (Vec2(screen) - origin) / glm::max(size, Vec2(1e-6f)) * 2.0f - 1.0f;
    Mat4 proj = projection_matrix(aspect(screen_size));
    // The view-space point at depth z on the ray through ndc.
    Vec3 view;
    if (orthographic) {
        view = {ndc.x / proj[0][0], ndc.y / proj[1][1], screen.z};
    } else {
        // Perspective divided x and y by depth, so they are multiplied back; at depth 0 every
        // pixel maps to the eye itself. The orthographic case has no such divide.
        view = {ndc.x * screen.z / proj[0][0], ndc.y * screen.z / proj[1][1], screen.z};
    }
    return Vec3(glm::inverse(view_matrix()) * Vec4(view, 1.0f));
}

Camera* Camera::main() {
    World* w = World::current();
    if (!w) return nullptr;
    // all() sorts by depth, so among several tagged cameras the one with the lowest depth wins.
    for (Camera* c : all(*w))
        if (c->game_object()->tag() == "MainCamera") return c;
    return nullptr;
}

std::vector<Camera*> Camera::all(const World& w) {
    auto out = of_world(cameras(), w);
    // The stable sort leaves cameras of equal depth in the order they were enabled.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::on_enable() { cameras().push_back(this); }
void Camera::on_disable() { std::erase(cameras(), this); }

std::vector<Light*> Light::all(const World& w) { return of_world(lights(), w); }
void Light::on_enable() { lights().push_back(this); }
void Light::on_disable() { std::erase(lights(), this); }

}  // namespace zel
