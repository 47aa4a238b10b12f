#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/resources.h"

namespace zel {
namespace {

// Where a ray from c (inside or on the unit square) at angle a leaves it.
Vec2 exit_point(Vec2 c, float degrees) {
    float a = glm::radians(degrees);
    Vec2 d{std::cos(a), std::sin(a)};
    float best = 1e9f;
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(d[i]) < 1e-7f) continue;
        float t = ((d[i] > 0 ? 1.0f : 0.0f) - c[i]) / d[i];
        if (t > 1e-6f) best = std::min(best, t);
    }
    if (best > 1e8f) return c;
    Vec2 p = c + d * best;
    return glm::clamp(p, Vec2(0), Vec2(1));
}

// A fan about c sweeping `sweep` degrees (negative turns clockwise) from `start`.
std::vector<Vec2> radial(Vec2 c, float start, float sweep) {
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
        float along = std::fmod((sweep >= 0 ? angle - start : start - angle) + 720.0f, 360.0f);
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
            float start = inward[o] + (cw ? 45.0f : -45.0f);
            return radial(corner[o], start, (cw ? -90.0f : 90.0f) * f);
        }
        case FillMethod::Radial180: {
            static const Vec2 middle[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float inward[4] = {90, 0, -90, 180};
            int o = std::clamp(fill_origin, 0, 3);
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
        Vec2 local = r.min() + f * r.size();
        g.vertices.push_back({to_screen.apply(local), uv.min() + f * uv.size()});
    }
    for (uint32_t i = 1; i + 1 < poly.size(); ++i) g.indices.insert(g.indices.end(), {0u, i, i + 1});
    return g;
}

}  // namespace zel
