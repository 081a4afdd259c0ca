// The nearest point of a segment to a point, in doubles: the engine's picks and snapping, the
// view's hit tests and the union's hole edges all measure with it.
#pragma once

namespace orvik {

struct PlaneXY {
    double x = 0;
    double y = 0;
};

// Where the nearest point of the segment from a to b lies, as a fraction of the way from a to b
// (0 to 1); 0 for a segment without length.
double NearestSegmentFraction(const PlaneXY& p, const PlaneXY& a, const PlaneXY& b);

// Distance from p to the nearest point of the segment from a to b.
double DistanceToSegment(const PlaneXY& p, const PlaneXY& a, const PlaneXY& b);

}  // namespace orvik
