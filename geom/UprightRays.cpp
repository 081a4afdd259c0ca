#include "geom/UprightRays.h"

#include <algorithm>
#include <cmath>

#include "geom/PlaneGeometry.h"
#include "geom/PointInPolygon.h"

namespace orvik {

namespace {

// Sides at least this long in x are always asked: PointInPolygon's parameter floor of 1e-12
// could leave out a crossing 0.001 from their end.
constexpr double kLongSide = 1e8;
// The shortest ray answered: its determinant with any side in the tree is far above 1e-12.
constexpr double kShortestRay = 1e-6;

bool IsFinite(const TAcadPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// One question: the ray, the margins around its two ends inside which a crossing is asked, the
// band around its x inside which a side's end makes the side asked, and the sides asked.
struct UprightRays::Query {
    TAcadPoint p, rayEnd;
    double x = 0, low = 0, high = 0, margin = 0;
    std::vector<int> asked;  // sorted

    bool Asked(int side) const { return std::binary_search(asked.begin(), asked.end(), side); }
    double Weight(const std::vector<TAcadPoint>& points, int side) const {
        const auto n = points.size();
        const auto i = static_cast<std::size_t>(side);
        return RayCrossingWeight(p, rayEnd, points[i], points[(i + 1) % n]);
    }
};

UprightRays::UprightRays(std::span<const TAcadPoint> polygon)
    : points_(polygon.begin(), polygon.end()), lines_(points_.size()), placed_(points_.size()) {
    const int n = static_cast<int>(points_.size());
    for (const TAcadPoint& p : points_) {
        if (!IsFinite(p)) {
            usable_ = false;
            return;
        }
        scale_ = std::max({scale_, std::fabs(static_cast<double>(p.x)), std::fabs(static_cast<double>(p.y))});
    }
    scale_ += 1;
    std::vector<int> stored;
    for (int i = 0; i < n; ++i) {
        const double a = static_cast<double>(points_[static_cast<std::size_t>(i)].x);
        const double b = static_cast<double>(points_[static_cast<std::size_t>((i + 1) % n)].x);
        ends_.emplace_back(a, i);
        ends_.emplace_back(b, i);
        if (std::fabs(b - a) >= kLongSide) {
            asked_.push_back(i);
        } else if (a != b) {  // an upright side never spans a slab and crosses no upright ray
            stored.push_back(i);
            const TAcadPoint& p = points_[static_cast<std::size_t>(i)];
            const TAcadPoint& q = points_[static_cast<std::size_t>((i + 1) % n)];
            const double dy = static_cast<double>(q.y) - static_cast<double>(p.y);
            lines_[static_cast<std::size_t>(i)] = {a, static_cast<double>(p.y), dy / (b - a)};
            xs_.push_back(a);
            xs_.push_back(b);
        }
    }
    std::sort(ends_.begin(), ends_.end());
    std::sort(xs_.begin(), xs_.end());
    xs_.erase(std::unique(xs_.begin(), xs_.end()), xs_.end());
    if (xs_.size() < 2) return;
    const int slabs = static_cast<int>(xs_.size()) - 1;
    nodes_.resize(4 * static_cast<std::size_t>(slabs));
    auto slabOf = [&](double x) { return static_cast<int>(std::lower_bound(xs_.begin(), xs_.end(), x) - xs_.begin()); };
    for (const int side : stored) {
        const double a = static_cast<double>(points_[static_cast<std::size_t>(side)].x);
        const double b = static_cast<double>(points_[static_cast<std::size_t>((side + 1) % n)].x);
        Insert(1, 0, slabs - 1, slabOf(std::min(a, b)), slabOf(std::max(a, b)) - 1, side);
    }
    Order(1, 0, slabs - 1);
}

double UprightRays::HeightAt(int side, double x) const {
    const Line& l = lines_[static_cast<std::size_t>(side)];
    return l.y + l.slope * (x - l.x);
}

// Node `node` covers the slabs lo … hi; the side spans the slabs first … last.
void UprightRays::Insert(int node, int lo, int hi, int first, int last, int side) {
    if (first <= lo && hi <= last) {
        nodes_[static_cast<std::size_t>(node)].sides.push_back(side);
        return;
    }
    const int mid = (lo + hi) / 2;
    if (first <= mid) Insert(2 * node, lo, mid, first, last, side);
    if (last > mid) Insert(2 * node + 1, mid + 1, hi, first, last, side);
}

// Orders each node's sides by height in the middle of its slab, and checks the order holds at
// both of the slab's edges (then, the sides being straight, all across it).
void UprightRays::Order(int node, int lo, int hi) {
    Node& here = nodes_[static_cast<std::size_t>(node)];
    const double left = xs_[static_cast<std::size_t>(lo)], right = xs_[static_cast<std::size_t>(hi) + 1];
    std::vector<std::pair<double, int>> keyed;
    for (const int side : here.sides) keyed.emplace_back(HeightAt(side, (left + right) / 2), side);
    std::sort(keyed.begin(), keyed.end());
    const double slack = 1e-11 * scale_;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        here.sides[i] = keyed[i].second;
        placed_[static_cast<std::size_t>(keyed[i].second)].emplace_back(node, static_cast<int>(i));
        if (i > 0 && (HeightAt(keyed[i - 1].second, left) > HeightAt(keyed[i].second, left) + slack ||
                      HeightAt(keyed[i - 1].second, right) > HeightAt(keyed[i].second, right) + slack))
            here.ordered = false;
    }
    if (lo == hi) return;
    const int mid = (lo + hi) / 2;
    Order(2 * node, lo, mid);
    Order(2 * node + 1, mid + 1, hi);
}

// What the node's sides add to the sum, the asked sides left out (they are added once, apart).
// A side whose height at the ray's x lies well inside the ray counts one, well outside nothing;
// one near either end of the ray is asked.
double UprightRays::NodeSum(const Node& node, const Query& q) const {
    auto part = [&](int side) {
        const double y = HeightAt(side, q.x);
        if (y > q.low + q.margin && y < q.high - q.margin) return 1.0;
        if (y >= q.low - q.margin && y <= q.high + q.margin) return q.Weight(points_, side);
        return 0.0;
    };
    double sum = 0;
    if (!node.ordered) {
        for (const int side : node.sides)
            if (!q.Asked(side)) sum += part(side);
        return sum;
    }
    // The first place from `from` whose side lies above the limit (or at it, unless orEqual);
    // the two ends are looked at first, as most rays start below a node's sides or end above them.
    const auto split = [&](std::size_t from, double limit, bool orEqual) {
        const auto below = [&](int side) {
            const double y = HeightAt(side, q.x);
            return orEqual ? y <= limit : y < limit;
        };
        const std::size_t size = node.sides.size();
        if (from == size || !below(node.sides[from])) return from;
        if (below(node.sides[size - 1])) return size;
        return static_cast<std::size_t>(
            std::partition_point(node.sides.begin() + static_cast<std::ptrdiff_t>(from) + 1, node.sides.end() - 1, below) -
            node.sides.begin());
    };
    const std::size_t i0 = split(0, q.low - q.margin, false), i1 = split(i0, q.low + q.margin, true);
    const std::size_t i2 = split(i1, q.high - q.margin, false), i3 = split(i2, q.high + q.margin, true);
    for (std::size_t i = i0; i < i1; ++i)
        if (!q.Asked(node.sides[i])) sum += part(node.sides[i]);
    for (std::size_t i = i2; i < i3; ++i)
        if (!q.Asked(node.sides[i])) sum += part(node.sides[i]);
    sum += static_cast<double>(i2 - i1);
    const int self = static_cast<int>(&node - nodes_.data());
    for (const int side : q.asked)
        for (const auto& [where, place] : placed_[static_cast<std::size_t>(side)])
            if (where == self && static_cast<std::size_t>(place) >= i1 && static_cast<std::size_t>(place) < i2) sum -= 1;
    return sum;
}

std::optional<double> UprightRays::Sum(const TAcadPoint& p, double rayLength) const {
    if (!usable_ || !IsFinite(p) || !std::isfinite(rayLength) || !(rayLength >= kShortestRay)) return std::nullopt;
    Query q;
    q.p = q.rayEnd = p;
    q.rayEnd.y += rayLength;
    q.x = static_cast<double>(p.x);
    q.low = static_cast<double>(p.y);
    q.high = q.low + rayLength;
    if (!std::isfinite(q.high)) return std::nullopt;
    q.margin = 1e-9 * (scale_ + std::fabs(q.low) + rayLength);
    const double band = kSameVertex + 1e-9 * (scale_ + std::fabs(q.x));
    q.asked = asked_;
    for (auto it = std::lower_bound(ends_.begin(), ends_.end(), std::pair{q.x - band, -1});
         it != ends_.end() && it->first <= q.x + band; ++it)
        q.asked.push_back(it->second);
    std::sort(q.asked.begin(), q.asked.end());
    q.asked.erase(std::unique(q.asked.begin(), q.asked.end()), q.asked.end());

    double sum = 0;
    for (const int side : q.asked) sum += q.Weight(points_, side);
    if (xs_.size() < 2 || q.x < xs_.front() || q.x > xs_.back()) return sum;
    const int slabs = static_cast<int>(xs_.size()) - 1;
    const int slab = std::clamp(static_cast<int>(std::upper_bound(xs_.begin(), xs_.end(), q.x) - xs_.begin()) - 1, 0, slabs - 1);
    // The nodes from the root to the slab's leaf: every side that spans the ray's x is in one.
    for (int node = 1, lo = 0, hi = slabs - 1;; ) {
        sum += NodeSum(nodes_[static_cast<std::size_t>(node)], q);
        if (lo == hi) break;
        const int mid = (lo + hi) / 2;
        if (slab <= mid) {
            node = 2 * node;
            hi = mid;
        } else {
            node = 2 * node + 1;
            lo = mid + 1;
        }
    }
    return sum;
}

}  // namespace orvik
