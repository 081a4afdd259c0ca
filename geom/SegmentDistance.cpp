/*
 * Measures point-to-segment distance by projecting the point onto the segment's line and clamping
 * to the segment's ends.
 */
#include "geom/SegmentDistance.h"

#include <algorithm>
#include <cmath>

namespace orvik {

double NearestSegmentFraction(const PlaneXY& p, const PlaneXY& a, const PlaneXY& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // Example: a=(0,0), b=(2,0), p=(3,1) gives 6/4 = 1.5, clamped to 1.
    return length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
}

double DistanceToSegment(const PlaneXY& p, const PlaneXY& a, const PlaneXY& b) {
    const double t = NearestSegmentFraction(p, a, b);
    return std::hypot(p.x - (a.x + t * (b.x - a.x)), p.y - (a.y + t * (b.y - a.y)));
}

}  // namespace orvik
