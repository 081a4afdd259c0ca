// Points, directions and lines in the plan: the pure routines every command computes with. Free
// functions without state; they never talk to the host.
//
// Angles are radians, counter-clockwise from +x. Work is in the plan (x, y); z is carried along
// where a result is built from an input point. Out arguments a routine does not reach keep the
// caller's value.
//
// Non-finite input (NaN, infinity) never crashes or reads out of range; what each routine then
// returns is said below. Most comparisons are written so that NaN makes the test fail.
#pragma once

#include "geom/Records.h"

namespace orvik {

// Tolerances shared by the routines and their callers.
inline constexpr Real kAxisSnap = 1e-5L;       // direction snapped to an axis; point on segment
inline constexpr Real kParallel = 1e-12L;      // determinant of parallel lines; segment parameter floor
inline constexpr double kSameVertex = 0.001;   // two ends are one vertex (drawing units)

// ---- Points and directions ----

// Plan distance. NaN when a coordinate is NaN; infinity when one is infinite.
Real Distance2D(const TAcadPoint& a, const TAcadPoint& b);

// Midpoint of A and B, z included.
TAcadPoint MidPoint(const TAcadPoint& a, const TAcadPoint& b);

// Direction from A to B in [0, 2π). A coordinate difference below 1e-5 (absolute, not an angle)
// snaps to the exact axis angle; x is tested first, so coincident points give 3π/2.
// NaN when the direction is undefined by NaN or by two infinite differences.
Real LineAngle(const TAcadPoint& a, const TAcadPoint& b);

// Point at distance d from base in direction angle (negative d: opposite side); z = base.z.
// The four axis angles (exactly the doubles LineAngle's axis results become) move along one
// coordinate only, so the other stays bit-exact. NaN in, NaN out.
TAcadPoint PolarPoint(const TAcadPoint& base, double distance, double angle);

// Both coordinate differences strictly below tol: a square, not a circle. False on NaN.
bool SamePoint(const TAcadPoint& p, const TAcadPoint& q, double tol);

// |AB| − |PA| − |PB| strictly within 1e-5: a thin ellipse, reaching slightly beyond the ends.
// False on NaN or infinity.
bool PointOnSegment(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b);

// Angle A–V–B in [0, π], from the difference of the two (snapped) directions. NaN on NaN input.
double VertexAngle(const TAcadPoint& a, const TAcadPoint& v, const TAcadPoint& b);

// ---- Lines ----

// Meeting point of the lines P1P2 and P3P4. False, X untouched, when they are parallel
// (|determinant| ≤ 1e-12, which includes a zero-length segment) or the point is not finite.
// With segmentsOnly the point must lie within both segments with parameters in [1e-12, 1]: a
// meeting exactly at a segment's first point is outside, at its second point inside.
// X.z = P1.z.
bool IntersectLines(const TAcadPoint& p1, const TAcadPoint& p2, const TAcadPoint& p3,
                    const TAcadPoint& p4, bool segmentsOnly, TAcadPoint& x);

// Foot F of the perpendicular from P onto line AB (direction snapped as in LineAngle). False, F
// untouched, when A and B coincide or the foot is not finite; otherwise F is written and the
// result is true, or with onSegment whether F passes PointOnSegment(F, A, B).
bool PerpendicularFoot(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b, bool onSegment,
                       TAcadPoint& f);

}  // namespace orvik
