/*
 * Turns an image's fill settings into a polygon on the unit square, then into textured triangles
 * in screen pixels. Separately, it keeps a list of enabled images marked as hiding the world, from
 * which the covered framebuffer rows are worked out on request.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

namespace zel {
namespace {

// Where a ray from c (inside or on the unit square) at angle a leaves it.
Vec2 exit_point(Vec2 c, float degrees) {
    // Takes the nearest side the ray meets ahead of it: from (0, 0) at 45 degrees both axes give t
    // = 1.414, so it leaves at (1, 1).
    float a = glm::radians(degrees);
    Vec2 d{std::cos(a), std::sin(a)};
    float best = 1e9f;
    for (int i = 0; i < 2; ++i) {
        // Rounding leaves a tiny component at right angles, such as the cosine of 90 degrees;
        // dividing by it would be meaningless.
        if (std::fabs(d[i]) < 1e-7f) continue;
        float t = ((d[i] > 0 ? 1.0f : 0.0f) - c[i]) / d[i];
        // Skips a side that c already lies on, which would otherwise end the ray at its start.
        if (t > 1e-6f) best = std::min(best, t);
    }
    if (best > 1e8f) return c;
    Vec2 p = c + d * best;
    return glm::clamp(p, Vec2(0), Vec2(1));
}

// A fan about c sweeping `sweep` degrees (negative turns clockwise) from `start`.
std::vector<Vec2> radial(Vec2 c, float start, float sweep) {
    // The corners passed must join the outline, or a straight edge would cut them off. From the
    // centre, start -90 and sweep -90 give (0.5, 0.5), (0.5, 0), (0, 0), (0, 0.5).
    std::vector<Vec2> poly{c, exit_point(c, start)};
    struct Passed {
        float along;
        Vec2 corner;
    };
    std::vector<Passed> corners;
    const float span = std::fabs(sweep);
    for (Vec2 k : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
        Vec2 d = k - c;
        if (glm::length(d) < 1e-6f) continue;
        float angle = glm::degrees(std::atan2(d.y, d.x));
        // Degrees travelled from the start in the sweep's direction; adding 720 keeps fmod's
        // result from going negative.
        float along = std::fmod((sweep >= 0 ? angle - start : start - angle) + 720.0f, 360.0f);
        // Corners at either end of the sweep are left out because the exit points already supply
        // them.
        if (along > 1e-3f && along < span - 1e-3f) corners.push_back({along, k});
    }
    std::sort(corners.begin(), corners.end(), [](const Passed& a, const Passed& b) { return a.along < b.along; });
    for (auto& k : corners) poly.push_back(k.corner);
    poly.push_back(exit_point(c, start + sweep));
    return poly;
}

}  // namespace

bool Image::load_sprite(const std::string& path) {
    auto s = Resources::load<Sprite>(path);
    if (!s) {
        log::warning("Image '" + game_object()->name() + "': no sprite at '" + path + "'");
        return false;
    }
    sprite_ = std::move(s);
    return true;
}

namespace {
// One list serves all worlds, so readers must filter by world. The pointers do not own their
// images.
std::vector<Image*>& world_hiders() {
    static std::vector<Image*> list;
    return list;
}
}  // namespace

// While the image is inactive only the wish is stored, and on_enable lists it later. listed_
// mirrors membership and prevents duplicates.
void Image::set_hides_world(bool on) {
    hides_world_ = on;
    if (on && !listed_ && is_active_and_enabled()) {
        world_hiders().push_back(this);
        listed_ = true;
    } else if (!on && listed_) {
        std::erase(world_hiders(), this);
        listed_ = false;
    }
}

void Image::on_enable() {
    if (hides_world_ && !listed_) {
        world_hiders().push_back(this);
        listed_ = true;
    }
}

void Image::on_disable() {
    if (listed_) std::erase(world_hiders(), this);
    listed_ = false;
}

int Image::world_rows_hidden(const World& w, int fb_w, int fb_h) {
    float rows = 0;
    for (const Image* im : world_hiders()) {
        if (&im->world() != &w || !im->is_active_and_enabled() || im->sprite_ || im->type != ImageType::Simple)
            continue;
        const Canvas* canvas = im->canvas();
        if (!canvas || canvas->root()->renders_in_camera_space() || im->draw_color().a < 1) continue;
        const RectTransform* rt = im->rect_transform();
        if (!rt || std::fabs(rt->screen_rotation()) > 1e-3f) continue;
        const Vec2 screen = canvas->screen_size();
        if (screen.x <= 0 || screen.y <= 0) continue;
        // Layout pixels may differ from framebuffer pixels: a band 50 high on a 720-high screen
        // covers 100 rows of a 1440-high framebuffer.
        const Vec2 scale{static_cast<float>(fb_w) / screen.x, static_cast<float>(fb_h) / screen.y};
        const Rect r = rt->screen_rect();
        const float x0 = r.x * scale.x, x1 = (r.x + r.width) * scale.x, y0 = r.y * scale.y;
        if (x0 > 0.01f || x1 < static_cast<float>(fb_w) - 0.01f || y0 > 0.01f) continue;
        // Each accepted band starts at the bottom edge, so the tallest one counts, not their sum.
        rows = std::max(rows, (r.y + r.height) * scale.y);
    }
    // Rounds down so a partly covered row is still rendered.
    return std::clamp(static_cast<int>(std::floor(rows)), 0, fb_h);
}

void Image::set_fill_amount(float amount) {
    if (std::isnan(amount)) return;
    fill_amount_ = clamp01(amount);
}

void Image::set_native_size() {
    if (!sprite_) return;
    RectTransform* rt = rect_transform();
    rt->anchor_max = rt->anchor_min;
    rt->size_delta = sprite_->size();
}

std::vector<Vec2> Image::visible_polygon() const {
    if (type == ImageType::Simple || fill_amount_ >= 1.0f)
        return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float f = fill_amount_;
    if (f <= 0) return {};
    const bool cw = fill_clockwise;
    switch (fill_method) {
        case FillMethod::Horizontal: {
            // A quarter fill from the right spans 0.75 to 1.
            float lo = fill_origin == fill_origin::kRight ? 1 - f : 0, hi = lo + f;
            return {{lo, 0}, {hi, 0}, {hi, 1}, {lo, 1}};
        }
        case FillMethod::Vertical: {
            float lo = fill_origin == fill_origin::kTop ? 1 - f : 0, hi = lo + f;
            return {{0, lo}, {1, lo}, {1, hi}, {0, hi}};
        }
        case FillMethod::Radial90: {
            static const Vec2 corner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float inward[4] = {45, -45, -135, 135};
            int o = std::clamp(fill_origin, 0, 3);
            // The inward diagonal turned 45 degrees gives the edge to start from. Origin 0,
            // clockwise, half full: start 90, sweep -45, giving the triangle (0, 0), (0, 1), (1,
            // 1).
            float start = inward[o] + (cw ? 45.0f : -45.0f);
            return radial(corner[o], start, (cw ? -90.0f : 90.0f) * f);
        }
        case FillMethod::Radial180: {
            static const Vec2 middle[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float inward[4] = {90, 0, -90, 180};
            int o = std::clamp(fill_origin, 0, 3);
            // Starts along the edge itself: origin 0, clockwise, half full goes from 180 to 90
            // degrees and covers the left half.
            float start = inward[o] + (cw ? 90.0f : -90.0f);
            return radial(middle[o], start, (cw ? -180.0f : 180.0f) * f);
        }
        case FillMethod::Radial360: {
            static const float from[4] = {-90, 0, 90, 180};
            int o = std::clamp(fill_origin, 0, 3);
            return radial({0.5f, 0.5f}, from[o], (cw ? -360.0f : 360.0f) * f);
        }
    }
    return {};
}

UiGeometry Image::geometry() const {
    UiGeometry g;
    std::vector<Vec2> poly = visible_polygon();
    if (poly.size() < 3) return g;
    RectTransform* rt = rect_transform();
    Affine2 to_screen = rt->local_to_screen();
    Rect r = rt->rect();
    Rect uv = sprite_ ? sprite_->uv_rect() : Rect(0, 0, 1, 1);
    for (Vec2 f : poly) {
        // One fraction picks both the position and the texture point, so a partial fill uncovers
        // the sprite instead of squeezing it.
        Vec2 local = r.min() + f * r.size();
        g.vertices.push_back({to_screen.apply(local), uv.min() + f * uv.size()});
    }
    // A fan from the first point, so a quad gives 0, 1, 2 and 0, 2, 3. Radial fills put their
    // centre first, which keeps the fan correct past 180 degrees, where the outline is no longer
    // convex.
    for (uint32_t i = 1; i + 1 < poly.size(); ++i) g.indices.insert(g.indices.end(), {0u, i, i + 1});
    return g;
}

}  // namespace zel
