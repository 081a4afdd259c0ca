// Triangles whose sides lie along drawn segments: segments are split where another one ends on
// them before the triangles are collected.
#include <algorithm>
#include <cmath>
#include <optional>

#include "geom/PlaneGeometry.h"
#include "geom/TriangleRecovery.h"
#include "geom/TrianglesAlongLines.h"

namespace orvik {

namespace {

// Where a segment ends inside another one, and where that segment starts from.
struct Node {
    TAcadPoint at;
    TAcadPoint from;
};

// Parameter of p's foot on a–b when p lies within the vertex tolerance of the segment and
// farther than it from both ends; nothing otherwise (also for a segment of no length or NaN).
std::optional<Real> InsideParameter(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b) {
    const Real dx = b.x - a.x, dy = b.y - a.y;
    const Real length2 = dx * dx + dy * dy;
    if (!(length2 > 0) || !std::isfinite(length2)) return std::nullopt;
    const Real t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    if (!(t > 0 && t < 1)) return std::nullopt;
    const TAcadPoint foot{a.x + t * dx, a.y + t * dy, 0};
    if (!(Distance2D(p, foot) < kSameVertex)) return std::nullopt;
    if (!(Distance2D(p, a) >= kSameVertex && Distance2D(p, b) >= kSameVertex)) return std::nullopt;
    return t;
}

bool NearSegment(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b) {
    return Distance2D(p, a) < kSameVertex || Distance2D(p, b) < kSameVertex || InsideParameter(p, a, b);
}

// Segment ends sorted by x, for the ends within a segment's box.
class EndsByX {
public:
    explicit EndsByX(std::span<const TAcadLine> segments) {
        for (std::size_t i = 0; i < segments.size(); ++i) {
            Add(segments[i].st, segments[i].ed, i);
            Add(segments[i].ed, segments[i].st, i);
        }
        std::sort(ends_.begin(), ends_.end(), [](const End& a, const End& b) { return a.at.x < b.at.x; });
    }

    // Calls f(end, other end of its segment) for every end of another segment inside s.
    template <typename F>
    void Inside(const TAcadLine& s, std::size_t self, F f) const {
        const Real x0 = std::min(s.st.x, s.ed.x) - kSameVertex, x1 = std::max(s.st.x, s.ed.x) + kSameVertex;
        const Real y0 = std::min(s.st.y, s.ed.y) - kSameVertex, y1 = std::max(s.st.y, s.ed.y) + kSameVertex;
        auto it = std::lower_bound(ends_.begin(), ends_.end(), x0, [](const End& e, Real x) { return e.at.x < x; });
        for (; it != ends_.end() && it->at.x <= x1; ++it) {
            if (it->segment == self || it->at.y < y0 || it->at.y > y1) continue;
            if (const auto t = InsideParameter(it->at, s.st, s.ed)) f(*t, *it);
        }
    }

    struct End {
        TAcadPoint at;
        TAcadPoint from;
        std::size_t segment;
    };

private:
    void Add(const TAcadPoint& at, const TAcadPoint& from, std::size_t segment) {
        if (std::isfinite(at.x) && std::isfinite(at.y)) ends_.push_back({at, from, segment});
    }

    std::vector<End> ends_;
};

// A segment whose end lies inside one side of t and whose other end lies on another side or
// at the opposite corner cuts t in two: t is no face of the drawing, its parts are. A corner
// inside the opposite side makes t a segment and two of its parts.
bool IsCut(const TAcadTriangle& t, std::span<const Node> nodes) {
    const TAcadPoint* corners[3] = {&t.p1, &t.p2, &t.p3};
    for (int side = 0; side < 3; ++side) {
        const TAcadPoint& p = *corners[side];
        const TAcadPoint& q = *corners[(side + 1) % 3];
        const TAcadPoint& r = *corners[(side + 2) % 3];
        if (InsideParameter(r, p, q)) return true;
        for (const Node& n : nodes) {
            if (!InsideParameter(n.at, p, q)) continue;
            if (NearSegment(n.from, p, q)) continue;  // along the side itself
            if (NearSegment(n.from, q, r) || NearSegment(n.from, r, p)) return true;
        }
    }
    return false;
}

}  // namespace

std::vector<TAcadTriangle> CollectTrianglesAlongLines(std::span<const TAcadLine> segments) {
    const EndsByX ends(segments);
    std::vector<TAcadLine> noded;
    noded.reserve(segments.size());
    std::vector<Node> nodes;
    std::vector<std::pair<Real, TAcadPoint>> cuts;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const TAcadLine& s = segments[i];
        noded.push_back(s);  // whole, for a triangle that has all of it as a side
        cuts.clear();
        ends.Inside(s, i, [&](Real t, const EndsByX::End& e) {
            cuts.emplace_back(t, e.at);
            nodes.push_back({e.at, e.from});
        });
        if (cuts.empty()) continue;
        std::sort(cuts.begin(), cuts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Its parts, from end to end; ends that meet inside it at one point cut it once.
        TAcadPoint from = s.st;
        for (const auto& [t, at] : cuts) {
            if (Distance2D(from, at) < kSameVertex) continue;
            noded.push_back({from, at});
            from = at;
        }
        noded.push_back({from, s.ed});
    }

    std::vector<TAcadTriangle> found = CollectTriangles(noded);
    if (nodes.empty()) return found;
    std::sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) { return a.at.x < b.at.x; });
    std::erase_if(found, [&](const TAcadTriangle& t) {
        const Real x0 = std::min({t.p1.x, t.p2.x, t.p3.x}) - kSameVertex;
        const Real x1 = std::max({t.p1.x, t.p2.x, t.p3.x}) + kSameVertex;
        const auto first = std::lower_bound(nodes.begin(), nodes.end(), x0,
                                            [](const Node& n, Real x) { return n.at.x < x; });
        const auto last = std::upper_bound(first, nodes.end(), x1,
                                           [](Real x, const Node& n) { return x < n.at.x; });
        return IsCut(t, std::span<const Node>(first, last));
    });
    return found;
}

}  // namespace orvik
