// Boost.Geometry compiles slowly: it lives in this file only.
#include "geom/PolygonRing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "geom/PointInPolygon.h"

namespace orvik {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using P2 = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<P2>;
using Segment = bg::model::segment<P2>;
using Item = std::pair<Box, int>;

// Far beyond the rounding of long double arithmetic and of the conversion to double.
double Slack(Real v) { return 1e-9 * (static_cast<double>(std::fabs(v)) + 1); }

// Only x and y decide, as in the plan routines; z may hold anything.
bool IsFinite(const TAcadPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Each bound is pushed out by Slack of that coordinate, so the box still holds the side after the
// cast to double: x from 1000 to 1002 gives about 999.999999 to 1002.000001. The tree, the delta
// and the query windows all use boxes built this way.
Box WideBox(const TAcadPoint& a, const TAcadPoint& b) {
    const Real x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const Real y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {{static_cast<double>(x0) - Slack(x0), static_cast<double>(y0) - Slack(y0)},
            {static_cast<double>(x1) + Slack(x1), static_cast<double>(y1) + Slack(y1)}};
}

}  // namespace

// The tree holds each current finite side once, keyed by its first vertex. An R-tree removes an
// entry by equal value, so the exact box is kept in boxes until that side is taken out.
struct PolygonRing::Index {
    bgi::rtree<Item, bgi::quadratic<16>> tree;
    std::vector<Box> boxes;  // of each side by its first vertex, to take it out again
    std::set<int> unindexed;  // sides with a coordinate that is not finite
    // Since the base was made: sides added (by their first vertex) and base sides taken out
    // (−1 − first vertex).
    bgi::rtree<Item, bgi::quadratic<16>> changed;
};

// Next and previous close the ring in index order. With no points both loops are skipped, so the
// modulo by a zero size never runs. Finite sides are gathered first and given to the tree in one
// range construction. Non-finite sides keep a default box and are listed only in unindexed.
PolygonRing::PolygonRing(std::span<const TAcadPoint> polygon)
    : points_(polygon.begin(), polygon.end()), next_(points_.size()), previous_(points_.size()),
      size_(static_cast<int>(points_.size())), index_(std::make_unique<Index>()) {
    index_->boxes.resize(points_.size());
    std::vector<Item> items;
    for (int i = 0; i < size_; ++i) {
        next_[static_cast<std::size_t>(i)] = (i + 1) % size_;
        previous_[static_cast<std::size_t>(i)] = (i + size_ - 1) % size_;
    }
    for (int i = 0; i < size_; ++i) {
        const TAcadPoint& from = Point(i);
        const TAcadPoint& to = Point(Next(i));
        if (!IsFinite(from) || !IsFinite(to)) {
            index_->unindexed.insert(i);
            continue;
        }
        index_->boxes[static_cast<std::size_t>(i)] = WideBox(from, to);
        items.emplace_back(index_->boxes[static_cast<std::size_t>(i)], i);
    }
    index_->tree = decltype(index_->tree)(items.begin(), items.end());
}

PolygonRing::~PolygonRing() = default;

// Call this only after from is linked to its new next vertex. With a base present, a side equal to
// a base side cancels the removal record left for it; any other side is recorded as added. The box
// is rebuilt from the same points, so the cancelling remove finds the equal item.
void PolygonRing::AddSide(int from) {
    const TAcadPoint& a = Point(from);
    const TAcadPoint& b = Point(Next(from));
    if (!IsFinite(a) || !IsFinite(b)) {
        index_->unindexed.insert(from);
        return;
    }
    const Box& box = index_->boxes[static_cast<std::size_t>(from)] = WideBox(a, b);
    index_->tree.insert(Item{box, from});
    if (!base_) return;
    if (IsBaseSide(from)) {
        index_->changed.remove(Item{box, -1 - from});
    } else {
        index_->changed.insert(Item{box, from});
    }
}

// Call this while from still links to its old next vertex, because IsBaseSide compares that link
// with the base. A non-finite side has no tree entry, so erasing it from unindexed is all that is
// needed.
void PolygonRing::RemoveSide(int from) {
    if (index_->unindexed.erase(from) > 0) return;
    const Box& box = index_->boxes[static_cast<std::size_t>(from)];
    index_->tree.remove(Item{box, from});
    if (!base_) return;
    if (IsBaseSide(from)) {
        index_->changed.insert(Item{box, -1 - from});
    } else {
        index_->changed.remove(Item{box, from});
    }
}

// The two sides at vertex go out before the links change, and the joining side goes in after, so
// each call sees the side it works on. For example, removing 1 from 0→1→2→3 takes out sides 0 and
// 1 and puts in 0→2. Coordinates stay in points_ for later base corrections. first_ moves on so
// that walks from it start at a remaining vertex.
void PolygonRing::Remove(int vertex) {
    const int before = Previous(vertex), after = Next(vertex);
    RemoveSide(before);
    RemoveSide(vertex);
    next_[static_cast<std::size_t>(before)] = after;
    previous_[static_cast<std::size_t>(after)] = before;
    next_[static_cast<std::size_t>(vertex)] = previous_[static_cast<std::size_t>(vertex)] = -1;
    --size_;
    if (vertex == first_) first_ = after;
    if (size_ > 0) AddSide(before);
}

// Unindexed sides are listed first and count toward limit. When the query is not finite, every
// remaining side is walked from first_ instead, so the answer equals a full scan.
std::vector<int> PolygonRing::SidesNear(const TAcadPoint& lo, const TAcadPoint& hi, std::size_t limit) const {
    std::vector<int> sides;
    if (size_ == 0) return sides;
    if (!IsFinite(lo) || !IsFinite(hi)) {
        int v = first_;
        do {
            sides.push_back(v);
            v = Next(v);
        } while (v != first_);
        return sides;
    }
    sides.assign(index_->unindexed.begin(), index_->unindexed.end());
    const Box window = WideBox(lo, hi);
    if (lo.x == hi.x || lo.y == hi.y) {
        // An upright ray or an axis-parallel segment: its box is the segment.
        for (auto it = index_->tree.qbegin(bgi::intersects(window)); it != index_->tree.qend() && sides.size() < limit; ++it)
            sides.push_back(it->second);
    } else {
        // A slanted segment: only the sides whose boxes meet the segment itself (the widened
        // boxes make up for the segment's rounding to double).
        const Segment s{{static_cast<double>(lo.x), static_cast<double>(lo.y)},
                        {static_cast<double>(hi.x), static_cast<double>(hi.y)}};
        for (auto it = index_->tree.qbegin(bgi::intersects(s)); it != index_->tree.qend() && sides.size() < limit; ++it)
            sides.push_back(it->second);
    }
    return sides;
}

// Takes the current ring, starting at first_, as the new base and records each vertex's next at
// that moment, so that IsBaseSide and the removal corrections can name base sides. The delta is
// emptied because it was relative to the old base. This needs size_ > 0, which BaseCount checks.
void PolygonRing::Rebase() const {
    std::vector<TAcadPoint> ring;
    baseNext_.assign(points_.size(), -1);
    int v = first_;
    do {
        ring.push_back(Point(v));
        baseNext_[static_cast<std::size_t>(v)] = Next(v);
        v = Next(v);
    } while (v != first_);
    base_ = std::make_unique<UprightRays>(ring);
    index_->changed.clear();
}

// The base is rebuilt once the delta exceeds an eighth of the ring; with 80 sides, that happens at
// the 11th change. Only delta entries whose boxes meet the ray's box are weighed. A removed base
// side is weighed between its base endpoints through baseNext_, because its current link is −1 or
// points elsewhere. Weights are 0, ½ or 1, so adding and subtracting them is exact.
std::optional<double> PolygonRing::BaseCount(const TAcadPoint& p, double rayLength, const TAcadPoint& rayEnd) const {
    if (size_ == 0 || !index_->unindexed.empty()) return std::nullopt;
    if (!base_ || index_->changed.size() > static_cast<std::size_t>(size_) / 8) Rebase();
    std::optional<double> count = base_->Sum(p, rayLength);
    if (!count) return std::nullopt;
    for (auto it = index_->changed.qbegin(bgi::intersects(WideBox(p, rayEnd))); it != index_->changed.qend(); ++it) {
        const int side = it->second;
        if (side >= 0) {
            *count += RayCrossingWeight(p, rayEnd, Point(side), Point(Next(side)));
        } else {
            const int from = -1 - side;
            *count -= RayCrossingWeight(p, rayEnd, Point(from), Point(baseNext_[static_cast<std::size_t>(from)]));
        }
    }
    return count;
}

bool PolygonRing::ContainsPoint(const TAcadPoint& p, double rayLength) const {
    // Beyond this many sides on the ray, the base counts them.
    constexpr std::size_t kFewSides = 16;
    TAcadPoint rayEnd = p;
    rayEnd.y += rayLength;
    // Asking for one side more than kFewSides shows whether the ray meets more than kFewSides
    // sides without listing them all.
    std::vector<int> sides = SidesNear(p, rayEnd, kFewSides + 1);
    // Halves and ones: the count is exact in any order.
    std::optional<double> crossings;
    if (sides.size() > kFewSides) crossings = BaseCount(p, rayLength, rayEnd);
    if (!crossings) {
        // The base could not answer and the limited list is incomplete, so every side near the ray
        // is fetched again.
        if (sides.size() > kFewSides) sides = SidesNear(p, rayEnd);
        crossings = 0;
        for (const int from : sides) *crossings += RayCrossingWeight(p, rayEnd, Point(from), Point(Next(from)));
    }
    // As PointInPolygon rounds its count.
    return static_cast<unsigned long long>(*crossings + 0.5) % 2 == 1;
}

// No limit here: a side is tested only when its widened box meets the widened box of AB, and every
// such side must be checked.
bool PolygonRing::IsCrossedBy(const TAcadPoint& a, const TAcadPoint& b) const {
    for (const int from : SidesNear(a, b)) {
        if (EdgeCrossesSegment(a, b, Point(from), Point(Next(from)))) return true;
    }
    return false;
}

}  // namespace orvik
