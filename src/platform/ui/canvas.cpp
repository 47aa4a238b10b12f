#include "platform/ui/canvas.h"

#include <cmath>
#include <vector>

#include "platform/world.h"

namespace zel {

namespace {
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() { registry().push_back(this); }

Canvas::~Canvas() { std::erase(registry(), this); }

const std::vector<Canvas*>& Canvas::all() { return registry(); }

void Canvas::awake() { ensure_rect_transform(game_object()); }

Vec2 Canvas::screen_size() const {
    Vec2 s = world().input().screen_size();
    return {std::max(1.0f, s.x), std::max(1.0f, s.y)};
}

float Canvas::scale_factor() const {
    const Canvas* r = root();
    if (r != this) return r->scale_factor();
    if (scale_mode == ScaleMode::ConstantPixelSize)
        return constant_scale_factor > 0 ? constant_scale_factor : 1.0f;
    if (reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1.0f;
    Vec2 screen = screen_size();
    if (screen_match == ScreenMatch::ShortSide) {
        // The reference turned to the screen's shape: the short sides meet,
        // unless the long side would then fall short of the reference's.
        const float ref_short = std::min(reference_resolution.x, reference_resolution.y);
        const float ref_long = std::max(reference_resolution.x, reference_resolution.y);
        return std::min(std::min(screen.x, screen.y) / ref_short, std::max(screen.x, screen.y) / ref_long);
    }
    // Blending in log space keeps a screen twice as wide and half as high at
    // a factor of one when the match is halfway.
    float log_w = std::log2(screen.x / reference_resolution.x);
    float log_h = std::log2(screen.y / reference_resolution.y);
    float m = clamp01(match_width_or_height);
    return std::exp2(log_w + (log_h - log_w) * m);
}

Canvas* Canvas::root() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (GameObject* g = game_object()->parent_object(); g; g = g->parent_object())
        if (auto* c = g->get_component<Canvas>()) top = c;
    return top;
}

const Canvas* Canvas::sorting_canvas() const {
    for (GameObject* g = game_object(); g; g = g->parent_object())
        if (auto* c = g->get_component<Canvas>(); c && (c->override_sorting || c->is_root())) return c;
    return this;
}

bool Canvas::renders_in_camera_space() const {
    const Canvas* r = root();
    if (r->render_mode != RenderMode::ScreenSpaceCamera) return false;
    Camera* cam = r->camera.get();
    return cam && cam->is_active_and_enabled();
}

Mat4 Canvas::plane_to_world() const {
    if (!renders_in_camera_space()) return Mat4(1.0f);
    const Camera& cam = *root()->camera;
    const Vec2 screen = screen_size();
    const float d = clampf(root()->plane_distance, cam.near_clip, cam.far_clip);
    const Vec3 o = cam.screen_to_world_point({0, 0, d}, screen);
    const Vec3 x = cam.screen_to_world_point({1, 0, d}, screen) - o;
    const Vec3 y = cam.screen_to_world_point({0, 1, d}, screen) - o;
    const Vec3 z = cam.transform().forward() * glm::length(y);
    Mat4 m(1.0f);
    m[0] = Vec4(x, 0);
    m[1] = Vec4(y, 0);
    m[2] = Vec4(z, 0);
    m[3] = Vec4(o, 1);
    return m;
}

std::optional<Mat4> camera_space_matrix(const GameObject* go) {
    if (!go) return std::nullopt;
    // The nearest element at or above the object, and the plain transforms below it.
    const GameObject* element = go;
    Mat4 below(1.0f);
    while (element && !element->get_component<RectTransform>()) {
        below = element->transform().local_matrix() * below;
        element = element->parent_object();
    }
    if (!element) return std::nullopt;
    const RectTransform* rt = element->get_component<RectTransform>();
    const Canvas* canvas = rt->canvas();
    if (!canvas || !canvas->renders_in_camera_space()) return std::nullopt;
    const Canvas* root = canvas->root();

    // Depth follows the elements' z positions and scales down from the root,
    // in screen pixel lengths, as x and y do through the layout.
    float z = 0, z_scale = root->scale_factor();
    std::vector<const GameObject*> chain;
    for (const GameObject* g = element; g && g != root->game_object(); g = g->parent_object()) chain.push_back(g);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        z += (*it)->transform().local_position().z * z_scale;
        z_scale *= (*it)->transform().local_scale().z;
        if (auto* r = (*it)->get_component<RectTransform>()) z_scale *= r->fit_scale;
    }
    const Affine2 a = rt->local_to_screen();
    Mat4 layout(1.0f);
    layout[0] = Vec4(a.x_axis, 0, 0);
    layout[1] = Vec4(a.y_axis, 0, 0);
    layout[2] = Vec4(0, 0, z_scale, 0);
    layout[3] = Vec4(a.origin, z, 1);
    return root->plane_to_world() * layout * below;
}

}  // namespace zel
