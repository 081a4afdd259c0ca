// Polylines to segments, and the triangles formed by segments that meet end to end.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "geom/AcadCtrl2016.h"

namespace orvik {

void PolylinesToSegments(std::vector<TAcadLineBlk>& lines, std::span<const TLwpBlk> polylines,
                         std::span<const TLwpEle> vertices) {
    std::size_t cursor = 0;
    std::vector<TAcadPoint> run;
    for (const TLwpBlk& poly : polylines) {
        std::size_t i = cursor;
        while (i < vertices.size() && vertices[i].ihand != poly.ihand) ++i;
        if (i == vertices.size()) continue;  // no vertices: later polylines keep theirs
        run.clear();
        while (i < vertices.size() && vertices[i].ihand == poly.ihand) run.push_back(vertices[i++].code10);
        cursor = i;
        if (poly.code70 & 1) run.push_back(run.front());
        for (std::size_t k = 1; k < run.size(); ++k) lines.push_back({run[k - 1], run[k]});
    }
}

namespace {

// The shared end of the first two segments and their other ends, in the search's vertex order.
struct Corner {
    TAcadPoint x, y, z;
};

// The four end tests of a segment pair, in order; a later test that holds overwrites an earlier.
bool SharedCorner(const TAcadLine& e, const TAcadLine& j, Corner& corner) {
    bool found = false;
    if (Distance2D(e.st, j.st) < kSameVertex) corner = {e.st, e.ed, j.ed}, found = true;
    if (Distance2D(e.st, j.ed) < kSameVertex) corner = {e.st, e.ed, j.st}, found = true;
    if (Distance2D(e.ed, j.st) < kSameVertex) corner = {e.ed, e.st, j.ed}, found = true;
    if (Distance2D(e.ed, j.ed) < kSameVertex) corner = {e.ed, e.st, j.st}, found = true;
    return found;
}

bool Closes(const Corner& c, const TAcadLine& n) {
    return (SamePoint(c.y, n.st, kSameVertex) && SamePoint(c.z, n.ed, kSameVertex)) ||
           (SamePoint(c.y, n.ed, kSameVertex) && SamePoint(c.z, n.st, kSameVertex));
}

// Segment ends bucketed in square cells twice the tolerance wide: two ends within the tolerance
// (circle or square) always lie in the same or adjacent cells, with margin for rounding in the
// cell computation. Ends with a non-finite coordinate match nothing and are left out.
class EndIndex {
public:
    explicit EndIndex(std::span<const TAcadLine> segments) {
        entries_.reserve(segments.size() * 2);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            Add(segments[i].st, static_cast<std::uint32_t>(i));
            Add(segments[i].ed, static_cast<std::uint32_t>(i));
        }
        std::sort(entries_.begin(), entries_.end());
    }

    // Indices above `after` of the segments with an end in the cells around p, ascending, unique.
    void Near(const TAcadPoint& p, std::uint32_t after, std::vector<std::uint32_t>& out) const {
        out.clear();
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        const std::int64_t cx = Cell(p.x), cy = Cell(p.y);
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const Entry lo{cx + dx, cy + dy, after + 1};
                for (auto it = std::lower_bound(entries_.begin(), entries_.end(), lo);
                     it != entries_.end() && it->cx == lo.cx && it->cy == lo.cy; ++it)
                    out.push_back(it->segment);
            }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    struct Entry {
        std::int64_t cx, cy;
        std::uint32_t segment;
        auto operator<=>(const Entry&) const = default;
    };

    static std::int64_t Cell(Real v) {
        // Clamped so that huge coordinates stay representable; clamped ends share the edge cells,
        // which keeps the index a superset of the true matches.
        constexpr Real kLimit = 4e18L;
        const Real c = std::floor(v / (2 * kSameVertex));
        return static_cast<std::int64_t>(std::clamp(c, -kLimit, kLimit));
    }

    void Add(const TAcadPoint& p, std::uint32_t segment) {
        if (std::isfinite(p.x) && std::isfinite(p.y)) entries_.push_back({Cell(p.x), Cell(p.y), segment});
    }

    std::vector<Entry> entries_;
};

}  // namespace

std::vector<TAcadTriangle> CollectTrianglesReference(std::span<const TAcadLine> s) {
    std::vector<TAcadTriangle> found;
    const std::size_t n = s.size();
    if (n < 3) return found;
    for (std::size_t e = 0; e + 2 < n; ++e) {
        for (std::size_t j = e + 1; j + 1 < n; ++j) {
            Corner c;
            if (!SharedCorner(s[e], s[j], c)) continue;
            for (std::size_t k = j + 1; k < n; ++k)
                if (Closes(c, s[k])) found.push_back({c.x, c.y, c.z});
        }
    }
    return found;
}

std::vector<TAcadTriangle> CollectTriangles(std::span<const TAcadLine> s) {
    std::vector<TAcadTriangle> found;
    const std::size_t n = s.size();
    if (n < 3) return found;
    const EndIndex index(s);
    std::vector<std::uint32_t> seconds, atStart, thirds;
    for (std::uint32_t e = 0; e + 2 < n; ++e) {
        // Candidates for the second segment: an end near either end of the first.
        index.Near(s[e].st, e, seconds);
        index.Near(s[e].ed, e, atStart);
        seconds.insert(seconds.end(), atStart.begin(), atStart.end());
        std::sort(seconds.begin(), seconds.end());
        seconds.erase(std::unique(seconds.begin(), seconds.end()), seconds.end());
        for (const std::uint32_t j : seconds) {
            if (j + 1 >= n) break;  // the last segment can only close a triangle
            Corner c;
            if (!SharedCorner(s[e], s[j], c)) continue;
            // Candidates for the closing segment: an end near Y; Closes decides exactly.
            index.Near(c.y, j, thirds);
            for (const std::uint32_t k : thirds)
                if (Closes(c, s[k])) found.push_back({c.x, c.y, c.z});
        }
    }
    return found;
}

}  // namespace orvik
