// Ear cutting that prefers the corner nearest to 60°, in near-linear time: the corners wait in
// an ordered set by their deviation from 60°, coincident vertices are found through a grid,
// and the diagonal tests ask R-trees of the working polygon's and the outline's sides (or, where
// a ray meets many, their sides ordered in slabs); an answer of the diagonal test is kept until
// a side near the cut or its ray changes. Every choice is the one a scan over the working
// polygon in its own order makes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geom/PlaneGeometry.h"
#include "geom/PointInPolygon.h"
#include "geom/PolygonRing.h"
#include "geom/RegionTriangulation.h"

namespace orvik {

namespace {

constexpr double kPreferredEarAngle = std::numbers::pi / 3;

// Vertex ids by grid cells one point tolerance wide: a point SamePoint with p lies in p's cell
// or a neighbouring one. Vertices whose cell cannot be computed (not finite, or too far out) are
// kept aside.
class VertexCells {
public:
    void Add(int id, const TAcadPoint& p) {
        ++count_;
        if (const auto cell = CellOf(p)) {
            cells_[*cell].push_back(id);
        } else {
            aside_.push_back(id);
        }
    }
    // The ids among which every vertex with a cell that is SamePoint with p is found (and the
    // ones kept aside when withAside); every id when p has no cell.
    std::vector<int> Near(const TAcadPoint& p, bool withAside) const {
        std::vector<int> ids;
        const auto cell = CellOf(p);
        if (!cell) {
            for (int id = 0; id < count_; ++id) ids.push_back(id);
            return ids;
        }
        if (withAside) ids = aside_;
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto it = cells_.find({cell->first + dx, cell->second + dy});
                if (it != cells_.end()) ids.insert(ids.end(), it->second.begin(), it->second.end());
            }
        }
        return ids;
    }

private:
    using Cell = std::pair<long long, long long>;
    struct CellHash {
        std::size_t operator()(const Cell& c) const {
            return std::hash<long long>()(c.first) ^ (std::hash<long long>()(c.second) * 0x9e3779b97f4a7c15ULL);
        }
    };
    static std::optional<Cell> CellOf(const TAcadPoint& p) {
        constexpr Real kLimit = 1e15L;
        const Real cx = std::floor(p.x / kSameVertex), cy = std::floor(p.y / kSameVertex);
        if (!(std::fabs(cx) < kLimit && std::fabs(cy) < kLimit)) return std::nullopt;
        return Cell{static_cast<long long>(cx), static_cast<long long>(cy)};
    }
    std::unordered_map<Cell, std::vector<int>, CellHash> cells_;
    std::vector<int> aside_;
    int count_ = 0;
};

// The working polygon as a ring over the outline's vertex ids (their order is the polygon's
// own), the deviation of each corner from 60° kept up to date as vertices go, the corners that
// may be chosen, and the vertices rejected since the last cut (parked outside that set).
class EarCutter {
public:
    EarCutter(std::span<const TAcadPoint> outline, double viewSize)
        : ring_(outline), outline_(outline), rayLength_(10 * viewSize),
          deviation_(outline.size(), std::numeric_limits<double>::quiet_NaN()), twins_(outline.size()) {
        for (int i = 0; i < Size(); ++i) cells_.Add(i, ring_.Point(i));
        for (int i = 0; i < Size(); ++i) UpdateDeviation(i);
    }

    int Size() const { return ring_.Size(); }
    const TAcadPoint& Point(int id) const { return ring_.Point(id); }
    // The vertex `steps` places after id (before it when negative).
    int Step(int id, int steps) const {
        for (; steps > 0; --steps) id = ring_.Next(id);
        for (; steps < 0; ++steps) id = ring_.Previous(id);
        return id;
    }
    int First() const { return ring_.First(); }

    // IsValidDiagonal on the working polygon and the outline, for the cut between two vertices.
    // The answer depends only on the sides near the cut and near the ray from its midpoint, so
    // it is kept, and given again while no side taken out or added since comes near either: a
    // corner rejected again after a cut elsewhere costs no new test.
    bool Valid(int from, int to) {
        const TAcadPoint& a = Point(from);
        const TAcadPoint& b = Point(to);
        const TAcadPoint mid = MidPoint(a, b);
        const std::optional<Reach> reach = ReachOf(a, b, mid);
        const auto key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) | static_cast<std::uint32_t>(to);
        if (reach) {
            const auto known = answers_.find(key);
            if (known != answers_.end() && Untouched(*reach, known->second.changesSeen)) return known->second.valid;
        }
        const bool valid = !ring_.IsCrossedBy(a, b) && !outline_.IsCrossedBy(a, b) &&
                           ring_.ContainsPoint(mid, rayLength_) && outline_.ContainsPoint(mid, rayLength_);
        if (reach) answers_[key] = {valid, changes_.size()};
        return valid;
    }

    // Rejects every vertex at the vertex's point (within the point tolerance) until the next cut.
    // As a set of rejected points does: a vertex kept aside in the grid only meets a rejected
    // point that has no cell either.
    void Reject(int vertex) {
        for (const int id : Twins(vertex)) {
            if (ring_.IsRemaining(id) && Unchoose(id)) parked_.push_back(id);
        }
    }
    void ClearRejected() {
        for (const int id : parked_) choosable_.insert({Deviation(id), id});
        parked_.clear();
    }

    // The corner nearest to 60° among the vertices not rejected (first in the polygon's order on
    // a tie); when every vertex is rejected, the last vertex in that order.
    int ChooseEar() const {
        return choosable_.empty() ? ring_.Previous(ring_.First()) : choosable_.begin()->second;
    }

    // Removes the first vertex in the polygon's order equal to p within the point tolerance.
    void Remove(const TAcadPoint& p) {
        const std::vector<int> matching = Matching(p, true);
        if (matching.empty()) return;
        const int id = *std::min_element(matching.begin(), matching.end());
        Unchoose(id);
        const int before = ring_.Previous(id), after = ring_.Next(id);
        changes_.push_back(BoxOf({Point(before), Point(id), Point(after)}));
        ring_.Remove(id);
        if (Size() > 0) {
            UpdateDeviation(before);
            UpdateDeviation(after);
        }
    }

private:
    // Plain bounds; a box with a coordinate that is not finite meets every box.
    struct Bounds {
        double x0, y0, x1, y1;
        bool Meets(const Bounds& o) const {
            if (!std::isfinite(x0 + y0 + x1 + y1)) return true;
            return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
        }
    };
    static Bounds BoxOf(std::initializer_list<TAcadPoint> points) {
        constexpr double inf = std::numeric_limits<double>::infinity();
        Bounds b{inf, inf, -inf, -inf};
        for (const TAcadPoint& p : points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {std::nan(""), 0, 0, 0};
            b = {std::min(b.x0, static_cast<double>(p.x)), std::min(b.y0, static_cast<double>(p.y)),
                 std::max(b.x1, static_cast<double>(p.x)), std::max(b.y1, static_cast<double>(p.y))};
        }
        return b;
    }
    // Where a cut's answer looks: the cut and the ray from its midpoint, widened far beyond the
    // rounding of the R-trees' boxes. None when a coordinate is not finite (every side is asked).
    struct Reach {
        Bounds cut, ray;
    };
    std::optional<Reach> ReachOf(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& mid) const {
        TAcadPoint rayEnd = mid;
        rayEnd.y += rayLength_;
        Reach r{BoxOf({a, b}), BoxOf({mid, rayEnd})};
        for (Bounds* box : {&r.cut, &r.ray}) {
            if (!std::isfinite(box->x0)) return std::nullopt;
            const double slack = 1e-6 * (std::max({std::fabs(box->x0), std::fabs(box->y0), std::fabs(box->x1), std::fabs(box->y1)}) + 1);
            *box = {box->x0 - slack, box->y0 - slack, box->x1 + slack, box->y1 + slack};
        }
        return r;
    }
    // Whether none of the sides changed after the first `seen` changes comes near the reach; a
    // long list of changes is not looked through.
    bool Untouched(const Reach& reach, std::size_t seen) const {
        if (changes_.size() - seen > 64) return false;
        for (std::size_t i = seen; i < changes_.size(); ++i)
            if (changes_[i].Meets(reach.cut) || changes_[i].Meets(reach.ray)) return false;
        return true;
    }
    // The vertices at the vertex's point within the point tolerance, looked up once (the grid
    // as Matching reads it without the vertices kept aside).
    const std::vector<int>& Twins(int vertex) {
        std::vector<int>& twins = twins_[static_cast<std::size_t>(vertex)];
        if (twins.empty()) {
            const TAcadPoint& p = Point(vertex);
            for (const int id : cells_.Near(p, false))
                if (SamePoint(Point(id), p, kSameVertex)) twins.push_back(id);
        }
        return twins;
    }

    double Deviation(int id) const { return deviation_[static_cast<std::size_t>(id)]; }

    // The remaining vertices SamePoint with p (see VertexCells::Near for withAside).
    std::vector<int> Matching(const TAcadPoint& p, bool withAside) const {
        std::vector<int> ids;
        for (const int id : cells_.Near(p, withAside)) {
            if (ring_.IsRemaining(id) && SamePoint(ring_.Point(id), p, kSameVertex)) ids.push_back(id);
        }
        return ids;
    }

    // Whether the vertex was choosable (it is not now). A corner whose deviation is not finite
    // is never the nearest to 60° and never choosable.
    bool Unchoose(int id) {
        return std::isfinite(Deviation(id)) && choosable_.erase({Deviation(id), id}) > 0;
    }

    void UpdateDeviation(int id) {
        Unchoose(id);
        const double d = std::fabs(VertexAngle(Point(ring_.Previous(id)), Point(id), Point(ring_.Next(id))) -
                                   kPreferredEarAngle);
        deviation_[static_cast<std::size_t>(id)] = d;
        if (std::isfinite(d)) choosable_.insert({d, id});
    }

    PolygonRing ring_;
    const PolygonRing outline_;
    double rayLength_;
    std::vector<double> deviation_;
    std::set<std::pair<double, int>> choosable_;
    std::vector<int> parked_;
    VertexCells cells_;
    std::vector<std::vector<int>> twins_;
    struct Answer {
        bool valid;
        std::size_t changesSeen;
    };
    std::unordered_map<std::uint64_t, Answer> answers_;
    std::vector<Bounds> changes_;  // around the two sides taken out and the one added, per vertex removed
};

void Cut(RegionTriangulation& result, const TAcadPoint& from, const TAcadPoint& tip,
         const TAcadPoint& to) {
    result.cuts.push_back({from, to});
    result.triangles.push_back({from, tip, to});
}

// One pass that found a valid ear at c: cut it, then up to two more ears fanning from the
// neighbour whose new corner lies nearer to 60°.
void CutEarAndFan(EarCutter& ears, RegionTriangulation& result, int c) {
    const int left2 = ears.Step(c, -2), left = ears.Step(c, -1), right = ears.Step(c, 1), right2 = ears.Step(c, 2);
    ears.ClearRejected();
    Cut(result, ears.Point(left), ears.Point(c), ears.Point(right));
    const double alpha = VertexAngle(ears.Point(left2), ears.Point(left), ears.Point(right));
    const double beta = VertexAngle(ears.Point(left), ears.Point(right), ears.Point(right2));
    ears.Remove(ears.Point(c));

    const bool leftFirst =
        std::fabs(beta - kPreferredEarAngle) > std::fabs(alpha - kPreferredEarAngle);
    const int x = leftFirst ? left2 : right2;
    const int s = leftFirst ? left : right;
    const int y = leftFirst ? right : left;
    const int z = leftFirst ? right2 : left2;
    // The third cut X–Z only closes a triangle (X, Y, Z) once S is gone.
    if (ears.Size() > 3 && ears.Valid(x, y)) {
        Cut(result, ears.Point(x), ears.Point(s), ears.Point(y));
        ears.Remove(ears.Point(s));
        if (ears.Size() > 3 && ears.Valid(x, z)) {
            Cut(result, ears.Point(x), ears.Point(y), ears.Point(z));
            ears.Remove(ears.Point(y));
        }
    }
}

}  // namespace

bool IsValidDiagonal(const TAcadPoint& a, const TAcadPoint& b, std::span<const TAcadPoint> working,
                     std::span<const TAcadPoint> outline, double viewSize) {
    const TAcadPoint mid = MidPoint(a, b);
    const double ray = 10 * viewSize;
    const int w = static_cast<int>(working.size());
    const int n = static_cast<int>(outline.size());
    return PointInPolygon(mid, working, w, ray) && PointInPolygon(mid, outline, n, ray) &&
           !SegmentCrossesPolygon(a, b, working, w) && !SegmentCrossesPolygon(a, b, outline, n);
}

RegionTriangulation TriangulateRegion(std::span<const TAcadPoint> outline, double viewSize) {
    RegionTriangulation result;
    // An outline of fewer than three vertices can never come down to three.
    if (outline.size() < 3) return result;
    const long passLimit = 4 * static_cast<long>(outline.size());
    EarCutter ears(outline, viewSize);
    for (long pass = 0; ears.Size() != 3 && pass < passLimit; ++pass) {
        const int c = ears.ChooseEar();
        if (ears.Valid(ears.Step(c, -1), ears.Step(c, 1))) {
            CutEarAndFan(ears, result, c);
        } else {
            ears.Reject(c);
        }
    }
    if (ears.Size() != 3) return result;
    const int first = ears.First();
    result.triangles.push_back({ears.Point(first), ears.Point(ears.Step(first, 1)), ears.Point(ears.Step(first, 2))});
    result.ok = true;
    return result;
}

}  // namespace orvik
