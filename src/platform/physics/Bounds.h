#pragma once
// An axis-aligned box in world space: what colliders report as their extent.
#include <iterator>

#include "platform/core/Math.h"

namespace platform {

struct Bounds {
    Vector3 min{0};
    Vector3 max{0};

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    Vector3 extents() const { return (max - min) * 0.5f; }
    bool Contains(const Vector3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    // The smallest box holding every point (an empty box at `fallback` for none).
    template <class Points>
    static Bounds Around(const Points& points, const Vector3& fallback = Vector3{0}) {
        auto it = std::begin(points);
        if (it == std::end(points)) return {fallback, fallback};
        Bounds b{*it, *it};
        for (; it != std::end(points); ++it) {
            b.min = glm::min(b.min, *it);
            b.max = glm::max(b.max, *it);
        }
        return b;
    }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
};

}  // namespace platform
