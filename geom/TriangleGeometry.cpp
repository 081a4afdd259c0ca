// Triangles: third vertex from two sides, number position, base and height, area from the sides.
#include <algorithm>
#include <cmath>

#include "geom/Angles.h"
#include "geom/PlaneGeometry.h"
#include "geom/TriangleGeometry.h"

namespace orvik {

using namespace angles;

int ThirdVertex(const TAcadPoint& a, const TAcadPoint& b, double sideFromA, double sideFromB,
                TAcadPoint& c1, TAcadPoint& c2) {
    const double base = static_cast<double>(Distance2D(a, b));
    const Real direction = LineAngle(a, b);
    int result = 0;
    if (std::fabs(base - (sideFromA + sideFromB)) < kAxisSnap) result = 1;
    const double s = (base + sideFromA + sideFromB) / 2;
    const Real squaredArea = (static_cast<Real>(s) - base) * s * (s - sideFromA) * (s - sideFromB);
    // Written as "not above" so that NaN also means no triangle.
    if (!(squaredArea > kAxisSnap)) return result;
    // Clamped: rounding may push the cosine of a valid angle a hair beyond ±1.
    const Real cosAtA = std::clamp((static_cast<Real>(sideFromA) * sideFromA + static_cast<Real>(base) * base -
                                    static_cast<Real>(sideFromB) * sideFromB) /
                                       (2 * static_cast<Real>(sideFromA) * base),
                                   Real{-1}, Real{1});
    const Real angleAtA = std::acos(cosAtA);
    c1 = PolarPoint(a, sideFromA, static_cast<double>(direction + angleAtA));
    c2 = PolarPoint(a, sideFromA, static_cast<double>(direction - angleAtA));
    return 2;
}

TAcadPoint TriangleCentroid(const TAcadPoint& p1, const TAcadPoint& p2, const TAcadPoint& p3) {
    return {(p1.x + p2.x + p3.x) / 3, (p1.y + p2.y + p3.y) / 3, (p1.z + p2.z + p3.z) / 3};
}

TAcadPoint TriangleIncenter(const TAcadPoint& p1, const TAcadPoint& p2, const TAcadPoint& p3) {
    // The mean of two directions is the bisector or its opposite; as whole lines they coincide.
    const double at1 = static_cast<double>((LineAngle(p1, p2) + LineAngle(p1, p3)) / 2);
    const double at3 = static_cast<double>((LineAngle(p3, p1) + LineAngle(p3, p2)) / 2);
    const TAcadPoint q1 = PolarPoint(p1, 100, at1);
    const TAcadPoint q3 = PolarPoint(p3, 100, at3);
    TAcadPoint centre;
    if (IntersectLines(p1, q1, p3, q3, false, centre)) return centre;
    return TriangleCentroid(p1, p2, p3);
}

void FindAltitude(const TAcadTriangle& t, TAcadPoint& baseStart, TAcadPoint& baseEnd, TAcadPoint& apex,
                  TAcadPoint& foot) {
    const double s1 = static_cast<double>(Distance2D(t.p1, t.p2));
    const double s2 = static_cast<double>(Distance2D(t.p2, t.p3));
    const double s3 = static_cast<double>(Distance2D(t.p3, t.p1));
    if (s1 >= s2 && s1 >= s3) {
        baseStart = t.p1, baseEnd = t.p2, apex = t.p3;
    } else if (s2 >= s3 && s2 >= s1) {
        baseStart = t.p2, baseEnd = t.p3, apex = t.p1;
    } else {
        baseStart = t.p3, baseEnd = t.p1, apex = t.p2;
    }
    const TAcadPoint q = PolarPoint(apex, 100, static_cast<double>(LineAngle(baseStart, baseEnd) + kHalfPi));
    IntersectLines(baseStart, baseEnd, apex, q, false, foot);
}

double TriangleAreaBySides(double a, double b, double c) {
    if (!(a >= 0 && b >= 0 && c >= 0)) return 0;  // negative or NaN lengths make no triangle
    const double s = (a + b + c) / 2;
    const double p = static_cast<double>((static_cast<Real>(s) - a) * s * (static_cast<Real>(s) - b) *
                                         (static_cast<Real>(s) - c));
    return p > 0 ? std::sqrt(p) : 0;
}

}  // namespace orvik
