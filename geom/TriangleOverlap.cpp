// Triangles that cover the same ground: the area two triangles share, by clipping one with the
// other, and the pairs of a list that share more than rounding.
#include <algorithm>
#include <cmath>

#include "geom/TriangleOverlap.h"

namespace orvik {

namespace {

// Twice the signed area of o, a, b: positive when b lies left of the direction o→a.
Real Cross(const TAcadPoint& o, const TAcadPoint& a, const TAcadPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum fanned from the first point; fewer than three points add nothing and give 0.
Real PolygonArea(const std::vector<TAcadPoint>& p) {
    Real twice = 0;
    for (std::size_t i = 1; i + 1 < p.size(); ++i) twice += Cross(p[0], p[i], p[i + 1]);
    return std::fabs(twice) / 2;
}

// The part of polygon on the inner side of the line a→b (left for sign > 0, right for sign < 0).
std::vector<TAcadPoint> ClipByLine(const std::vector<TAcadPoint>& polygon, const TAcadPoint& a, const TAcadPoint& b,
                                   Real sign) {
    std::vector<TAcadPoint> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const TAcadPoint& p = polygon[i];
        const TAcadPoint& q = polygon[(i + 1) % polygon.size()];
        const Real sp = sign * Cross(a, b, p), sq = sign * Cross(a, b, q);
        // Points on the line count as inside, so a touching edge is kept.
        if (sp >= 0) out.push_back(p);
        // An edge whose ends lie on opposite sides adds its crossing point. For example, sp=2 and
        // sq=-2 give t=0.5, halfway from p to q.
        if ((sp < 0) != (sq < 0) && sp != sq) {
            const Real t = sp / (sp - sq);
            // Crossing points carry z 0, which the area ignores.
            out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), 0});
        }
    }
    return out;
}

}  // namespace

Real TriangleOverlapArea(const TAcadTriangle& a, const TAcadTriangle& b) {
    const Real turn = Cross(b.p1, b.p2, b.p3);
    if (!(turn != 0) || !std::isfinite(turn)) return 0;
    // The sign puts the inner side of each of b's edges on the side where b's third corner lies,
    // whichever way b turns.
    const Real sign = turn > 0 ? 1 : -1;
    std::vector<TAcadPoint> part{a.p1, a.p2, a.p3};
    const TAcadPoint corners[] = {b.p1, b.p2, b.p3};
    // Clipping a by b's three edges in turn leaves what lies inside b. The loop stops once fewer
    // than three points remain.
    for (int i = 0; i < 3 && part.size() >= 3; ++i) part = ClipByLine(part, corners[i], corners[(i + 1) % 3], sign);
    return part.size() >= 3 ? PolygonArea(part) : 0;
}

std::vector<std::pair<std::size_t, std::size_t>> OverlappingTriangles(std::span<const TAcadTriangle> triangles) {
    struct Span {
        Real x0, x1, y0, y1;
        std::size_t index;
    };
    std::vector<Span> spans;
    spans.reserve(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const TAcadTriangle& t = triangles[i];
        spans.push_back({std::min({t.p1.x, t.p2.x, t.p3.x}), std::max({t.p1.x, t.p2.x, t.p3.x}),
                         std::min({t.p1.y, t.p2.y, t.p3.y}), std::max({t.p1.y, t.p2.y, t.p3.y}), i});
    }
    // Sweep by left edge: once a later span starts at or past span i's right edge, every later one
    // does too, so the inner loop ends there.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        for (std::size_t j = i + 1; j < spans.size() && spans[j].x0 < spans[i].x1; ++j) {
            // Boxes apart or only touching in y cannot share area.
            if (spans[j].y0 >= spans[i].y1 || spans[i].y0 >= spans[j].y1) continue;
            const TAcadTriangle& a = triangles[spans[i].index];
            const TAcadTriangle& b = triangles[spans[j].index];
            // Example: a smaller triangle of area 10 puts the threshold at 1e-5.
            const Real smaller = std::min(PolygonArea({a.p1, a.p2, a.p3}), PolygonArea({b.p1, b.p2, b.p3}));
            // Neighbours along a side share a sliver of rounding at most.
            if (TriangleOverlapArea(a, b) > 1e-6L * smaller)
                pairs.emplace_back(std::min(spans[i].index, spans[j].index), std::max(spans[i].index, spans[j].index));
        }
    }
    // Sorted so that the result does not depend on the sweep order.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace orvik
