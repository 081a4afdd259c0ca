// Plane geometry, rounded number texts and triangle recovery: the pure routines every command
// computes with. Free functions without state; they never talk to the host.
//
// Angles are radians, counter-clockwise from +x. Work is in the plan (x, y); z is carried along
// where a result is built from an input point. Out arguments a routine does not reach keep the
// caller's value. No routine reorders a triangle's vertices (side 1 = p1-p2, side 2 = p2-p3,
// side 3 = p3-p1).
//
// Non-finite input (NaN, infinity) never crashes or reads out of range; what each routine then
// returns is said below. Most comparisons are written so that NaN makes the test fail.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "geom/DrawingRecords.h"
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

// ---- Triangles ----

// Third vertex C on base AB with |AC| = sideFromA, |BC| = sideFromB. Returns 2 with C1 left of
// A→B and C2 right of it; otherwise C1, C2 are untouched and the result is 1 when the two sides
// just reach across the base (within 1e-5), else 0. No triangle (0 or 1) also when the squared
// area is at most 1e-5 or any input is NaN or infinite.
int ThirdVertex(const TAcadPoint& a, const TAcadPoint& b, double sideFromA, double sideFromB,
                TAcadPoint& c1, TAcadPoint& c2);

// Number position of a triangle: the meeting point of the bisectors at P1 and P3 (the incentre),
// z = P1.z. A degenerate triangle (parallel bisectors: coincident or collinear vertices, or NaN)
// gives TriangleCentroid instead.
TAcadPoint TriangleIncenter(const TAcadPoint& p1, const TAcadPoint& p2, const TAcadPoint& p3);

// Mean of the three vertices, z included.
TAcadPoint TriangleCentroid(const TAcadPoint& p1, const TAcadPoint& p2, const TAcadPoint& p3);

// Base (the longest side; ties go to side 1, then side 2, then side 3) and height of T.
// baseStart, baseEnd (in the side's own direction) and apex are always written; foot only when
// the base has a length (and the foot is finite). NaN side lengths fall through to side 3.
void FindAltitude(const TAcadTriangle& t, TAcadPoint& baseStart, TAcadPoint& baseEnd, TAcadPoint& apex,
                  TAcadPoint& foot);

// ---- Polygons (closed implicitly; only the first count vertices are used, and never more than
// the span holds; count ≤ 0 is an empty polygon) ----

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

// ---- Rounded numbers and area ----

// Text of value with exactly `decimals` decimals ("." always, whatever the locale). The decision
// is taken on the value's 15-significant-digit decimal text, one digit beyond the kept decimals:
// mode 0 truncates, 1 rounds half up, 2 rounds up; any other mode truncates.
// Decimals are clamped to 0..15. A negative value is rounded by its magnitude (toward zero, half
// away, away) and signed unless the text is all zeros. NaN gives "nan", infinities "inf"/"-inf".
std::string FormatRounded(int decimals, int mode, double value);

// Area from three side lengths through the semi-perimeter; 0 when no triangle has these sides
// (flat, impossible, negative, NaN or infinite).
double TriangleAreaBySides(double a, double b, double c);

// ---- Triangle recovery ----

// Appends one line record per polyline edge (closed polylines: the closing edge last), polyline by
// polyline. A polyline without vertex records adds nothing and does not move the vertex cursor.
void PolylinesToSegments(std::vector<TAcadLineBlk>& lines, std::span<const TLwpBlk> polylines,
                         std::span<const TLwpEle> vertices);

// Every triangle whose sides are three segments meeting end to end: the first two share an end
// (Distance2D < 0.001), the third joins their other ends (SamePoint, 0.001). p1 is the shared end,
// p2 the other end of the lower-numbered segment, p3 that of the middle one; triangles come in
// the order of their segment indices (first, then second, then third). Ends with NaN or infinite
// coordinates never match. Uses an index over the segment ends.
std::vector<TAcadTriangle> CollectTriangles(std::span<const TAcadLine> segments);

// The same result by looking at every ordered triple of segments: the oracle for CollectTriangles.
std::vector<TAcadTriangle> CollectTrianglesReference(std::span<const TAcadLine> segments);

// The area two triangles share (either vertex order); 0 for a flat or non-finite second one.
Real TriangleOverlapArea(const TAcadTriangle& a, const TAcadTriangle& b);

// The pairs of triangles (indices, lower first, ascending) that share more than a millionth of
// the smaller one's area: a ground counted twice.
std::vector<std::pair<std::size_t, std::size_t>> OverlappingTriangles(std::span<const TAcadTriangle> triangles);

// Every triangle whose sides lie along the segments, also where a side is only part of a
// segment: each segment is followed in the list by its parts between the points where another
// segment ends inside it (within 0.001 of it, farther than 0.001 from its ends), and
// CollectTriangles runs on that list. A triangle found whole is left out when a segment ending
// inside one of its sides reaches its opposite corner or another side, for its parts are found
// instead. Without such ends the result is CollectTriangles'.
std::vector<TAcadTriangle> CollectTrianglesAlongLines(std::span<const TAcadLine> segments);

}  // namespace orvik
