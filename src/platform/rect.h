#pragma once
// An axis-aligned rectangle: x, y is the lower-left corner. Interface rects
// are in screen pixels with the origin at the bottom left, as pointer input.
#include <algorithm>

#include "platform/math.h"

namespace zel {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect from_min_max(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    Vec2 size() const { return {width, height}; }
    // Edges included, so a point on the border of two touching rects is in both.
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool overlaps(const Rect& o) const {
        return x <= o.x + o.width && o.x <= x + width && y <= o.y + o.height && o.y <= y + height;
    }
    // The common part; zero-sized (at the nearest edge) when they do not meet.
    Rect intersect(const Rect& o) const {
        Vec2 lo = glm::max(min(), o.min()), hi = glm::min(max(), o.max());
        hi = glm::max(hi, lo);
        return from_min_max(lo, hi);
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace zel
