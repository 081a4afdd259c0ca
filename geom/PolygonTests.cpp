// Point-in-polygon and segment-crosses-polygon tests used when a region is split.
#include <algorithm>
#include <cstddef>

#include "geom/AcadCtrl2016.h"

namespace orvik {

namespace {

// The usable vertex count: never more than the span holds, never negative.
std::size_t UsedCount(std::span<const TAcadPoint> polygon, int count) {
    return count <= 0 ? 0 : std::min(polygon.size(), static_cast<std::size_t>(count));
}

}  // namespace

bool PointInPolygon(const TAcadPoint& p, std::span<const TAcadPoint> polygon, int count,
                    double rayLength) {
    const std::size_t n = UsedCount(polygon, count);
    TAcadPoint rayEnd = p;
    rayEnd.y += rayLength;
    double crossings = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TAcadPoint& from = polygon[i];
        const TAcadPoint& to = polygon[(i + 1) % n];
        TAcadPoint x;
        if (!IntersectLines(p, rayEnd, from, to, true, x)) continue;
        // Through a vertex: each of the two edges there adds a half.
        const bool nearEnd = Distance2D(x, from) < kSameVertex || Distance2D(x, to) < kSameVertex;
        crossings += nearEnd ? 0.5 : 1.0;
    }
    const auto rounded = static_cast<unsigned long long>(crossings + 0.5);
    return rounded % 2 == 1;
}

bool SegmentCrossesPolygon(const TAcadPoint& a, const TAcadPoint& b, std::span<const TAcadPoint> polygon,
                           int count) {
    const std::size_t n = UsedCount(polygon, count);
    for (std::size_t i = 0; i < n; ++i) {
        TAcadPoint x;
        if (IntersectLines(a, b, polygon[i], polygon[(i + 1) % n], true, x) &&
            Distance2D(a, x) > kSameVertex && Distance2D(b, x) > kSameVertex)
            return true;
    }
    return false;
}

}  // namespace orvik
