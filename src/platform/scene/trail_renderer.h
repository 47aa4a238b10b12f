#pragma once
// A trail left behind a moving object: points are recorded from the
// transform's world position after every frame's movement (late update) and
// fade out after `time` game seconds. The backend draws a strip through the
// points to the head, wide and coloured by the age along it.
#include <deque>

#include "platform/scene/renderer.h"

namespace zel {

struct TrailPoint {
    Vec3 position;  // world
    double time;    // game time when recorded
};

class TrailRenderer : public Renderer {
public:
    static constexpr size_t kMaxPoints = 4096;

    float time = 5;  // seconds a point lives
    float start_width = 1;  // at the head
    float end_width = 0;    // at the oldest end
    Color start_color = Color::white();
    Color end_color = Color::white().with_alpha(0);
    // A new point is recorded once the object has moved this far from the last.
    float min_vertex_distance = 0.1f;
    bool emitting = true;

    // Oldest first.
    const std::deque<TrailPoint>& points() const { return points_; }
    void clear() { points_.clear(); }
    // Where the strip ends: the object's position now.
    Vec3 head_position() const { return transform().position(); }

    // t from 0 at the head to 1 at a point `time` seconds old.
    float width_at(float t) const;
    Color color_at(float t) const;
    // The age fraction of a point now.
    float age_fraction(const TrailPoint& p) const;

    Bounds world_bounds() const override;

    void late_update() override;

private:
    std::deque<TrailPoint> points_;
};

}  // namespace zel
