// Triangles from their corners or sides: third vertex, number position, altitude, area. No
// routine reorders a triangle's vertices (side 1 = p1-p2, side 2 = p2-p3, side 3 = p3-p1).
//
// Non-finite input (NaN, infinity) never crashes or reads out of range; what each routine then
// returns is said below. Most comparisons are written so that NaN makes the test fail.
#pragma once

#include "geom/Records.h"

namespace orvik {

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

// Area from three side lengths through the semi-perimeter; 0 when no triangle has these sides
// (flat, impossible, negative, NaN or infinite).
double TriangleAreaBySides(double a, double b, double c);

}  // namespace orvik
