// A point inside a polygon and a segment across it, edge by edge. A polygon is closed
// implicitly; only the first count vertices are used, and never more than the span holds;
// count ≤ 0 is an empty polygon.
#pragma once

#include <span>

#include "geom/Records.h"

namespace orvik {

// Even–odd test with the ray P → P + (0, rayLength). A crossing within 0.001 of an edge end counts
// one half. P on an edge is no crossing of that edge. Empty polygon or NaN: false.
bool PointInPolygon(const TAcadPoint& p, std::span<const TAcadPoint> polygon, int count,
                    double rayLength);

// True when some edge meets segment AB farther than 0.001 (strict) from both A and B.
bool SegmentCrossesPolygon(const TAcadPoint& a, const TAcadPoint& b, std::span<const TAcadPoint> polygon,
                           int count);

// What one edge From→To adds to PointInPolygon's count for the ray P → rayEnd (0, ½ or 1), and
// whether it is an edge that makes SegmentCrossesPolygon true: the two tests, edge by edge.
double RayCrossingWeight(const TAcadPoint& p, const TAcadPoint& rayEnd, const TAcadPoint& from,
                         const TAcadPoint& to);
bool EdgeCrossesSegment(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& from,
                        const TAcadPoint& to);

}  // namespace orvik
