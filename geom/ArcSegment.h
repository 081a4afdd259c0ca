// The circular segment (弓形) between a chord and its arc, the arc given by its bulge as a
// polyline side holds it (the tangent of a quarter of the swept angle).
#pragma once

#include "geom/Records.h"

namespace orvik {

// Signed area of the segment on the chord p→q: positive for a positive bulge, whose arc turns
// counter-clockwise from p to q and so lies right of the chord (outside a counter-clockwise
// outline), negative for a negative one; 0 for a straight side.
double ArcSegmentArea(const TAcadPoint& p, const TAcadPoint& q, double bulge);

// The arc's radius; 0 for a straight side.
double ArcRadius(const TAcadPoint& p, const TAcadPoint& q, double bulge);

}  // namespace orvik
