/*
 * Records the path of a moving object as timed points, drops the old ones, and answers how wide
 * and what colour the trail is at a given age. age_fraction turns a point's age into the t that
 * width_at and color_at take.
 */
#include "platform/scene/trail_renderer.h"

#include "platform/time.h"
#include "platform/world.h"

namespace zel {

float TrailRenderer::width_at(float t) const {
    t = clamp01(t);
    return start_width + (end_width - start_width) * t;
}

Color TrailRenderer::color_at(float t) const { return lerp(start_color, end_color, clamp01(t)); }

float TrailRenderer::age_fraction(const TrailPoint& p) const {
    // A lifetime of 0 would divide by zero, so the point counts as fully aged.
    if (time <= 0) return 1;
    return clamp01(static_cast<float>((zel::time().time - p.time) / time));
}

void TrailRenderer::late_update() {
    // While the world is not watched, points are neither added nor expired.
    if (!world().watched()) return;
    const double now = zel::time().time;
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    if (!emitting) return;
    Vec3 pos = transform().position();
    // Measured from the last recorded point, not the last frame, so slow movement adds up.
    if (points_.empty() || glm::distance(points_.back().position, pos) >= min_vertex_distance) {
        points_.push_back({pos, now});
        if (points_.size() > kMaxPoints) points_.pop_front();
    }
}

Bounds TrailRenderer::world_bounds() const {
    Vec3 head = head_position();
    Bounds b{head, head};
    for (auto& p : points_) b.encapsulate(p.position);
    // Half the wider end covers the strip's breadth around its centre line.
    float r = std::max(start_width, end_width) / 2;
    b.min -= Vec3(r);
    b.max += Vec3(r);
    return b;
}

}  // namespace zel
