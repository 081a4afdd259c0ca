/*
 * Radius and signed segment area of an arc side from its chord and bulge; the swept angle θ is
 * four times the bulge's arctangent.
 */
#include "geom/ArcSegment.h"

#include <cmath>

#include "geom/PlaneGeometry.h"

namespace orvik {

double ArcRadius(const TAcadPoint& p, const TAcadPoint& q, double bulge) {
    if (bulge == 0 || !std::isfinite(bulge)) return 0;
    const double theta = 4 * std::atan(bulge);
    // Chord = 2r·|sin(θ/2)|: bulge 1 gives θ = π, so a chord of 2 has radius 1.
    return static_cast<double>(Distance2D(p, q)) / (2 * std::fabs(std::sin(theta / 2)));
}

double ArcSegmentArea(const TAcadPoint& p, const TAcadPoint& q, double bulge) {
    const double radius = ArcRadius(p, q, bulge);
    if (radius == 0) return 0;
    const double theta = 4 * std::atan(bulge);
    // θ − sin θ keeps θ's sign, so a negative bulge gives a negative area; bulge 1 with radius 1
    // gives π/2, a half disc.
    return radius * radius / 2 * (theta - std::sin(theta));
}

}  // namespace orvik
