// Point-in-polygon and segment-crosses-polygon predicates used when a region is split.
#include <algorithm>
#include <cstddef>

#include "geom/PlaneGeometry.h"
#include "geom/PointInPolygon.h"

namespace orvik {

namespace {

// The usable vertex count: never more than the span holds, never negative.
std::size_t UsedCount(std::span<const TAcadPoint> polygon, int count) {
    return count <= 0 ? 0 : std::min(polygon.size(), static_cast<std::size_t>(count));
}

}  // namespace

double RayCrossingWeight(const TAcadPoint& p, const TAcadPoint& rayEnd, const TAcadPoint& from,
                         const TAcadPoint& to) {
    TAcadPoint x;
    if (!IntersectLines(p, rayEnd, from, to, true, x)) return 0;
    // Through a vertex: each of the two edges there adds a half.
    const bool nearEnd = Distance2D(x, from) < kSameVertex || Distance2D(x, to) < kSameVertex;
    return nearEnd ? 0.5 : 1.0;
}

bool EdgeCrossesSegment(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& from,
                        const TAcadPoint& to) {
    TAcadPoint x;
    return IntersectLines(a, b, from, to, true, x) && Distance2D(a, x) > kSameVertex &&
           Distance2D(b, x) > kSameVertex;
}

bool PointInPolygon(const TAcadPoint& p, std::span<const TAcadPoint> polygon, int count,
                    double rayLength) {
    const std::size_t n = UsedCount(polygon, count);
    TAcadPoint rayEnd = p;
    rayEnd.y += rayLength;
    double crossings = 0;
    for (std::size_t i = 0; i < n; ++i) crossings += RayCrossingWeight(p, rayEnd, polygon[i], polygon[(i + 1) % n]);
    const auto rounded = static_cast<unsigned long long>(crossings + 0.5);
    return rounded % 2 == 1;
}

bool SegmentCrossesPolygon(const TAcadPoint& a, const TAcadPoint& b, std::span<const TAcadPoint> polygon,
                           int count) {
    const std::size_t n = UsedCount(polygon, count);
    for (std::size_t i = 0; i < n; ++i) {
        if (EdgeCrossesSegment(a, b, polygon[i], polygon[(i + 1) % n])) return true;
    }
    return false;
}

}  // namespace orvik
