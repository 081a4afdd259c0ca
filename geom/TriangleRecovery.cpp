// Polylines to segments, and the triangles formed by segments that meet end to end.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "geom/PlaneGeometry.h"
#include "geom/TriangleRecovery.h"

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

// Segment ends bucketed in square cells four tolerances wide. A query looks at the cells under a
// square of 1.5 tolerances around the point: never more than 2 × 2 cells, and every end within
// the tolerance (circle or square) lies in one of them, with half a tolerance to spare for
// rounding in the cell computation. Ends with a non-finite coordinate match nothing and are left
// out.
class EndIndex {
public:
    explicit EndIndex(std::span<const TAcadLine> segments) {
        std::vector<Entry> entries;
        entries.reserve(segments.size() * 2);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            Add(entries, segments[i].st, static_cast<std::uint32_t>(i));
            Add(entries, segments[i].ed, static_cast<std::uint32_t>(i));
        }
        std::sort(entries.begin(), entries.end());
        entries.erase(std::unique(entries.begin(), entries.end()), entries.end());  // both ends in one cell
        // Cells as runs of one array; segments ascend within a run.
        segments_.reserve(entries.size());
        cells_.reserve(entries.size());
        Run* run = nullptr;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i == 0 || entries[i].cell != entries[i - 1].cell)
                run = &cells_.emplace(entries[i].cell, Run{static_cast<std::uint32_t>(i), 0}).first->second;
            ++run->count;
            segments_.push_back(entries[i].segment);
        }
    }

    // Indices above `after` of the segments with an end near p, ascending, unique.
    void Near(const TAcadPoint& p, std::uint32_t after, std::vector<std::uint32_t>& out) const {
        out.clear();
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        constexpr Real kReach = 1.5L * kSameVertex;
        const std::int64_t x0 = Coordinate(p.x - kReach), x1 = Coordinate(p.x + kReach);
        const std::int64_t y0 = Coordinate(p.y - kReach), y1 = Coordinate(p.y + kReach);
        for (std::int64_t cx = x0; cx <= x1; ++cx) {
            for (std::int64_t cy = y0; cy <= y1; ++cy) {
                const auto it = cells_.find({cx, cy});
                if (it == cells_.end()) continue;
                const std::uint32_t* first = segments_.data() + it->second.first;
                const std::uint32_t* last = first + it->second.count;
                out.insert(out.end(), std::upper_bound(first, last, after), last);
            }
        }
        if (x0 != x1 || y0 != y1) {
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
        }
    }

private:
    struct Cell {
        std::int64_t cx, cy;
        auto operator<=>(const Cell&) const = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& c) const {
            return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(c.cx) * 0x9E3779B97F4A7C15ULL ^
                                              static_cast<std::uint64_t>(c.cy));
        }
    };
    struct Entry {
        Cell cell;
        std::uint32_t segment;
        auto operator<=>(const Entry&) const = default;
    };
    struct Run {
        std::uint32_t first, count;
    };

    static std::int64_t Coordinate(Real v) {
        constexpr double kWidth = 4 * kSameVertex;
        // Ordinary coordinates in double: the x87 floor of the extended real is slow, and the
        // double's rounding (below 1e-4 here) stays well inside the half-tolerance margin.
        if (std::fabs(v) < 1e12L) {
            const double d = static_cast<double>(v) / kWidth;
            auto c = static_cast<std::int64_t>(d);
            if (d < static_cast<double>(c)) --c;
            return c;
        }
        // Clamped so that huge coordinates stay representable; clamped ends share the edge cells,
        // which keeps the index a superset of the true matches.
        constexpr Real kLimit = 4e18L;
        return static_cast<std::int64_t>(std::clamp(std::floor(v / kWidth), -kLimit, kLimit));
    }

    static void Add(std::vector<Entry>& entries, const TAcadPoint& p, std::uint32_t segment) {
        if (std::isfinite(p.x) && std::isfinite(p.y))
            entries.push_back({{Coordinate(p.x), Coordinate(p.y)}, segment});
    }

    std::unordered_map<Cell, Run, CellHash> cells_;
    std::vector<std::uint32_t> segments_;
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
