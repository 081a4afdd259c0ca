// Outlines shared by the geometry tests.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "geom/Records.h"

namespace orvik::testgeom {

using Poly = std::vector<TAcadPoint>;

inline Poly Shifted(Poly p, double dx, double dy) {
    for (TAcadPoint& q : p) q.x += dx, q.y += dy;
    return p;
}

// Spikes: every other vertex on the inner circle, reflex. Its corners lie nearer to 60° than
// the tips', so that an ear cutter tries and rejects all of them again after every cut.
inline Poly Spikes(int n, double inner, double outer) {
    Poly p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = i % 2 ? inner : outer;
        p.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    return p;
}

}  // namespace orvik::testgeom
