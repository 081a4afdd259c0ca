// Points, directions and lines in the plan.
#include <cmath>
#include <limits>

#include "geom/Angles.h"
#include "geom/PlaneGeometry.h"

namespace orvik {

using namespace angles;

Real Distance2D(const TAcadPoint& a, const TAcadPoint& b) {
    const Real dx = a.x - b.x;
    const Real dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

TAcadPoint MidPoint(const TAcadPoint& a, const TAcadPoint& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

Real LineAngle(const TAcadPoint& a, const TAcadPoint& b) {
    const Real dx = b.x - a.x;
    const Real dy = b.y - a.y;
    if (std::isnan(dx) || std::isnan(dy)) return std::numeric_limits<Real>::quiet_NaN();
    // Snapping works on the coordinate difference, so near-axis segments get the exact axis angle.
    if (std::fabs(dx) < kAxisSnap) return b.y > a.y ? kHalfPi : kThreeHalfPi;
    if (std::fabs(dy) < kAxisSnap) return b.x > a.x ? 0 : kPi;
    const Real r = std::fabs(std::atan(dy / dx));
    if (dx < 0 && dy >= 0) return kPi - r;
    if (dx >= 0 && dy < 0) return kTwoPi - r;
    if (dx < 0 && dy < 0) return kPi + r;
    return r;
}

TAcadPoint PolarPoint(const TAcadPoint& base, double distance, double angle) {
    // Exact comparison with the doubles LineAngle's axis results become: such a direction moves
    // one coordinate only, with no cos/sin residue on the other.
    if (angle == 0.0) return {base.x + distance, base.y, base.z};
    if (angle == static_cast<double>(kHalfPi)) return {base.x, base.y + distance, base.z};
    if (angle == static_cast<double>(kPi)) return {base.x - distance, base.y, base.z};
    if (angle == static_cast<double>(kThreeHalfPi)) return {base.x, base.y - distance, base.z};
    const Real a = angle;
    return {base.x + distance * std::cos(a), base.y + distance * std::sin(a), base.z};
}

bool SamePoint(const TAcadPoint& p, const TAcadPoint& q, double tol) {
    return std::fabs(p.x - q.x) < tol && std::fabs(p.y - q.y) < tol;
}

bool PointOnSegment(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b) {
    return std::fabs(Distance2D(a, b) - Distance2D(p, a) - Distance2D(p, b)) < kAxisSnap;
}

double VertexAngle(const TAcadPoint& a, const TAcadPoint& v, const TAcadPoint& b) {
    const double r = static_cast<double>(std::fabs(LineAngle(v, a) - LineAngle(v, b)));
    return r > std::numbers::pi ? 2 * std::numbers::pi - r : r;
}

bool IntersectLines(const TAcadPoint& p1, const TAcadPoint& p2, const TAcadPoint& p3,
                    const TAcadPoint& p4, bool segmentsOnly, TAcadPoint& x) {
    const Real d1x = p2.x - p1.x, d1y = p2.y - p1.y;
    const Real d2x = p4.x - p3.x, d2y = p4.y - p3.y;
    const Real det = d2x * d1y - d1x * d2y;
    if (!(std::fabs(det) > kParallel)) return false;  // parallel, or NaN
    const Real wx = p3.x - p1.x, wy = p3.y - p1.y;
    const Real t = (wy * d2x - wx * d2y) / det;  // on P1P2
    const Real u = (wy * d1x - wx * d1y) / det;  // on P3P4
    // The floor is 1e-12, not 0: a meeting at a segment's first point counts as outside.
    const bool inside = kParallel <= u && u <= 1 && kParallel <= t && t <= 1;
    if (segmentsOnly && !inside) return false;
    const TAcadPoint meet{p1.x + t * d1x, p1.y + t * d1y, p1.z};
    if (!std::isfinite(meet.x) || !std::isfinite(meet.y)) return false;
    x = meet;
    return true;
}

bool PerpendicularFoot(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b, bool onSegment,
                       TAcadPoint& f) {
    const TAcadPoint q = PolarPoint(p, 1000, static_cast<double>(LineAngle(a, b) + kHalfPi));
    if (!IntersectLines(p, q, a, b, false, f)) return false;
    return !onSegment || PointOnSegment(f, a, b);
}

}  // namespace orvik
