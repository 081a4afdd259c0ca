// Ear cutting that prefers the corner nearest to 60°, in near-linear time: the corners wait in
// an ordered set by their deviation from 60°, coincident vertices are found through a grid,
// and the diagonal tests ask R-trees of the working polygon's and the outline's sides and, for
// the inside test, the outline's sides ordered in slabs (geom/UprightRays.h). Every
// choice is the one a scan over the working polygon in its own order makes.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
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
        : rays_(std::make_shared<const UprightRays>(outline)), ring_(outline, rays_), outline_(outline, rays_),
          rayLength_(10 * viewSize),
          deviation_(outline.size(), std::numeric_limits<double>::quiet_NaN()) {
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

    // IsValidDiagonal on the working polygon and the outline.
    bool Valid(const TAcadPoint& a, const TAcadPoint& b) const {
        const TAcadPoint mid = MidPoint(a, b);
        return !ring_.IsCrossedBy(a, b) && !outline_.IsCrossedBy(a, b) &&
               ring_.ContainsPoint(mid, rayLength_) && outline_.ContainsPoint(mid, rayLength_);
    }

    // Rejects every vertex at p (within the point tolerance) until the next cut.
    // As a set of rejected points does: a vertex kept aside in the grid only meets a rejected
    // point that has no cell either.
    void Reject(const TAcadPoint& p) {
        for (const int id : Matching(p, false)) {
            if (Unchoose(id)) parked_.push_back(id);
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
        ring_.Remove(id);
        if (Size() > 0) {
            UpdateDeviation(before);
            UpdateDeviation(after);
        }
    }

private:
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

    std::shared_ptr<const UprightRays> rays_;
    PolygonRing ring_;
    const PolygonRing outline_;
    double rayLength_;
    std::vector<double> deviation_;
    std::set<std::pair<double, int>> choosable_;
    std::vector<int> parked_;
    VertexCells cells_;
};

void Cut(RegionTriangulation& result, const TAcadPoint& from, const TAcadPoint& tip,
         const TAcadPoint& to) {
    result.cuts.push_back({from, to});
    result.triangles.push_back({from, tip, to});
}

// One pass that found a valid ear at c: cut it, then up to two more ears fanning from the
// neighbour whose new corner lies nearer to 60°.
void CutEarAndFan(EarCutter& ears, RegionTriangulation& result, int c) {
    const TAcadPoint left2 = ears.Point(ears.Step(c, -2)), left = ears.Point(ears.Step(c, -1)),
                     tip = ears.Point(c), right = ears.Point(ears.Step(c, 1)),
                     right2 = ears.Point(ears.Step(c, 2));
    ears.ClearRejected();
    Cut(result, left, tip, right);
    const double alpha = VertexAngle(left2, left, right);
    const double beta = VertexAngle(left, right, right2);
    ears.Remove(tip);

    const bool leftFirst =
        std::fabs(beta - kPreferredEarAngle) > std::fabs(alpha - kPreferredEarAngle);
    const TAcadPoint& x = leftFirst ? left2 : right2;
    const TAcadPoint& s = leftFirst ? left : right;
    const TAcadPoint& y = leftFirst ? right : left;
    const TAcadPoint& z = leftFirst ? right2 : left2;
    // The third cut X–Z only closes a triangle (X, Y, Z) once S is gone.
    if (ears.Size() > 3 && ears.Valid(x, y)) {
        Cut(result, x, s, y);
        ears.Remove(s);
        if (ears.Size() > 3 && ears.Valid(x, z)) {
            Cut(result, x, y, z);
            ears.Remove(y);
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
        if (ears.Valid(ears.Point(ears.Step(c, -1)), ears.Point(ears.Step(c, 1)))) {
            CutEarAndFan(ears, result, c);
        } else {
            ears.Reject(ears.Point(c));
        }
    }
    if (ears.Size() != 3) return result;
    const int first = ears.First();
    result.triangles.push_back({ears.Point(first), ears.Point(ears.Step(first, 1)), ears.Point(ears.Step(first, 2))});
    result.ok = true;
    return result;
}

}  // namespace orvik
